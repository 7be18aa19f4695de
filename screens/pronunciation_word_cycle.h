#pragma once
// The words of the current list in slot order, stepped through one at a time with wrap: what the
// pronunciation screen shows. Next after building gives the cycle's second word, as the list-wide word
// cycle of the mind-map manager does; the screen reaches the cycle only through these four calls.
#include <cstdint>

#include "mindmap/scene_object.h"

class CPronunciationWordCycle {
public:
    // The list's stored word count, bounded by its rows.
    int GetListWordCount() const;
    // Collects the word objects; returns how many the cycle holds (the stored count, at most the objects).
    int Build();
    int NextWord();
    int PreviousWord();
    int GetCount() const { return m_nCount; }

private:
    int32_t m_nIds[kMaxSceneObjects] = {};
    int32_t m_nCount = 0;
    int32_t m_nCursor = 0;
};

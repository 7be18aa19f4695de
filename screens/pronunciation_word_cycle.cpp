/*
 * Collects the ids of the scene's word objects into a fixed array and steps a cursor through them,
 * wrapping at both ends. Build has to run first: until then the count is 0 and both steps return
 * -1.
 */
#include "screens/pronunciation_word_cycle.h"

#include <algorithm>

#include "data/globals.h"
#include "data/list_record.h"
#include "mindmap/object_manager.h"

int CPronunciationWordCycle::GetListWordCount() const {
    const int slot = g_Globals.GetCurrentListSlot();
    if (slot < 0 || slot >= kMaxLists) return 0;
    return std::clamp(g_ListRecords[slot].nWordCount, 0, kMaxListWords);
}

int CPronunciationWordCycle::Build() {
    int collected = 0;
    int id = -1;
    if (g_pObjectManager) {
        for (bool more = g_pObjectManager->FirstWord(&id); more && collected < kMaxSceneObjects;
             more = g_pObjectManager->NextWord(&id)) {
            m_nIds[collected++] = id;
        }
    }
    // A list file whose count disagrees with its rows never sends the cycle to ids that hold no word.
    m_nCount = std::clamp(GetListWordCount(), 0, collected);
    // The cursor stands on the first word, which Build does not return: with 3 words NextWord
    // gives indexes 1, 2, 0, while PreviousWord starts at 2.
    m_nCursor = 0;
    return m_nCount;
}

int CPronunciationWordCycle::NextWord() {
    if (m_nCount <= 0) return -1;
    if (++m_nCursor >= m_nCount) m_nCursor = 0;
    return m_nIds[m_nCursor];
}

int CPronunciationWordCycle::PreviousWord() {
    if (m_nCount <= 0) return -1;
    if (--m_nCursor < 0) m_nCursor = m_nCount - 1;
    return m_nIds[m_nCursor];
}

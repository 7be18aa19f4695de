#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lesson/speech.h"

namespace lesson_tool {

// The synthesiser's takes kept in a folder of the build tree, one file a take, named by a hash of all that
// shapes the take: the synthesiser's version, the voice, its speed, the sample rate and the text. An entry
// whose text and voice did not change is never synthesised again, and the take read back is the very
// samples the synthesiser gave, so the shipped files come out the same byte for byte.
class SpeechCache {
public:
    // An empty folder keeps nothing: every Load misses and Store does nothing.
    SpeechCache(std::string folder, std::string synthesiserVersion);

    // False when there is no take for this voice and text (or its file is damaged or belongs to another).
    bool Load(const Voice& voice, const std::string& utf8Text, std::vector<int16_t>& mono) const;
    // Keeps a take; false when it could not be written (the build goes on without it).
    bool Store(const Voice& voice, const std::string& utf8Text, const std::vector<int16_t>& mono) const;

    // Everything a take depends on, written out; its hash names the file and the file repeats it, so that
    // two keys of one hash never give each other's takes.
    std::string Key(const Voice& voice, const std::string& utf8Text) const;
    std::string PathOf(const std::string& key) const;

private:
    std::string m_folder;
    std::string m_version;
};

}  // namespace lesson_tool

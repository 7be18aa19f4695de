/*
 * Keeps takes as single files that Store writes and Load reads back, so both must agree on one
 * byte layout. Each builds the same key from the voice, the text and the version held by the
 * object, hashes it into a path, and relies on the full key that stands ahead of the samples. Load
 * touches the caller's vector only after the stored key has matched, so a miss leaves it as it
 * was.
 */
#include "tools/lesson/speech_cache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/sys/byte_order.h"
#include "platform/sys/record_file.h"

namespace lesson_tool {
namespace {

// 64-bit FNV-1a: enough to spread the names, since the file repeats the whole key.
uint64_t Fnv1a(const std::string& text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : text) {
        // The cast keeps bytes above 0x7F, as in UTF-8 accents, from sign-extending into the upper
        // bits of the hash where char is signed.
        h ^= static_cast<uint8_t>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

constexpr size_t kMaxTakeBytes = 64u << 20;  // far above any take; a larger file is not ours

}  // namespace

SpeechCache::SpeechCache(std::string folder, std::string synthesiserVersion)
    : m_folder(std::move(folder)), m_version(std::move(synthesiserVersion)) {}

std::string SpeechCache::Key(const Voice& voice, const std::string& utf8Text) const {
    // The text goes last, so a line break inside it cannot shift another field. Any change to this
    // layout makes the takes already stored miss.
    std::string key = "take 1\n" + m_version + "\n" + voice.name + "\n" + std::to_string(voice.wordsPerMinute) +
                      "\n" + std::to_string(kSpeechRate) + "\n";
    key += utf8Text;
    return key;
}

std::string SpeechCache::PathOf(const std::string& key) const {
    // 16 hex digits, ".take" and the terminator need 22 of the 24 bytes.
    char name[24];
    std::snprintf(name, sizeof(name), "%016llx.take", static_cast<unsigned long long>(Fnv1a(key)));
    return m_folder + "/" + name;
}

// A take file: the key's length (4 bytes), the key, then the samples, 16-bit little-endian.
bool SpeechCache::Load(const Voice& voice, const std::string& utf8Text, std::vector<int16_t>& mono) const {
    if (m_folder.empty()) return false;
    const std::string key = Key(voice, utf8Text);
    std::vector<uint8_t> bytes;
    if (!sys::ReadWholeFile(PathOf(key).c_str(), kMaxTakeBytes, bytes) || bytes.size() < 4) return false;
    const size_t keyLength = sys::GetLe32(bytes.data());
    // The length must equal the key's own before it is added to 4, so a wild value is dropped here
    // and memcmp stays inside the file.
    if (keyLength != key.size() || bytes.size() < 4 + keyLength ||
        std::memcmp(bytes.data() + 4, key.data(), keyLength) != 0) {
        return false;
    }
    const size_t sampleBytes = bytes.size() - 4 - keyLength;
    if (sampleBytes % 2 != 0) return false;
    mono.resize(sampleBytes / 2);
    const uint8_t* samples = bytes.data() + 4 + keyLength;
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = static_cast<int16_t>(sys::GetLe16(samples + 2 * i));
    return true;
}

bool SpeechCache::Store(const Voice& voice, const std::string& utf8Text, const std::vector<int16_t>& mono) const {
    if (m_folder.empty()) return false;
    const std::string key = Key(voice, utf8Text);
    // With a 49-byte key and 7 samples this is 4 + 49 + 14 = 67 bytes.
    std::vector<uint8_t> bytes(4 + key.size() + 2 * mono.size());
    sys::PutLe32(bytes.data(), static_cast<uint32_t>(key.size()));
    std::memcpy(bytes.data() + 4, key.data(), key.size());
    uint8_t* samples = bytes.data() + 4 + key.size();
    for (size_t i = 0; i < mono.size(); ++i) sys::PutLe16(samples + 2 * i, static_cast<uint16_t>(mono[i]));
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    return sys::WriteRecordFile(PathOf(key).c_str(), bytes.data(), bytes.size());
}

}  // namespace lesson_tool

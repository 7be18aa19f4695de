/*
 * Holds a map from relative path to 64-bit fingerprint and turns it into text lines and back. Load
 * empties the map before it reads, so entries set earlier are lost and a failed read leaves none;
 * Save writes in path order and leaves the map as it is. The pointer Find returns leads into the
 * map, so it must not be used after another Load.
 */
#include "tools/install/install_record.h"

#include <cstdio>
#include <cstdlib>

#include "platform/sys/record_file.h"

namespace installer {

namespace {

// A record of many thousand files stays far below this.
constexpr size_t kMaxRecordBytes = size_t{16} << 20;
constexpr size_t kHexDigits = 16;

std::string PathOf(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder + InstallRecord::kFileName
                                                  : folder + "/" + InstallRecord::kFileName;
}

}  // namespace

uint64_t InstallRecord::Fingerprint(const std::vector<uint8_t>& bytes) {
    // FNV-1a: enough to tell edited bytes from shipped ones; nothing here guards against a forger.
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
    return hash ^ bytes.size();
}

bool InstallRecord::Load(const std::string& folder) {
    m_files.clear();
    std::vector<uint8_t> bytes;
    if (sys::ReadFileBytes(PathOf(folder).c_str(), kMaxRecordBytes, bytes).outcome != sys::ReadOutcome::Read) {
        return false;
    }
    const std::string text(bytes.begin(), bytes.end());
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        // Without a final newline, end is text.size(), so at becomes one more than that and the
        // loop ends.
        at = end + 1;
        // A line that is not ours is passed over: the file it names counts as unrecorded.
        if (line.size() < kHexDigits + 2 || line[kHexDigits] != ' ') continue;
        char* stop = nullptr;
        const std::string hex = line.substr(0, kHexDigits);
        const uint64_t fingerprint = std::strtoull(hex.c_str(), &stop, 16);
        // A 'g' among the sixteen characters stops strtoull early, and the line is dropped rather
        // than stored with a shortened value.
        if (stop != hex.c_str() + kHexDigits) continue;
        m_files[line.substr(kHexDigits + 1)] = fingerprint;
    }
    return true;
}

bool InstallRecord::Save(const std::string& folder, std::string* reason) const {
    std::string text;
    for (const auto& [relative, fingerprint] : m_files) {
        // A newline inside a path would split its line when read back, so that file stays
        // unrecorded.
        if (relative.find('\n') != std::string::npos) continue;
        char hex[kHexDigits + 1];
        std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(fingerprint));
        text += std::string(hex) + " " + relative + "\n";
    }
    return sys::WriteRecordFile(PathOf(folder).c_str(), text.data(), text.size(), reason);
}

const uint64_t* InstallRecord::Find(const std::string& relative) const {
    const auto it = m_files.find(relative);
    return it == m_files.end() ? nullptr : &it->second;
}

}  // namespace installer

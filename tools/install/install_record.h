#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace installer {

// What an installation installed, file by file, with a fingerprint of the bytes it installed: the next
// installation tells a file the learner removed or changed from one still as shipped. Kept in the
// installation folder as lines of "<16 hex digits> <relative path>".
class InstallRecord {
public:
    static constexpr const char* kFileName = "installed-files.txt";

    static uint64_t Fingerprint(const std::vector<uint8_t>& bytes);

    // Reads the record of `folder`; false, with an empty record, when there is none (a first installation,
    // or one made before the record was kept) or it cannot be read.
    bool Load(const std::string& folder);
    bool Save(const std::string& folder, std::string* reason) const;

    const uint64_t* Find(const std::string& relative) const;
    void Set(const std::string& relative, uint64_t fingerprint) { m_files[relative] = fingerprint; }

private:
    std::map<std::string, uint64_t> m_files;
};

}  // namespace installer

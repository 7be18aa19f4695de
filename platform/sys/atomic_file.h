#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace sys {

// The one way the program writes a file: into a temporary beside the target, renamed over it only once
// every byte is on disk, so a crash, a full disk or a failed write never leaves a torn or half-written
// file. A new file is the learner's own (0600); a replaced file keeps its mode, with read and write for its
// owner at least. A target that exists and is
// not a regular file (a folder, a pipe, a device or a link to one) is never replaced.
class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();  // an uncommitted file is discarded
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Create(const char* path);
    bool IsOpen() const { return m_fd >= 0; }
    // Appends at the end of what was written so far.
    bool Write(const void* data, size_t size);
    // Overwrites bytes already written (for sizes fixed at the end); the end stays where it was.
    bool WriteAt(uint64_t offset, const void* data, size_t size);
    uint64_t Size() const { return m_size; }
    // Flushes to disk and renames over the target; false when anything failed on the way.
    bool Commit();
    void Discard();
    // Why the last failure happened, in words ("No space left on device"); empty when nothing failed.
    const std::string& Reason() const { return m_reason; }

private:
    bool Fail(int error);

    int m_fd = -1;
    std::string m_path;
    std::string m_tempPath;
    uint64_t m_size = 0;
    bool m_failed = false;
    std::string m_reason;
};

// The temporary names AtomicFile uses end in this marker and six letters or digits.
inline constexpr char kTemporaryMarker[] = ".tavelion-part-";

// True for a file name AtomicFile could have made ("lesson.tavelion-part-Ab12Cd").
bool IsTemporaryName(const std::string& name);

// Removes the regular files in `folder` (not below it) that carry a temporary name: what a save left
// behind when the program was killed in the middle of it. Returns how many were removed.
int RemoveTemporaries(const char* folder);

}  // namespace sys

#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace sys {

// Every file the program reads is opened here: only a regular file is read, without ever waiting on what
// is not one, and never more than the caller's bound. Record files are written whole through AtomicFile.

// Opens a regular file of at most `maxBytes` bytes for reading; -1 for anything else. Folders, devices and
// named pipes are refused without waiting on them (an ordinary open of a pipe waits until something writes
// to it), and so is a longer file. `reason` (when given) says why in words.
int OpenRegularFile(const char* path, uint64_t maxBytes = UINT64_MAX, std::string* reason = nullptr);

// The same as a stream for "rb" reading; nullptr for anything OpenRegularFile refuses.
FILE* OpenRegularStream(const char* path, uint64_t maxBytes);

enum class ReadOutcome {
    Read,     // `count` bytes were read (0 for an empty file)
    Missing,  // nothing is there
    Refused,  // something is there that cannot be read: `reason` says why
};

struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Missing;
    long count = -1;
    std::string reason;
};

// Reads at most `capacity` bytes of a regular file into `buffer`.
ReadResult ReadRecord(const char* path, void* buffer, size_t capacity);

// Reads a whole regular file of at most `maxBytes` bytes (a longer one is refused before any memory is
// taken).
ReadResult ReadFileBytes(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes);

// Reads a whole regular file of 1 to `maxBytes` bytes into `bytes`: false, with `bytes` empty, for what
// is not a regular file, an empty file, a longer one and a short read.
bool ReadWholeFile(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes);

// Reads at most `capacity` bytes of `path` into `buffer`. Returns the count read (0 for an empty file),
// or -1 when the file cannot be opened or read, or is not a regular file.
long ReadRecordFile(const char* path, void* buffer, size_t capacity);

// Writes exactly `size` bytes as the new content of `path` (mode 0600 for a new file; an existing file keeps
// its mode, readable and writable by its owner). Returns false, leaving the old file untouched and `reason` (when given) saying why, when
// anything fails.
bool WriteRecordFile(const char* path, const void* data, size_t size, std::string* reason = nullptr);

bool FileExists(const char* path);

// Whether anything at all stands at `path` (a dangling link too).
bool PathExists(const char* path);

// Modification time in nanoseconds since the epoch, or nothing when the file cannot be examined.
std::optional<int64_t> FileModificationTime(const char* path);

bool RemoveFile(const char* path);

}  // namespace sys

#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sys {

// Fixed-size record files: read whole into a caller's buffer, written whole through a temporary file in the
// same folder that is renamed over the old one, so a crash or a full disk never leaves a torn record.

// Opens a regular file for reading; -1 for anything else. Folders, devices and named pipes are refused
// without waiting on them (an ordinary open of a pipe waits until something writes to it).
int OpenRegularFile(const char* path);

// Reads a whole regular file of 1 to `maxBytes` bytes into `bytes`: false, with `bytes` empty, for what
// is not a regular file, an empty file, a longer one (checked before any memory is taken) and a short read.
bool ReadWholeFile(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes);

// Reads at most `capacity` bytes of `path` into `buffer`. Returns the count read (0 for an empty file),
// or -1 when the file cannot be opened or read, or is not a regular file.
long ReadRecordFile(const char* path, void* buffer, size_t capacity);

// Writes exactly `size` bytes as the new content of `path` (mode 0600 for a new file; an existing file keeps
// its mode). Returns false, leaving the old file untouched, when anything fails.
bool WriteRecordFile(const char* path, const void* data, size_t size);

bool FileExists(const char* path);

// Modification time in nanoseconds since the epoch, or nothing when the file cannot be examined.
std::optional<int64_t> FileModificationTime(const char* path);

bool RemoveFile(const char* path);

}  // namespace sys

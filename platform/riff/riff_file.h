#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sys/atomic_file.h"
#include "platform/sys/byte_order.h"

namespace riff {

// Four-character chunk codes as they appear in the file, read as a little-endian 32-bit value.
constexpr uint32_t FourCC(const char (&c)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(c[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(c[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(c[3])) << 24;
}

// A chunk found in a file: its code, the form type of a RIFF/LIST chunk, and where its data lies.
// The size is what the header says, cut to the bytes the file really holds, so a lying header never
// sends a reader past the end of the file.
struct Chunk {
    uint32_t id = 0;
    uint32_t form = 0;          // only for RIFF and LIST chunks
    uint64_t dataOffset = 0;    // first byte after the chunk header
    uint32_t size = 0;          // data bytes, cut to the file
    uint32_t declaredSize = 0;  // data bytes as declared
};

// Reads chunks of a RIFF file held in a file or in memory. Every access is checked against the real
// length of the source.
class Reader {
public:
    Reader() = default;
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // A regular file of at most `maxBytes` (UTF-8 path); anything else is refused without waiting on it.
    static constexpr uint64_t kMaxFileBytes = uint64_t{1} << 28;
    bool Open(const char* path, uint64_t maxBytes = kMaxFileBytes);
    void OpenMemory(const uint8_t* data, size_t size);
    void Close();
    bool IsOpen() const { return m_file != nullptr || m_memory != nullptr; }
    uint64_t Length() const { return m_length; }

    // The outer chunk: "RIFF" of the given form type at offset 0.
    bool ReadRiff(uint32_t form, Chunk& out);
    // The first chunk `id` among the sub-chunks of `parent` (after the form type of a RIFF/LIST parent).
    // Odd-sized chunks are followed by a pad byte, which is skipped.
    bool FindChunk(const Chunk& parent, uint32_t id, Chunk& out);
    // Up to `size` bytes at absolute `offset`; returns the count read (short at the end of the source).
    size_t ReadAt(uint64_t offset, void* buffer, size_t size);

private:
    bool ReadHeader(uint64_t offset, Chunk& out);

    FILE* m_file = nullptr;
    const uint8_t* m_memory = nullptr;
    uint64_t m_length = 0;
};

// Writes a RIFF file chunk by chunk through the program's atomic file (a temporary beside the target,
// renamed over it by Close), so a failed or interrupted write never leaves a torn file. Chunk sizes are fixed when a chunk
// ends; odd-sized chunks get their pad byte. Every failure is remembered and reported by Close.
class Writer {
public:
    Writer() = default;
    ~Writer();  // an unfinished file is discarded
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool Create(const char* path);  // UTF-8 path
    bool BeginChunk(uint32_t id);
    bool BeginRiff(uint32_t form);  // "RIFF" chunk with its form type
    bool Write(const void* data, size_t size);
    bool EndChunk();
    // Overwrites 4 bytes at an absolute offset already written (for values fixed at the end).
    bool Patch(uint64_t offset, uint32_t value);
    uint64_t Position() const { return m_position; }
    bool Close();  // ends open chunks, flushes, renames; false when anything failed on the way
    void Discard();
    bool IsOpen() const { return m_file.IsOpen(); }
    // Why the write failed, in words.
    const std::string& Reason() const { return m_file.Reason(); }

private:
    sys::AtomicFile m_file;
    uint64_t m_position = 0;
    std::vector<uint64_t> m_open;  // header offsets of the open chunks
    bool m_failed = false;
};

// The chunk fields are little-endian, as every other file format here.
using sys::GetLe16;
using sys::GetLe32;
using sys::PutLe16;
using sys::PutLe32;

}  // namespace riff

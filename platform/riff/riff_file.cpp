/*
 * Reads and writes RIFF files as nested chunks. The Reader sends all its reads through ReadAt,
 * which cuts them to the source's length, whether that is a file or memory; ReadRiff yields the
 * outer chunk, which FindChunk then searches. The Writer puts out each header with size 0, keeps
 * its offset on a stack and patches the size when the chunk ends. A failure stays set until the
 * next Create, and Close uses it to choose between committing and discarding.
 */
#include "platform/riff/riff_file.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/record_file.h"

namespace riff {

// ---- Reader

Reader::~Reader() { Close(); }

bool Reader::Open(const char* path, uint64_t maxBytes) {
    Close();
    const int fd = sys::OpenRegularFile(path, maxBytes);
    if (fd < 0) return false;
    struct stat st {};
    // Once fdopen succeeds, the stream owns the descriptor and fclose closes it; until then it has
    // to be closed by hand.
    if (::fstat(fd, &st) != 0 || !(m_file = ::fdopen(fd, "rb"))) {
        ::close(fd);
        return false;
    }
    m_length = static_cast<uint64_t>(st.st_size);
    return true;
}

void Reader::OpenMemory(const uint8_t* data, size_t size) {
    Close();
    // The bytes are borrowed, not copied, so the caller must keep them alive while the reader uses
    // them.
    m_memory = data;
    m_length = data ? size : 0;
}

void Reader::Close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_memory = nullptr;
    m_length = 0;
}

size_t Reader::ReadAt(uint64_t offset, void* buffer, size_t size) {
    if (offset >= m_length || size == 0) return 0;
    // The offset is known to be below the length here, so the subtraction cannot wrap.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(size, m_length - offset));
    if (m_memory) {
        std::memcpy(buffer, m_memory + offset, n);
        return n;
    }
    if (!m_file || ::fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
    return std::fread(buffer, 1, n, m_file);
}

bool Reader::ReadHeader(uint64_t offset, Chunk& out) {
    uint8_t header[8];
    if (ReadAt(offset, header, 8) != 8) return false;
    out.id = GetLe32(header);
    out.declaredSize = GetLe32(header + 4);
    out.dataOffset = offset + 8;
    // All 8 header bytes were read, so the data offset is at most the length. A chunk that
    // declares 5000 bytes with 8 left gets size 8.
    out.size = static_cast<uint32_t>(std::min<uint64_t>(out.declaredSize, m_length - out.dataOffset));
    out.form = 0;
    return true;
}

bool Reader::ReadRiff(uint32_t form, Chunk& out) {
    if (!ReadHeader(0, out) || out.id != FourCC("RIFF") || out.size < 4) return false;
    uint8_t type[4];
    if (ReadAt(out.dataOffset, type, 4) != 4) return false;
    out.form = GetLe32(type);
    return out.form == form;
}

bool Reader::FindChunk(const Chunk& parent, uint32_t id, Chunk& out) {
    const bool hasForm = parent.id == FourCC("RIFF") || parent.id == FourCC("LIST");
    // Sub-chunks of a RIFF or LIST start after its 4-byte form type.
    uint64_t at = parent.dataOffset + (hasForm ? 4 : 0);
    const uint64_t end = parent.dataOffset + parent.size;
    while (at + 8 <= end) {
        Chunk c;
        if (!ReadHeader(at, c)) return false;
        // A sub-chunk never reaches past its parent.
        c.size = static_cast<uint32_t>(std::min<uint64_t>(c.size, end - c.dataOffset));
        if (c.id == id) {
            uint8_t type[4];
            if (c.id == FourCC("LIST") && c.size >= 4 && ReadAt(c.dataOffset, type, 4) == 4) {
                c.form = GetLe32(type);
            }
            out = c;
            return true;
        }
        // Steps by the declared size plus the pad byte: 3 data bytes move on by 4. The sum is
        // 64-bit, so a huge size cannot wrap back; it leads past the end and stops the loop.
        at = c.dataOffset + c.declaredSize + (c.declaredSize & 1u);
    }
    return false;
}

// ---- Writer

Writer::~Writer() { Discard(); }

bool Writer::Create(const char* path) {
    Discard();
    m_position = 0;
    m_open.clear();
    m_failed = false;
    return m_file.Create(path);
}

bool Writer::Write(const void* data, size_t size) {
    if (!m_file.IsOpen()) return false;
    if (size == 0) return !m_failed;
    if (!m_file.Write(data, size)) m_failed = true;
    // Advances even after a failure, so the header is always counted and the subtraction in
    // EndChunk cannot go below zero.
    m_position += size;
    return !m_failed;
}

bool Writer::BeginChunk(uint32_t id) {
    if (!m_file.IsOpen()) return false;
    uint8_t header[8];
    PutLe32(header, id);
    PutLe32(header + 4, 0);
    // Must come before the write, which moves the position past the header.
    m_open.push_back(m_position);
    return Write(header, 8);
}

bool Writer::BeginRiff(uint32_t form) {
    uint8_t type[4];
    PutLe32(type, form);
    return BeginChunk(FourCC("RIFF")) && Write(type, 4);
}

bool Writer::EndChunk() {
    if (!m_file.IsOpen() || m_open.empty()) return false;
    const uint64_t start = m_open.back();
    m_open.pop_back();
    // Taken before the pad byte is written: the pad counts towards the enclosing chunk but not
    // towards this one.
    const uint64_t size = m_position - start - 8;
    if (size > 0xFFFFFFFFull) m_failed = true;
    if (size & 1u) {
        const uint8_t pad = 0;
        Write(&pad, 1);
    }
    // The size field follows the 4-byte code.
    return Patch(start + 4, static_cast<uint32_t>(size));
}

bool Writer::Patch(uint64_t offset, uint32_t value) {
    if (!m_file.IsOpen()) return false;
    uint8_t bytes[4];
    PutLe32(bytes, value);
    if (offset + 4 > m_position || !m_file.WriteAt(offset, bytes, 4)) m_failed = true;
    return !m_failed;
}

bool Writer::Close() {
    if (!m_file.IsOpen()) return false;
    while (!m_open.empty()) EndChunk();
    if (m_failed) {
        m_file.Discard();
        return false;
    }
    return m_file.Commit();
}

void Writer::Discard() {
    m_file.Discard();
    m_open.clear();
}

}  // namespace riff

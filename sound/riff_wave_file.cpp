/*
 * Reads or writes one wave at a time, with m_mode deciding which calls are accepted. Opening to
 * read parses the fmt chunk, finds the data chunk and lets Read count m_left down. Opening to
 * write puts out fmt and fact and leaves the data chunk open, so Write only appends and Close has
 * to complete the chunks. A wave in memory goes through the same Read, but with a cursor of its
 * own and a format given by the caller.
 */
#include "sound/riff_wave_file.h"

#include <algorithm>
#include <cstring>

#include "platform/riff/pcm_wave.h"
#include "sound/sound_status.h"

using riff::FourCC;

CRiffWaveFile::~CRiffWaveFile() { Close(); }

int32_t CRiffWaveFile::Open(const char* path, const WaveFormat* format, int mode) {
    if (!path) return kSoundInvalidArg;
    // Whatever was open is finished first, before the new mode is even examined, so a call refused
    // further down has still closed the earlier file.
    Close();
    m_fromMemory = false;
    if (mode == kRead) {
        m_format = WaveFormat{};
        if (!m_reader.Open(path)) return kSoundFail;
        m_mode = kRead;
        const int32_t status = ReadHeader();
        if (status != kSoundOk) {
            // Each failed path puts m_mode back to 0, so a later Read or Close answers
            // kSoundNotInitialized.
            m_reader.Close();
            m_mode = 0;
            return status;
        }
        if (SeekToData() != kSoundOk) {
            m_reader.Close();
            m_mode = 0;
            return kSoundFail;
        }
        // The full length stays in m_size while m_left falls with each Read, so GetSize gives the
        // same answer throughout.
        m_size = m_data.size;
        return kSoundOk;
    }
    if (mode == kWrite) {
        if (!format) return kSoundInvalidArg;
        m_format = *format;
        if (!m_writer.Create(path)) return kSoundFail;
        m_mode = kWrite;
        if (WriteHeader(m_format) != kSoundOk || SeekToData() != kSoundOk) {
            m_writer.Discard();
            m_mode = 0;
            return kSoundFail;
        }
        return kSoundOk;
    }
    return kSoundInvalidArg;
}

// Only the pointer is kept, not a copy, so the caller's bytes must outlive the reading. The data
// is bare samples without a header, which is why a format is required.
int32_t CRiffWaveFile::OpenMemory(const uint8_t* data, uint32_t size, const WaveFormat* format, int mode) {
    if (mode != kRead) return kSoundNotImplemented;
    if (!data || !format) return kSoundInvalidArg;
    Close();
    m_format = *format;
    m_fromMemory = true;
    m_memoryBase = data;
    m_memorySize = size;
    m_memoryCursor = 0;
    m_size = size;
    m_mode = kRead;
    return kSoundOk;
}

int32_t CRiffWaveFile::ReadHeader() {
    // m_riff is kept after the header is read because SeekToData searches it for the data chunk.
    if (!m_reader.ReadRiff(FourCC("WAVE"), m_riff)) return kSoundFail;
    riff::Chunk fmt;
    if (!m_reader.FindChunk(m_riff, FourCC("fmt "), fmt) || fmt.size < 16) return kSoundFail;
    uint8_t pcm[16];
    if (m_reader.ReadAt(fmt.dataOffset, pcm, 16) != 16) return kSoundFail;
    m_format.formatTag = riff::GetLe16(pcm);
    m_format.channels = riff::GetLe16(pcm + 2);
    m_format.samplesPerSecond = riff::GetLe32(pcm + 4);
    m_format.bytesPerSecond = riff::GetLe32(pcm + 8);
    m_format.blockAlign = riff::GetLe16(pcm + 12);
    m_format.bitsPerSample = riff::GetLe16(pcm + 14);
    m_format.extra.clear();
    if (m_format.formatTag != kWaveFormatPcm) {
        uint8_t sizeBytes[2];
        if (fmt.size < 18 || m_reader.ReadAt(fmt.dataOffset + 16, sizeBytes, 2) != 2) return kSoundFail;
        // The first 18 bytes are the fixed fields and this count, so a chunk of 50 bytes can hold
        // at most 32 extra.
        const uint16_t extra = riff::GetLe16(sizeBytes);
        // The extra bytes must lie inside the fmt chunk; a larger count is a lie.
        if (extra > fmt.size - 18) return kSoundFail;
        m_format.extra.resize(extra);
        if (extra && m_reader.ReadAt(fmt.dataOffset + 18, m_format.extra.data(), extra) != extra) return kSoundFail;
    }
    return kSoundOk;
}

// PCM gets the 16-byte fmt chunk without a count; other formats add the 2-byte count and their
// extra bytes.
int32_t CRiffWaveFile::WriteHeader(const WaveFormat& format) {
    uint8_t block[18];
    riff::PutWaveFormat(block, {format.formatTag, format.channels, format.samplesPerSecond, format.bytesPerSecond,
                                format.blockAlign, format.bitsPerSample});
    riff::PutLe16(block + 16, static_cast<uint16_t>(format.extra.size()));
    const bool pcm = format.formatTag == kWaveFormatPcm;
    uint8_t fact[4];
    riff::PutLe32(fact, 0xFFFFFFFFu);  // "being written" until Close
    bool ok = m_writer.BeginRiff(FourCC("WAVE")) && m_writer.BeginChunk(FourCC("fmt ")) &&
              m_writer.Write(block, pcm ? 16 : 18) &&
              (pcm || m_writer.Write(format.extra.data(), format.extra.size())) && m_writer.EndChunk() &&
              m_writer.BeginChunk(FourCC("fact"));
    // Taken after the fact chunk is begun and before its value is written, so it is the place
    // Close must patch.
    m_factValueOffset = m_writer.Position();
    ok = ok && m_writer.Write(fact, 4) && m_writer.EndChunk();
    return ok ? kSoundOk : kSoundFail;
}

// When reading this is also a rewind, since the whole chunk counts as unread again. When writing
// it begins a data chunk on each call, so Open calls it once, straight after the header.
int32_t CRiffWaveFile::SeekToData() {
    if (m_mode == kRead && m_fromMemory) {
        m_memoryCursor = 0;
        return kSoundOk;
    }
    if (m_mode == kRead) {
        if (!m_reader.FindChunk(m_riff, FourCC("data"), m_data)) return kSoundFail;
        m_left = m_data.size;
        return kSoundOk;
    }
    if (m_mode == kWrite) return m_writer.BeginChunk(FourCC("data")) ? kSoundOk : kSoundFail;
    return kSoundNotInitialized;
}

int32_t CRiffWaveFile::Read(uint8_t* buffer, uint32_t wanted, uint32_t* read) {
    if (read) *read = 0;
    if (!buffer || !read) return kSoundInvalidArg;
    if (m_mode != kRead) return kSoundNotInitialized;
    if (m_fromMemory) {
        // The cursor never passes the size, so the subtraction cannot wrap. At the end n is 0, and
        // the call succeeds with nothing read.
        const uint32_t n = std::min(wanted, m_memorySize - m_memoryCursor);
        std::memcpy(buffer, m_memoryBase + m_memoryCursor, n);
        m_memoryCursor += n;
        *read = n;
        return kSoundOk;
    }
    const uint32_t n = std::min(wanted, m_left);
    // With 1000 bytes of data and 400 left, reading goes on 600 bytes into the chunk.
    const uint64_t at = m_data.dataOffset + (m_data.size - m_left);
    const size_t got = m_reader.ReadAt(at, buffer, n);
    // A short read still advances and reports the bytes it got, although the status is a failure.
    m_left -= static_cast<uint32_t>(got);
    *read = static_cast<uint32_t>(got);
    return got == n ? kSoundOk : kSoundFail;
}

int32_t CRiffWaveFile::Write(uint32_t count, const uint8_t* data, uint32_t* written) {
    if (written) *written = 0;
    if (m_fromMemory) return kSoundNotImplemented;
    if (m_mode != kWrite) return kSoundNotInitialized;
    if (count && !data) return kSoundInvalidArg;
    if (!m_writer.Write(data, count)) return kSoundFail;
    if (written) *written = count;
    return kSoundOk;
}

int32_t CRiffWaveFile::Close() {
    // Clearing the mode first makes a second Close, such as the destructor's, do nothing.
    const int mode = m_mode;
    m_mode = 0;
    if (mode == kWrite) {
        // The data and RIFF chunks get their sizes; the fact value says the file is complete.
        const bool ok = m_writer.EndChunk() && m_writer.EndChunk() && m_writer.Patch(m_factValueOffset, 0) &&
                        m_writer.Close();
        // The steps stop at the first failure, and the file is then discarded instead of being
        // left half completed.
        if (!ok) m_writer.Discard();
        return ok ? kSoundOk : kSoundFail;
    }
    if (mode == kRead) {
        m_reader.Close();
        m_fromMemory = false;
        return kSoundOk;
    }
    return kSoundNotInitialized;
}

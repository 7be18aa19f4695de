#pragma once
#include <cstdint>

#include "platform/riff/riff_file.h"
#include "sound/wave_format.h"

// A RIFF WAVE file read from its data chunk or written as fmt, fact and data chunks. Chunks may come in
// any order when reading; sizes in the header that the file cannot back are cut to what it holds.
class CRiffWaveFile {
public:
    static constexpr int kRead = 1;
    static constexpr int kWrite = 2;

    CRiffWaveFile() = default;
    ~CRiffWaveFile();
    CRiffWaveFile(const CRiffWaveFile&) = delete;
    CRiffWaveFile& operator=(const CRiffWaveFile&) = delete;

    int32_t Open(const char* path, const WaveFormat* format, int mode);  // UTF-8 path
    int32_t OpenMemory(const uint8_t* data, uint32_t size, const WaveFormat* format, int mode);
    uint32_t GetSize() const { return m_size; }
    const WaveFormat& GetFormat() const { return m_format; }
    int32_t SeekToData();
    int32_t Read(uint8_t* buffer, uint32_t wanted, uint32_t* read);
    int32_t Write(uint32_t count, const uint8_t* data, uint32_t* written);
    int32_t Close();

private:
    int32_t ReadHeader();
    int32_t WriteHeader(const WaveFormat& format);

    WaveFormat m_format;
    riff::Reader m_reader;
    riff::Writer m_writer;
    riff::Chunk m_riff;
    riff::Chunk m_data;
    uint64_t m_factValueOffset = 0;
    uint32_t m_size = 0;
    uint32_t m_left = 0;  // bytes of the data chunk not yet read
    int m_mode = 0;
    bool m_fromMemory = false;
    const uint8_t* m_memoryBase = nullptr;
    uint32_t m_memoryCursor = 0;
    uint32_t m_memorySize = 0;
};

/*
 * Turns a sample range of an Ogg Vorbis file into 16-bit stereo PCM and hands it on as chunks, as
 * waveform magnitudes or as the body of a wave file. One stream, one decode buffer and one pair of
 * byte counters serve all three, so opening a range ends whatever was being decoded. Whole ranges
 * run through BeginRange and ReadRange, with a sink deciding where the bytes go; the chunk path
 * uses Open and DecodeChunk and leaves closing to its caller. The export writer is separate, so
 * several ranges can go into one file between OpenOutput and WriteWaveHeader.
 */
#include "sound/speech_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "data/globals.h"
#include "data/wide_text.h"
#include "platform/riff/pcm_wave.h"
#include "sound/sound_table.h"

CSpeechDecoder g_SpeechDecoder;

namespace {
constexpr int kEveryRead = std::numeric_limits<int>::max();  // a range in one call
}  // namespace

CSpeechDecoder::~CSpeechDecoder() {
    Close();
    m_output.Discard();
}

FILE* CSpeechDecoder::OpenSpeechFile(int soundIndex) {
    const SoundEntry* row = FindSoundRow(soundIndex);
    if (!row) return nullptr;
    return ::OpenSpeechFile(*row);
}

bool CSpeechDecoder::OpenStream(FILE* file) {
    if (std::fseek(file, 0, SEEK_SET) != 0 || ov_open(file, &m_stream, nullptr, 0) < 0) {
        std::fclose(file);  // a failed open leaves the file to us
        return false;
    }
    // Set before the format check, because Close clears the stream, and the file with it, only
    // when this is true.
    m_streamOpen = true;
    // Every decoded byte is taken as 2-channel 16-bit at the program's rate: refuse anything else.
    const vorbis_info* info = ov_info(&m_stream, -1);
    if (!info || info->channels != 2 || info->rate != g_Globals.GetSampleRate()) {
        Close();
        return false;
    }
    return true;
}

bool CSpeechDecoder::Open(FILE* speechFile, int64_t bytesWanted, int64_t streamPosition, int64_t startSample) {
    Close();
    // A negative count becomes 0, and DecodeChunk then reports an empty last chunk without
    // reading.
    m_bytesWanted = std::max<int64_t>(bytesWanted, 0);
    m_bytesSoFar = 0;
    m_chunkLength = 0;
    if (!speechFile || !OpenStream(speechFile)) return false;
    // The raw seek only speeds up the exact seek; a stale stream position does no harm.
    if (streamPosition > 0) ov_raw_seek(&m_stream, streamPosition);
    if (startSample < 0 || ov_pcm_seek(&m_stream, startSample) != 0) {
        Close();
        return false;
    }
    return true;
}

bool CSpeechDecoder::DecodeChunk() {
    m_chunkLength = 0;
    if (!m_streamOpen || m_bytesSoFar >= m_bytesWanted) return true;
    int section = 0;
    // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. A read may return far
    // less than the buffer holds, so the code goes by n.
    const long n = ov_read(&m_stream, reinterpret_cast<char*>(m_decodeBuffer), kDecodeBufferBytes, 0, 2, 1, &section);
    if (n <= 0) return true;  // end of stream, a hole or a damaged stream: the segment ends here
    m_bytesSoFar += n;
    if (m_bytesSoFar >= m_bytesWanted) {
        // Cuts off what lies past the range: with 10000 bytes wanted and reads of 4096, the third
        // brings the total to 12288, so 4096 - 2288 = 1808 bytes are kept.
        m_chunkLength = static_cast<int32_t>(n - (m_bytesSoFar - m_bytesWanted));
        return true;
    }
    m_chunkLength = static_cast<int32_t>(n);
    return false;
}

// The pointer leads into the shared decode buffer, so the data lasts only until the next read or
// WriteSilence.
bool CSpeechDecoder::GetChunk(const uint8_t** data, int32_t* length) const {
    if (data) *data = m_decodeBuffer;
    if (length) *length = m_chunkLength;
    return true;
}

void CSpeechDecoder::Close() {
    if (m_streamOpen) ov_clear(&m_stream);  // also closes the speech file
    m_streamOpen = false;
    m_rangeOpen = false;
}

void CSpeechDecoder::SetWaveform(CWaveformData* waveform) {
    m_waveform = waveform;
    if (m_waveform) m_waveform->nCount = 0;
}

bool CSpeechDecoder::AddMagnitudes(const int16_t* values, int32_t count) {
    if (!m_waveform) return false;
    // Counted in interleaved values, so an even step stays on the first channel. At 22050 Hz, 24
    // values are 12 frames, about 1837 magnitudes a second. The count restarts with each call: a
    // full 4096-value piece gives 171.
    const int step = g_Globals.GetSampleRate() == 22050 ? 24 : 48;
    for (int32_t i = 0; i < count; i += step) {
        if (m_waveform->nCount >= kWaveformCapacity) return false;
        // The magnitude of -32768 is 32768, so it is capped to keep the result at 1.0 or below.
        const int m = std::min(std::abs(static_cast<int>(values[i])), 32767);
        m_waveform->fMagnitudes[m_waveform->nCount++] = m == 0 ? 0.0f : static_cast<float>(m) / 32767.0f;
    }
    return true;
}

void CSpeechDecoder::TrimWaveform() {
    if (!m_waveform || m_waveform->nCount < 10) return;
    int last = m_waveform->nCount - 1;
    while (last >= 0 && m_waveform->fMagnitudes[last] == 0.0f) --last;
    m_waveform->nCount = std::max(last, 0);
}

bool CSpeechDecoder::BeginRange(int soundIndex) {
    m_rangeOpen = false;
    const SoundEntry* row = FindSoundRow(soundIndex);
    if (!row) return false;
    FILE* file = OpenSpeechFile(soundIndex);
    if (!file) return false;
    // Four bytes per frame: two channels of 16 bits.
    if (!Open(file, SoundRowFrames(*row) * 4, row->nStreamPosition, row->nStartSample)) return false;
    // Set after Open, whose call to Close resets it.
    m_rangeOpen = true;
    m_rangeErrorsInARow = 0;
    m_rangeSinkOk = true;
    return true;
}

// Unlike DecodeChunk, this reads on past a damaged spot: an error uses up one read, a good read
// resets the error count, and kMaxErrorsInARow errors in a row end the range.
template <typename Sink>
bool CSpeechDecoder::ReadRange(Sink&& sink, int reads) {
    if (!m_rangeOpen) return true;
    // Tested before the loop so that an empty range is closed without a read.
    bool finished = m_bytesSoFar >= m_bytesWanted;
    for (int r = 0; r < reads && !finished; ++r) {
        int section = 0;
        const long n = ov_read(&m_stream, reinterpret_cast<char*>(m_decodeBuffer), kDecodeBufferBytes, 0, 2, 1, &section);
        if (n == 0) {
            finished = true;
        } else if (n < 0) {
            finished = ++m_rangeErrorsInARow >= kMaxErrorsInARow;
        } else {
            m_rangeErrorsInARow = 0;
            const long used = static_cast<long>(std::min<int64_t>(n, m_bytesWanted - m_bytesSoFar));
            m_bytesSoFar += used;
            // A refused piece is remembered, but decoding goes on to the end of the range.
            if (!sink(m_decodeBuffer, static_cast<size_t>(used))) m_rangeSinkOk = false;
            finished = m_bytesSoFar >= m_bytesWanted;
        }
    }
    if (!finished) return false;
    Close();
    return true;
}

template <typename Sink>
bool CSpeechDecoder::DecodeRange(int soundIndex, Sink&& sink) {
    if (!BeginRange(soundIndex)) return false;
    ReadRange(sink, kEveryRead);
    return m_rangeSinkOk;
}

// Copied because the byte buffer need not be aligned for int16_t. n must not exceed
// kDecodeBufferBytes, which holds for pieces from ReadRange.
void CSpeechDecoder::AddMagnitudeBytes(const uint8_t* bytes, size_t n) {
    int16_t values[kDecodeBufferBytes / 2];
    std::memcpy(values, bytes, n);
    AddMagnitudes(values, static_cast<int32_t>(n / 2));  // decoding runs on after the waveform is full
}

bool CSpeechDecoder::MakeWaveform(CWaveformData* waveform, int soundIndex) {
    if (!BeginWaveform(waveform, soundIndex)) return false;
    StepWaveform(kEveryRead);
    return true;
}

bool CSpeechDecoder::BeginWaveform(CWaveformData* waveform, int soundIndex) {
    // Binding comes first, so the waveform is empty even when the range cannot be opened.
    SetWaveform(waveform);
    return m_waveform && BeginRange(soundIndex);
}

bool CSpeechDecoder::StepWaveform(int reads) {
    // A call after the range has ended must not trim the waveform a second time.
    if (!m_rangeOpen) return true;
    const bool done = ReadRange(
        [this](const uint8_t* bytes, size_t n) {
            AddMagnitudeBytes(bytes, n);
            return true;
        },
        reads);
    if (done) TrimWaveform();
    return done;
}

bool CSpeechDecoder::BeginExportUtf8(const char* path) { return OpenOutput(path); }

bool CSpeechDecoder::OpenOutput(const char* path) {
    m_output.Discard();
    if (!path || !m_output.Create(path)) return false;
    // Zeros hold the header's place until WriteWaveHeader knows the sizes.
    const uint8_t placeholder[riff::kPcm16WaveHeaderBytes] = {};
    if (!m_output.Write(placeholder, sizeof placeholder)) {
        m_output.Discard();
        return false;
    }
    return true;
}

bool CSpeechDecoder::WriteWaveHeader(int sampleRate) {
    if (!m_output.IsOpen()) return false;
    const uint64_t length = m_output.Position();
    // The sizes are 32-bit fields; a longer file could not say its own length.
    if (sampleRate <= 0 || length < riff::kPcm16WaveHeaderBytes || length - 8 > UINT32_MAX) {
        m_output.Discard();
        return false;
    }
    uint8_t header[riff::kPcm16WaveHeaderBytes];
    // The data size leaves out the header: one 8192-byte block makes a file of 8236 bytes with
    // 8192 of data.
    riff::PutPcm16WaveHeader(header, 2, static_cast<uint32_t>(sampleRate),
                             static_cast<uint32_t>(length - riff::kPcm16WaveHeaderBytes));
    bool patched = true;
    // The placeholder is overwritten as eleven 32-bit words.
    for (size_t at = 0; at < sizeof header; at += 4) {
        patched = m_output.Patch(at, riff::GetLe32(header + at)) && patched;
    }
    if (!patched) {
        m_output.Discard();
        return false;
    }
    return m_output.Close();  // flushes, then renames into place
}

void CSpeechDecoder::ClearFiles() {
    // Forgetting an open file would leak it: the stream is closed and an unfinished export left out.
    Close();
    m_output.Discard();
}

bool CSpeechDecoder::BeginExport(const char16_t* path) {
    if (!path) return false;
    return BeginExportUtf8(WideToUtf8(path).c_str());
}

bool CSpeechDecoder::WriteOutput(const uint8_t* bytes, size_t length) {
    return m_output.IsOpen() && m_output.Write(bytes, length);
}

bool CSpeechDecoder::ExportItem(int soundIndex) {
    bool written = true;
    const bool decoded = DecodeRange(soundIndex, [this, &written](const uint8_t* bytes, size_t n) {
        if (!WriteOutput(bytes, n)) written = false;
        return true;
    });
    // The last test matters for a range that yields no bytes, where the sink never runs to notice
    // that no output is open.
    return decoded && written && m_output.IsOpen();
}

bool CSpeechDecoder::WriteSilence(int blocks) {
    if (!m_output.IsOpen()) return false;
    // Borrows the decode buffer, so any chunk still in it is lost. One block is 2048 frames, about
    // 93 ms at 22050 Hz.
    std::memset(m_decodeBuffer, 0, sizeof(m_decodeBuffer));
    bool ok = true;
    for (int i = 0; i < blocks; ++i) ok = WriteOutput(m_decodeBuffer, sizeof(m_decodeBuffer)) && ok;
    return ok;
}

// OpenStream refuses streams at any other rate, so this one fits all the exported items.
bool CSpeechDecoder::EndExport() { return WriteWaveHeader(g_Globals.GetSampleRate()); }

#pragma once
#include <cstdint>
#include <cstdio>

#include <vorbis/vorbisfile.h>

#include "platform/riff/riff_file.h"
#include "sound/waveform_data.h"

// Decodes the sample range of one recording from its Ogg Vorbis speech file into 16-bit stereo PCM, in
// 8192-byte reads. Serves the speech slot (chunk interface), the native waveform (MakeWaveform) and the
// list wave export.
class CSpeechDecoder {
public:
    static constexpr int kDecodeBufferBytes = 8192;
    static constexpr int kMaxErrorsInARow = 8;  // a damaged stream ends decoding instead of looping forever

    CSpeechDecoder() = default;
    ~CSpeechDecoder();
    CSpeechDecoder(const CSpeechDecoder&) = delete;
    CSpeechDecoder& operator=(const CSpeechDecoder&) = delete;

    FILE* OpenSpeechFile(int soundIndex);  // ogg/<stem>.ogg of a sound row, or none

    // Chunk interface. Open takes the file over in every case: it is closed by Close, or at once when the
    // stream cannot be used (no Vorbis stream, not 2 channels at the program's rate, start beyond its end).
    bool Open(FILE* speechFile, int64_t bytesWanted, int64_t streamPosition, int64_t startSample);
    bool DecodeChunk();  // true when this was the last chunk
    bool GetChunk(const uint8_t** data, int32_t* length) const;
    void Close();

    void SetWaveform(CWaveformData* waveform);
    bool AddMagnitudes(const int16_t* values, int32_t count);
    void TrimWaveform();
    bool MakeWaveform(CWaveformData* waveform, int soundIndex);
    // MakeWaveform a few reads at a time, for decoding over several frames: BeginWaveform binds the
    // waveform (count 0) and opens the range, false when it cannot be decoded; StepWaveform makes at most
    // `reads` reads of 8192 bytes and returns true once the range is done, trimmed and its file closed.
    // The reads are the very ones MakeWaveform makes, so the magnitudes come out the same.
    bool BeginWaveform(CWaveformData* waveform, int soundIndex);
    bool StepWaveform(int reads);
    bool IsDecodingRange() const { return m_rangeOpen; }

    // List export: BeginExport, then (ExportItem, WriteSilence) pairs, then EndExport. The file is written
    // beside its final name and renamed there by EndExport; every failure on the way makes EndExport false.
    bool BeginExport(const char16_t* path);
    bool BeginExportUtf8(const char* path);
    bool ExportItem(int soundIndex);
    bool WriteSilence(int blocks);
    bool EndExport();
    void AbortExport() { m_output.Discard(); }  // leaves no file behind
    // The export's steps: OpenOutput creates the file with 44 zero bytes where the header goes;
    // WriteWaveHeader writes the header for the file's length at that rate and completes the file.
    bool OpenOutput(const char* path);
    bool WriteWaveHeader(int sampleRate);
    // Closes the speech stream and leaves out an unfinished export: no file is held afterwards.
    void ClearFiles();
    bool IsExporting() const { return m_output.IsOpen(); }

    // Helpers for checking the speech files by hand. The log and the test file live in the current folder.
    static bool AppendDecodeLog(const char* text);
    static bool DeleteDecodeLog();
    static int64_t MillisecondsToBytes(int64_t milliseconds);  // of 44,100 Hz 16-bit stereo
    // The compressed-stream byte position at a sound's start sample; false when the file cannot be sought.
    bool FindStreamPosition(int soundIndex, int64_t* position);
    // One sound's range as test1.wav, a whole wave file at the program's sample rate.
    bool DecodeToTestFile(int soundIndex);

private:
    // Decodes a sound's whole range; `sink` gets every used piece. False when nothing could be decoded.
    template <typename Sink>
    bool DecodeRange(int soundIndex, Sink&& sink);
    // The same in steps: BeginRange opens the range; ReadRange makes at most `reads` reads, hands the used
    // bytes to `sink` and returns true once the range is complete (or the stream ended), closing it.
    bool BeginRange(int soundIndex);
    template <typename Sink>
    bool ReadRange(Sink&& sink, int reads);
    void AddMagnitudeBytes(const uint8_t* bytes, size_t n);
    bool OpenStream(FILE* file);
    bool WriteOutput(const uint8_t* bytes, size_t length);

    int64_t m_bytesWanted = 0;
    int64_t m_bytesSoFar = 0;
    int32_t m_chunkLength = 0;
    CWaveformData* m_waveform = nullptr;
    riff::Writer m_output;
    bool m_streamOpen = false;
    bool m_rangeOpen = false;     // a range between BeginRange and its last read
    int m_rangeErrorsInARow = 0;
    bool m_rangeSinkOk = true;    // every piece of the range was taken by its sink
    uint8_t m_decodeBuffer[kDecodeBufferBytes] = {};
    OggVorbis_File m_stream{};
};

// The decoder shared by the list export and the pronunciation screen's waveform.
extern CSpeechDecoder g_SpeechDecoder;

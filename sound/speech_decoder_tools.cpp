// The decoder's helpers outside the program's own paths: the decode log, the stream position of a sound's
// start, a time as a byte count, and one sound decoded into a test wave file.
#include <cstdio>

#include "sound/speech_decoder.h"
#include "sound/sound_table.h"

namespace {

// In the installation folder, as every file of the program: never at the root of the file system.
constexpr char kDecodeLog[] = "decode2.log";
constexpr char kTestFile[] = "test1.wav";

}  // namespace

bool CSpeechDecoder::AppendDecodeLog(const char* text) {
    FILE* log = std::fopen(kDecodeLog, "a");
    if (!log) return false;
    const bool written = std::fputs(text ? text : "", log) >= 0;
    return std::fclose(log) == 0 && written;
}

bool CSpeechDecoder::DeleteDecodeLog() { return std::remove(kDecodeLog) == 0; }

int64_t CSpeechDecoder::MillisecondsToBytes(int64_t milliseconds) { return milliseconds * 44100 * 4 / 1000; }

bool CSpeechDecoder::FindStreamPosition(int soundIndex, int64_t* position) {
    const SoundEntry* row = FindSoundRow(soundIndex);
    FILE* file = row ? OpenSpeechFile(soundIndex) : nullptr;
    if (!file) return false;
    OggVorbis_File stream{};
    if (ov_open(file, &stream, nullptr, 0) < 0) {
        std::fclose(file);
        return false;
    }
    bool found = false;
    if (ov_seekable(&stream) != 0 && ov_pcm_seek(&stream, row->nStartSample) == 0) {
        const ogg_int64_t at = ov_raw_tell(&stream);
        if (at >= 0) {
            if (position) *position = at;
            found = true;
        }
    }
    ov_clear(&stream);  // closes the file too
    return found;
}

bool CSpeechDecoder::DecodeToTestFile(int soundIndex) {
    if (!BeginExportUtf8(kTestFile)) return false;
    if (!ExportItem(soundIndex)) {
        AbortExport();
        return false;
    }
    return EndExport();
}

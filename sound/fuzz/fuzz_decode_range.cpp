// Any bytes as a speech file, with the first 24 bytes as the row's start, end and stream position:
// decoded through the speech slot, into a waveform and into an export.
#include <cstdint>
#include <cstring>

#include "data/globals.h"
#include "sound/audio_manager.h"
#include "sound/fuzz/headless_sound.h"
#include "sound/speech_decoder.h"
#include "sound/tests/ogg_fixture.h"
#include "tests/support/file_bytes.h"

namespace {
CAudioManager* g_audio;
CWaveformData g_waveform;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_audio = StartHeadlessSound();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 24) return 0;
    int64_t values[3];
    std::memcpy(values, data, sizeof(values));
    // Keep ranges to a few seconds so each run stays quick; the values themselves stay hostile.
    const int64_t start = values[0] % 200000, length = values[1] % 100000;
    testing_support::WriteBytes("ogg/f.ogg", data + 24, size - 24);
    std::memset(&g_LessonData, 0, sizeof(g_LessonData));
    sound_fixture::SetRow(0, "f", start, start + length, values[2]);
    g_LessonData.nSoundCount = 1;
    g_audio->LoadSegment(6, std::fopen("ogg/f.ogg", "rb"), values[2], start, start + length, 0.0f, 1.0f);
    for (int i = 0; i < 64; ++i) g_audio->FrameMove(0.0f);  // the rest of the segment, part by part
    g_SpeechDecoder.MakeWaveform(&g_waveform, 0);
    if (g_SpeechDecoder.BeginExportUtf8("out.wav")) {
        g_SpeechDecoder.ExportItem(0);
        g_SpeechDecoder.EndExport();
    }
    return 0;
}

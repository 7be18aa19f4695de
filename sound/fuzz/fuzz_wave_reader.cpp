// Any bytes as a wave file: opened, read to its end, and loaded into a sound slot.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "data/globals.h"
#include "sound/audio_manager.h"
#include "sound/fuzz/headless_sound.h"
#include "sound/riff_wave_file.h"
#include "sound/sound_status.h"
#include "tests/support/file_bytes.h"

namespace {
CAudioManager* g_audio;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_audio = StartHeadlessSound();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testing_support::WriteBytes("common/waves/f.wav", data, size);
    CRiffWaveFile file;
    if (file.Open("common/waves/f.wav", nullptr, CRiffWaveFile::kRead) == kSoundOk) {
        std::vector<uint8_t> buffer(4096);
        uint32_t read = 0;
        uint64_t total = 0;
        while (file.Read(buffer.data(), static_cast<uint32_t>(buffer.size()), &read) == kSoundOk && read > 0) {
            total += read;
            if (total > file.GetSize()) __builtin_trap();  // never more than the data chunk holds
        }
    }
    if (g_audio->LoadWave(0, "f.wav")) {
        g_audio->PlaySound(0);
        int16_t out[2 * 256];
        g_audio->GetSoundManager()->GetDevice()->Render(out, 256);
    }
    return 0;
}

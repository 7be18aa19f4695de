// The steps that set up voice capture, and the scan of the capture shapes the device takes.
#include <algorithm>

#include "data/globals.h"
#include "sound/sound_manager.h"

// The index divided by 4 picks the rate, the remainder the shape: mono 8-bit, mono 16-bit, stereo
// 8-bit, stereo 16-bit. Index 6 gives 11025 Hz, stereo, 8-bit; an index out of range is clamped to
// the nearest end.
WaveFormat CSoundManager::FormatFromIndex(int index) {
    static constexpr int kRates[4] = {8000, 11025, 22050, 44100};
    const int i = std::clamp(index, 0, kCaptureFormatCount - 1);
    const int shape = i % 4;
    return WaveFormat::Pcm(shape >= 2 ? 2 : 1, kRates[i / 4], shape % 2 == 1 ? 16 : 8);
}

bool CSoundManager::TestCaptureFormat(int channels, int sampleRate, int bits) {
    m_captureFormat = WaveFormat::Pcm(channels, sampleRate, bits);
    return audio::CaptureDevice::CanCapture(channels, sampleRate, bits, IsHeadless());
}

bool CSoundManager::CreateCaptureBuffer() {
    const uint32_t align = m_captureFormat.blockAlign;
    // A zero frame size would divide by zero in the rounding below.
    if (align == 0) return false;
    // A notification block of an eighth of a second, at least 1024 bytes, in whole sample frames.
    uint32_t block = std::max<uint32_t>(m_captureFormat.bytesPerSecond / 8, 1024);
    // At 22050 Hz, 16-bit stereo, 88200 / 8 = 11025 bytes, cut to 11024 for 4-byte frames.
    block -= block % align;
    m_capture = IsHeadless() ? audio::CaptureDevice::OpenHeadless(block, kCaptureBlocks)
                             : audio::CaptureDevice::Open(block, kCaptureBlocks);
    if (!m_capture) {
        CGlobals::Log("CSoundManager::CreateCaptureBuffer() - didn't CreateCaptureBuffer\n");
        return false;
    }
    m_nBlockSize = block;
    m_nCaptureBufferBytes = block * kCaptureBlocks;
    return true;
}

bool CSoundManager::InitNotifications() {
    // Borrowed from m_capture, which keeps ownership, so the capture buffer has to be created
    // first.
    m_pDSNotify = m_capture.get();
    if (!m_pDSNotify) {
        CGlobals::Log("CSoundManager::InitNotifications() - failed to create m_pDSNotify.\n");
        return false;
    }
    // Each position is the last byte of its block: 1023, 2047 and so on for 1024-byte blocks.
    for (int i = 0; i < kCaptureBlocks; ++i) m_nNotifyPositions[i] = static_cast<uint32_t>(i) * m_nBlockSize + m_nBlockSize - 1;
    if (!m_pDSNotify->SetNotificationPositions(m_nNotifyPositions, kCaptureBlocks)) {
        CGlobals::Log("CSoundManager::InitNotifications() - failed to set notification positions.\n");
        m_pDSNotify = nullptr;
        return false;
    }
    return true;
}

void CSoundManager::ScanCaptureFormats() {
    // TestCaptureFormat leaves the tested format in m_captureFormat whatever the answer, so the
    // one in use is kept here and put back after the loop.
    const WaveFormat inUse = m_captureFormat;
    for (int i = 0; i < kCaptureFormatCount; ++i) {
        const WaveFormat f = FormatFromIndex(i);
        m_bCaptureFormats[i] = TestCaptureFormat(f.channels, static_cast<int>(f.samplesPerSecond), f.bitsPerSample);
    }
    m_captureFormat = inUse;
}

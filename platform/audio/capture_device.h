#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace audio {

// The default capture device at 22050 Hz, 2 channels, signed 16-bit, feeding a ring of `blocks` blocks of
// `blockBytes` each. The program polls it once per frame and takes whole blocks only. The ring is written
// by the device's thread and read by the program's thread without a lock; when the program does not poll
// for the ring's length, newer sound is dropped (and counted) rather than overwriting unread sound.
// SDL's device is open only from Start to Stop: an open capture device keeps a thread waking for every
// period, and the microphone in use, although nothing records.
class CaptureDevice {
public:
    // None without a device (one is opened and closed again to find out).
    static std::unique_ptr<CaptureDevice> Open(uint32_t blockBytes, int blocks);
    static std::unique_ptr<CaptureDevice> OpenHeadless(uint32_t blockBytes, int blocks);
    // Whether the default capture device takes sound in this PCM shape (1 or 2 channels of 8 or 16 bits):
    // a device is opened in it and closed again at once. A headless device takes every such shape.
    static bool CanCapture(int channels, int sampleRate, int bits, bool headless);
    ~CaptureDevice();
    CaptureDevice(const CaptureDevice&) = delete;
    CaptureDevice& operator=(const CaptureDevice&) = delete;

    // Start empties the ring first, so a new take never begins with the end of the last one; the take
    // then begins at the ring's start, so whole blocks end at the block offsets. False, nothing running,
    // when the device cannot be opened any more.
    bool Start();
    void Stop();
    bool IsRunning() const { return m_running.load(); }
    bool IsDeviceOpen() const { return m_device != 0; }
    uint32_t BlockBytes() const { return m_blockBytes; }
    uint32_t RingBytes() const { return static_cast<uint32_t>(m_ring.size()); }

    uint32_t CompleteBlocks() const;
    // Copies up to `maxBlocks` whole blocks into `out`; returns the bytes copied.
    uint32_t ReadBlocks(uint8_t* out, uint32_t maxBlocks);
    uint64_t DroppedBytes() const { return m_dropped.load(); }

    // Offsets in the ring whose passing by the device raises the one notification, which TakeNotification
    // answers and clears. Offsets must lie inside the ring in rising order; false (and none kept) else.
    bool SetNotificationPositions(const uint32_t* offsets, int count);
    bool TakeNotification() { return m_notified.exchange(false); }

    // Device side: appends captured bytes (the SDL callback, or a test feeding a headless device).
    void Feed(const uint8_t* data, uint32_t size);

private:
    CaptureDevice(uint32_t blockBytes, int blocks);
    static void Callback(void* self, uint8_t* stream, int length);

    bool m_sdl = false;     // an SDL device rather than a headless one
    uint32_t m_device = 0;  // SDL device id while it is open
    uint32_t m_blockBytes;
    std::vector<uint8_t> m_ring;
    std::atomic<uint64_t> m_written{0};  // total bytes ever written (device side)
    std::atomic<uint64_t> m_read{0};     // total bytes ever read (program side)
    std::atomic<uint64_t> m_dropped{0};
    std::atomic<bool> m_running{false};
    std::vector<uint32_t> m_notifyAt;  // set while the device is stopped, read by the device side
    std::atomic<bool> m_notified{false};
};

}  // namespace audio

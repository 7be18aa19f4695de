/*
 * Records sound into a byte ring that SDL's audio thread fills and a reader empties in whole
 * blocks. Start clears the ring and opens the device, Callback passes each period to Feed, and
 * ReadBlocks copies finished blocks out. The two sides share running byte counts: Feed advances
 * m_written and ReadBlocks advances m_read. Their difference is what waits to be read, and a count
 * modulo the ring size is a place in the ring. A headless device opens no SDL device, so its data
 * comes from direct calls to Feed.
 */
#include "platform/audio/capture_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/audio_device.h"

namespace audio {

namespace {
constexpr int kCapturePeriodFrames = 1024;
}  // namespace

CaptureDevice::CaptureDevice(uint32_t blockBytes, int blocks)
    : m_blockBytes(blockBytes), m_ring(static_cast<size_t>(blockBytes) * static_cast<size_t>(blocks)) {}

std::unique_ptr<CaptureDevice> CaptureDevice::OpenHeadless(uint32_t blockBytes, int blocks) {
    if (blockBytes == 0 || blocks <= 0) return nullptr;
    return std::unique_ptr<CaptureDevice>(new CaptureDevice(blockBytes, blocks));
}

std::unique_ptr<CaptureDevice> CaptureDevice::Open(uint32_t blockBytes, int blocks) {
    std::unique_ptr<CaptureDevice> device = OpenHeadless(blockBytes, blocks);
    if (!device) return nullptr;
    // A trial open, closed again at once, so that a missing device is reported here; Start opens
    // the one that records.
    const uint32_t probe = OpenSdlDevice(true, kCapturePeriodFrames, &CaptureDevice::Callback, device.get());
    if (probe == 0) return nullptr;
    CloseSdlDevice(probe);
    device->m_sdl = true;
    return device;
}

CaptureDevice::~CaptureDevice() {
    CloseSdlDevice(m_device);
}

bool CaptureDevice::Start() {
    // Closing waits for the device's thread, so nothing is fed while the ring is emptied.
    CloseSdlDevice(m_device);
    m_device = 0;
    m_running = false;
    m_written.store(0);
    m_read.store(0);
    m_notified = false;
    if (m_sdl) {
        m_device = OpenSdlDevice(true, kCapturePeriodFrames, &CaptureDevice::Callback, this);
        if (m_device == 0) return false;
    }
    // Set before the device is unpaused, since Feed discards whatever arrives while this is false.
    m_running = true;
    if (m_device != 0) SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void CaptureDevice::Stop() {
    m_running = false;
    CloseSdlDevice(m_device);
    m_device = 0;
}

uint32_t CaptureDevice::CompleteBlocks() const {
    // Rounds down: with blocks of 1000 bytes and 2500 waiting the result is 2, and the other 500
    // stay until their block fills.
    return static_cast<uint32_t>((m_written.load() - m_read.load()) / m_blockBytes);
}

uint32_t CaptureDevice::ReadBlocks(uint8_t* out, uint32_t maxBlocks) {
    const uint32_t blocks = std::min(CompleteBlocks(), maxBlocks);
    const uint64_t start = m_read.load();
    const size_t ring = m_ring.size();
    uint64_t bytes = static_cast<uint64_t>(blocks) * m_blockBytes;
    for (uint64_t done = 0; done < bytes;) {
        const size_t at = static_cast<size_t>((start + done) % ring);
        const size_t n = static_cast<size_t>(std::min<uint64_t>(bytes - done, ring - at));
        std::memcpy(out + done, m_ring.data() + at, n);
        done += n;
    }
    // Moved only after the copy, because Feed may overwrite the space as soon as it counts as
    // read.
    m_read.store(start + bytes);
    return static_cast<uint32_t>(bytes);
}

void CaptureDevice::Feed(const uint8_t* data, uint32_t size) {
    if (!m_running.load()) return;
    const size_t ring = m_ring.size();
    uint64_t written = m_written.load();
    // Unread bytes are never overwritten: when the ring is full, the end of the new data is
    // dropped and counted.
    const uint64_t space = ring - (written - m_read.load());
    const uint32_t take = static_cast<uint32_t>(std::min<uint64_t>(size, space));
    m_dropped += size - take;
    for (uint32_t done = 0; done < take;) {
        const size_t at = static_cast<size_t>((written + done) % ring);
        const size_t n = std::min<size_t>(take - done, ring - at);
        std::memcpy(m_ring.data() + at, data + done, n);
        done += static_cast<uint32_t>(n);
    }
    m_written.store(written + take);
    // A notification offset passed by this write raises the notification.
    for (uint32_t at : m_notifyAt) {
        const uint64_t first = written % ring;
        // Bytes from the write's start forward to the offset, across the wrap: in a ring of 4096,
        // a write of 200 at 4000 reaches offset 50, as the distance is 146.
        const uint64_t distance = (at + ring - first) % ring;
        if (take > 0 && distance < take) m_notified = true;
    }
}

bool CaptureDevice::SetNotificationPositions(const uint32_t* offsets, int count) {
    m_notifyAt.clear();
    if (!offsets || count <= 0) return false;
    for (int i = 0; i < count; ++i) {
        // Offsets must lie inside the ring and strictly ascend; one bad offset clears the whole
        // list.
        if (offsets[i] >= m_ring.size() || (i > 0 && offsets[i] <= offsets[i - 1])) {
            m_notifyAt.clear();
            return false;
        }
        m_notifyAt.push_back(offsets[i]);
    }
    return true;
}

namespace {
void DiscardCapture(void*, uint8_t*, int) {}
}  // namespace

bool CaptureDevice::CanCapture(int channels, int sampleRate, int bits, bool headless) {
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || sampleRate <= 0) return false;
    if (headless) return true;
    const SdlFormat format{sampleRate, channels, bits};
    const uint32_t device = OpenSdlDevice(true, kCapturePeriodFrames, &DiscardCapture, nullptr, nullptr, &format);
    CloseSdlDevice(device);
    return device != 0;
}

void CaptureDevice::Callback(void* self, uint8_t* stream, int length) {
    static_cast<CaptureDevice*>(self)->Feed(stream, static_cast<uint32_t>(length));
}

}  // namespace audio

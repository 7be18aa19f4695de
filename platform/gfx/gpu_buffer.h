#pragma once
// Vertex and index buffers. The bytes live in memory, Lock hands them out, and GL is given what the
// draws read. A static buffer uploads each lock's range at Unlock (a discarding lock gives it fresh
// storage holding the whole memory copy). A dynamic buffer's GL storage is a ring several times its
// size: a discarding lock only moves the buffer to unused space further along the ring, and each draw
// uploads the bytes it reads that the buffer's current place does not hold yet. Nothing is ever
// written where an earlier draw may still read, so no write waits for the driver, and a draw of a few
// vertices from a large buffer copies those few. A full ring is given fresh storage and starts again;
// the ring is sized by what draws read, not by the buffer, and grows when they read more.
#include <cstdint>
#include <vector>

#include "platform/gfx/device_link.h"
#include "platform/gfx/gfx_types.h"
#include "platform/gfx/zeroed_bytes.h"

namespace gfx {

class GpuBuffer {
public:
    virtual ~GpuBuffer();
    GpuBuffer(const GpuBuffer&) = delete;
    GpuBuffer& operator=(const GpuBuffer&) = delete;

    uint32_t SizeInBytes() const { return size_; }
    uint32_t Usage() const { return usage_; }
    Pool GetPool() const { return pool_; }

    // offset and size 0 lock the whole buffer. False when already locked or out of range.
    bool Lock(uint32_t offset, uint32_t size, void** data, uint32_t lockFlags = 0);
    bool Unlock();

    uint32_t GlName() const { return name_; }
    // The GL storage a dynamic buffer's ring has now: 0 until a draw reads the buffer, then room for
    // several fills of what draws read, up to a limit set by the buffer's size.
    uint32_t RingSizeInBytes() const { return ringBytes_; }
    // The bytes as the last locks left them, which is what every draw reads; null once the memory copy
    // was let go.
    const uint8_t* Contents() const { return copyReleased_ ? nullptr : bytes_.data(); }

protected:
    GpuBuffer(DeviceLinkPtr link, uint32_t bytes, uint32_t usage, Pool pool);
    // A static buffer whose owner keeps the bytes itself lets its memory copy go, so GL holds them once
    // in this process and not twice: later locks read the locked range back from GL (a discarding one
    // reads nothing) and let it go at Unlock. False for a dynamic or locked buffer, or without a device.
    bool ReleaseMemoryCopy();

private:
    friend class Device;
    // Makes GL hold the bytes [begin, end) of the buffer and gives the offset in the GL storage of the
    // buffer's byte 0, a multiple of `align` (the draw's stride) when the buffer is given a new place;
    // *uploaded is raised by the bytes this copied. False for a range past the end.
    bool PrepareRead(uint32_t begin, uint32_t end, uint32_t align, uint32_t* glOffset, uint64_t* uploaded);
    bool Ringed() const { return dynamic_; }
    // Gives [begin, end) a place in unused ring space and uploads it there.
    void MoveAndUpload(uint32_t begin, uint32_t end, uint32_t align, uint64_t* uploaded);

    DeviceLinkPtr link_;
    uint32_t usage_;
    Pool pool_;
    uint32_t name_ = 0;
    uint32_t size_;
    ZeroedBytes bytes_;  // the memory copy; once released, only the locked range while locked
    bool copyReleased_ = false;
    bool locked_ = false;
    uint32_t lockOffset_ = 0, lockSize_ = 0, lockFlags_ = 0;
    // Dynamic buffers: the ring's size (0 until the first draw), the end of its used part, where the
    // buffer's byte 0 now lies in it and which of the buffer's bytes GL holds there (none when
    // heldBegin_ == heldEnd_).
    bool dynamic_ = false;
    uint32_t ringBytes_ = 0, ringHead_ = 0, base_ = 0;
    uint32_t heldBegin_ = 0, heldEnd_ = 0;
};

class VertexBuffer : public GpuBuffer {
public:
    uint32_t VertexFormat() const { return format_; }
    // Index buffers keep theirs: the draws check their indexes against the vertices.
    using GpuBuffer::ReleaseMemoryCopy;

private:
    friend class Device;
    VertexBuffer(DeviceLinkPtr link, uint32_t bytes, uint32_t usage, uint32_t format, Pool pool);
    uint32_t format_;
};

class IndexBuffer : public GpuBuffer {
public:
    IndexFormat GetIndexFormat() const { return format_; }

private:
    friend class Device;
    IndexBuffer(DeviceLinkPtr link, uint32_t bytes, uint32_t usage, IndexFormat format, Pool pool);
    IndexFormat format_;
};

}  // namespace gfx

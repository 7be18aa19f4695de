#pragma once
// Vertex and index buffers. The bytes live in memory, Lock hands them out and Unlock uploads the locked
// range; a lock with lock::Discard gives the buffer fresh GL storage holding the whole memory copy, so the
// driver never waits for a draw still reading the old contents.
#include <cstdint>
#include <vector>

#include "platform/gfx/device_link.h"
#include "platform/gfx/gfx_types.h"

namespace gfx {

class GpuBuffer {
public:
    virtual ~GpuBuffer();
    GpuBuffer(const GpuBuffer&) = delete;
    GpuBuffer& operator=(const GpuBuffer&) = delete;

    uint32_t SizeInBytes() const { return uint32_t(bytes_.size()); }
    uint32_t Usage() const { return usage_; }
    Pool GetPool() const { return pool_; }

    // offset and size 0 lock the whole buffer. False when already locked or out of range.
    bool Lock(uint32_t offset, uint32_t size, void** data, uint32_t lockFlags = 0);
    bool Unlock();

    uint32_t GlName() const { return name_; }
    // The bytes as the last locks left them, which is what GL holds.
    const uint8_t* Contents() const { return bytes_.data(); }

protected:
    GpuBuffer(DeviceLinkPtr link, uint32_t bytes, uint32_t usage, Pool pool);

private:
    DeviceLinkPtr link_;
    uint32_t usage_;
    Pool pool_;
    uint32_t name_ = 0;
    std::vector<uint8_t> bytes_;
    bool locked_ = false;
    uint32_t lockOffset_ = 0, lockSize_ = 0, lockFlags_ = 0;
};

class VertexBuffer : public GpuBuffer {
public:
    uint32_t VertexFormat() const { return format_; }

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

#include "platform/gfx/gpu_buffer.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/device.h"
#include "platform/gfx/gl_api.h"

namespace gfx {

namespace {

// Ring sizes are kept to this boundary.
constexpr uint32_t kRingAlign = 16;
// How many fills of the whole buffer the ring holds, and the ring's size limit past which it holds one.
constexpr uint64_t kRingFills = 8;
constexpr uint64_t kRingLimit = 4u * 1024u * 1024u;
// The least ring a buffer is first given (or its limit when smaller): a small buffer gets its whole ring
// at once, so draws that read more of it each time move nothing; only large ones are sized by need.
constexpr uint64_t kRingStart = 256u * 1024u;

uint64_t AlignUp(uint64_t n, uint64_t to = kRingAlign) { return (n + to - 1) / to * to; }

// The largest ring a buffer of this size is given.
uint32_t RingLimit(uint32_t bytes) {
    const uint64_t ring = AlignUp(bytes) * kRingFills;
    if (ring <= kRingLimit) return uint32_t(ring);
    return uint32_t(std::clamp<uint64_t>(AlignUp(bytes), kRingLimit, 0xFFFFFFFFu));
}

// The ring a buffer is given when `end` bytes from its start must fit and the ring it has cannot take
// them: room for that many fills of what draws read, up to the limit; a ring never shrinks.
uint32_t RingFor(uint32_t bufferBytes, uint32_t ringBytes, uint64_t end) {
    const uint64_t wanted = std::min<uint64_t>(RingLimit(bufferBytes), std::max(AlignUp(end) * kRingFills, kRingStart));
    return uint32_t(std::max<uint64_t>(ringBytes, wanted));
}

// Copies into bytes of the bound copy-target buffer that no draw reads (the ring never writes where one
// may): unsynchronised, so the driver neither waits nor flushes its queued work for the write.
void WriteUnread(uint64_t offset, uint64_t size, const uint8_t* data) {
    void* target = glMapBufferRange(GL_COPY_WRITE_BUFFER, GLintptr(offset), GLsizeiptr(size),
                                    GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    if (!target) {
        glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(offset), GLsizeiptr(size), data);
        return;
    }
    std::memcpy(target, data, size);
    glUnmapBuffer(GL_COPY_WRITE_BUFFER);
}

}  // namespace

GpuBuffer::GpuBuffer(DeviceLinkPtr link, uint32_t bytes, uint32_t usage, Pool pool)
    : link_(std::move(link)), usage_(usage), pool_(pool), size_(bytes), bytes_(bytes) {
    glGenBuffers(1, &name_);
    // Index buffers bind to the vertex array object; upload through the copy target so no VAO changes.
    glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
    if (usage & usage::Dynamic) {
        // Nothing is uploaded, and no ring is given, until a draw reads it: a large buffer of which only
        // a few bytes are drawn (or none) costs GL only a ring for those.
        dynamic_ = true;
    } else {
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(bytes), bytes_.data(), GL_STATIC_DRAW);
    }
    if (pool_ == Pool::Default) ++link_->defaultPoolObjects;
}

GpuBuffer::~GpuBuffer() {
    if (pool_ == Pool::Default) --link_->defaultPoolObjects;
    if (link_->device) {
        link_->device->ForgetBuffer(this);
        glDeleteBuffers(1, &name_);
    }
}

bool GpuBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t lockFlags) {
    if (locked_ || !data) return false;
    if (offset == 0 && size == 0) size = size_;
    if (offset > size_ || size > size_ - offset) return false;
    // No memory copy could be had (the buffer's, or the locked range's once the copy was let go).
    if (!copyReleased_ && bytes_.size() != size_) return false;
    locked_ = true;
    lockOffset_ = offset;
    lockSize_ = size;
    lockFlags_ = lockFlags;
    if (copyReleased_) {
        bytes_.Assign(size);
        if (bytes_.size() != size) {
            locked_ = false;
            return false;
        }
        if (link_->device && !(lockFlags & lock::Discard) && size > 0) {
            glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
            glGetBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(offset), GLsizeiptr(size), bytes_.data());
        }
        *data = bytes_.data();
        return true;
    }
    *data = bytes_.data() + offset;
    return true;
}

bool GpuBuffer::ReleaseMemoryCopy() {
    if (Ringed() || locked_ || !link_->device) return false;
    copyReleased_ = true;
    bytes_.Release();
    return true;
}

bool GpuBuffer::Unlock() {
    if (!locked_) return false;
    locked_ = false;
    if (copyReleased_) {
        if (link_->device && !(lockFlags_ & lock::ReadOnly) && lockSize_ > 0) {
            glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
            glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(lockOffset_), GLsizeiptr(lockSize_), bytes_.data());
        }
        bytes_.Release();
        return true;
    }
    if (!link_->device || (lockFlags_ & lock::ReadOnly) || lockSize_ == 0) return true;
    if (Ringed()) {
        // A lock that rewrites held bytes (any discarding lock does) leaves the held ones where earlier
        // draws read them: the next draw takes what it reads to a new place. A lock that misses the held
        // bytes changes none of them.
        const uint32_t begin = lockOffset_, end = lockOffset_ + lockSize_;
        if ((lockFlags_ & lock::Discard) || (begin < heldEnd_ && end > heldBegin_)) heldBegin_ = heldEnd_ = 0;
        return true;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
    if (lockFlags_ & lock::Discard) {
        // Fresh storage, filled in the same call with everything the memory copy holds: storage given
        // without data would leave the bytes outside the locked range undefined in GL while the copy
        // (and the draw checks that read it) still has them.
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(bytes_.size()), bytes_.data(), GL_STATIC_DRAW);
        return true;
    }
    glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(lockOffset_), GLsizeiptr(lockSize_), bytes_.data() + lockOffset_);
    return true;
}

void GpuBuffer::MoveAndUpload(uint32_t begin, uint32_t end, uint32_t align, uint64_t* uploaded) {
    // The buffer's byte `begin` goes to the first free byte at or past the ring's head that puts byte 0 on
    // the alignment.
    uint64_t base = ringHead_ > begin ? AlignUp(uint64_t(ringHead_) - begin, align) : 0;
    glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
    if (base + end > ringBytes_) {
        // Full, or too small for what draws now read: fresh storage, so draws still reading the old one
        // are left alone.
        ringBytes_ = RingFor(size_, ringBytes_, end);
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(ringBytes_), nullptr, GL_STREAM_DRAW);
        base = 0;
    }
    WriteUnread(base + begin, end - begin, bytes_.data() + begin);
    if (uploaded) *uploaded += end - begin;
    base_ = uint32_t(base);
    heldBegin_ = begin;
    heldEnd_ = end;
    ringHead_ = uint32_t(base + end);
}

bool GpuBuffer::PrepareRead(uint32_t begin, uint32_t end, uint32_t align, uint32_t* glOffset, uint64_t* uploaded) {
    // A buffer drawn while locked is drawn with what the lock has written so far; Unlock moves it again.
    if (begin > end || end > size_ || align == 0) return false;
    if (Ringed() && begin < end) {
        const bool held = heldBegin_ < heldEnd_;
        if (!held) {
            MoveAndUpload(begin, end, align, uploaded);
        } else if (begin < heldBegin_ || end > heldEnd_) {
            if (begin >= heldBegin_ && uint64_t(base_) + end <= ringBytes_ && ringHead_ == base_ + heldEnd_) {
                // Growing past the held end into the unused ring behind it: only the new bytes.
                glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
                WriteUnread(uint64_t(base_) + heldEnd_, end - heldEnd_, bytes_.data() + heldEnd_);
                if (uploaded) *uploaded += end - heldEnd_;
                heldEnd_ = end;
                ringHead_ = base_ + end;
            } else {
                MoveAndUpload(std::min(begin, heldBegin_), std::max(end, heldEnd_), align, uploaded);
            }
        }
    }
    *glOffset = Ringed() ? base_ : 0;
    return true;
}

VertexBuffer::VertexBuffer(DeviceLinkPtr link, uint32_t bytes, uint32_t usage, uint32_t format, Pool pool)
    : GpuBuffer(std::move(link), bytes, usage, pool), format_(format) {}

IndexBuffer::IndexBuffer(DeviceLinkPtr link, uint32_t bytes, uint32_t usage, IndexFormat format, Pool pool)
    : GpuBuffer(std::move(link), bytes, usage, pool), format_(format) {}

}  // namespace gfx

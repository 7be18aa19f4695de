#include "platform/gfx/gpu_buffer.h"

#include "platform/gfx/device.h"
#include "platform/gfx/gl_api.h"

namespace gfx {

GpuBuffer::GpuBuffer(DeviceLinkPtr link, uint32_t bytes, uint32_t usage, Pool pool)
    : link_(std::move(link)), usage_(usage), pool_(pool), bytes_(bytes, 0) {
    glGenBuffers(1, &name_);
    // Index buffers bind to the vertex array object; upload through the copy target so no VAO changes.
    glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(bytes), bytes_.data(),
                 (usage & usage::Dynamic) ? GL_STREAM_DRAW : GL_STATIC_DRAW);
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
    if (offset == 0 && size == 0) size = uint32_t(bytes_.size());
    if (offset > bytes_.size() || size > bytes_.size() - offset) return false;
    locked_ = true;
    lockOffset_ = offset;
    lockSize_ = size;
    lockFlags_ = lockFlags;
    *data = bytes_.data() + offset;
    return true;
}

bool GpuBuffer::Unlock() {
    if (!locked_) return false;
    locked_ = false;
    if (!link_->device || (lockFlags_ & lock::ReadOnly) || lockSize_ == 0) return true;
    glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
    const GLenum hint = (usage_ & usage::Dynamic) ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    if (lockFlags_ & lock::Discard) {
        // Fresh storage, filled in the same call with everything the memory copy holds: storage given
        // without data would leave the bytes outside the locked range undefined in GL while the copy
        // (and the draw checks that read it) still has them.
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(bytes_.size()), bytes_.data(), hint);
        return true;
    }
    glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(lockOffset_), GLsizeiptr(lockSize_), bytes_.data() + lockOffset_);
    return true;
}

VertexBuffer::VertexBuffer(DeviceLinkPtr link, uint32_t bytes, uint32_t usage, uint32_t format, Pool pool)
    : GpuBuffer(std::move(link), bytes, usage, pool), format_(format) {}

IndexBuffer::IndexBuffer(DeviceLinkPtr link, uint32_t bytes, uint32_t usage, IndexFormat format, Pool pool)
    : GpuBuffer(std::move(link), bytes, usage, pool), format_(format) {}

}  // namespace gfx

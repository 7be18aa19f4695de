#pragma once
// A block of bytes that starts as zeros without writing them where the allocator has fresh pages for it
// (a large block during start-up, or the top of the heap grown), which the system makes resident only
// where they are written: a vertex buffer sized for the most a screen may draw then costs memory only for
// what is drawn. A block reused from freed memory is cleared by the allocator.
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace gfx {

class ZeroedBytes {
public:
    ZeroedBytes() = default;
    explicit ZeroedBytes(size_t size) { Assign(size); }

    // size zeros in place of what was held; an allocation that fails leaves none.
    void Assign(size_t size) {
        bytes_.reset(size ? static_cast<uint8_t*>(std::calloc(size, 1)) : nullptr);
        size_ = bytes_ ? size : 0;
    }
    void Release() { Assign(0); }

    uint8_t* data() { return bytes_.get(); }
    const uint8_t* data() const { return bytes_.get(); }
    size_t size() const { return size_; }

private:
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t[], Free> bytes_;
    size_t size_ = 0;
};

}  // namespace gfx

#pragma once
// A GL 3.3 core context with no window and no X server (Mesa's surfaceless EGL platform). Tests and
// benchmarks draw through the device on it and read the kept frame back.
#include <memory>
#include <string>

#include "platform/gfx/gl_surface.h"

namespace gfx {

class EglHeadlessSurface : public GlSurface {
public:
    // Null with a reason in *error when no surfaceless GL 3.3 core context can be made.
    static std::unique_ptr<EglHeadlessSurface> Create(int width, int height, std::string* error);
    ~EglHeadlessSurface() override;

    bool MakeCurrent() override;
    void PresentFrame() override;
    Size FramebufferSize() const override { return size_; }
    bool HasWindow() const override { return false; }

    // Stands in for a window whose client area changed size.
    void SetSize(int width, int height) { size_ = {width, height}; }
    int PresentCount() const { return presents_; }

private:
    EglHeadlessSurface() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    Size size_;
    int presents_ = 0;
};

}  // namespace gfx

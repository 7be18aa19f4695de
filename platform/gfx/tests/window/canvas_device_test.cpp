// The device on a real window: a wxGLCanvas in a frame under the X server, the way the scene view
// hosts it. Present must put the kept frame on the window.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/init.h>
#include <wx/wx.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/device.h"

namespace {

// What the scene view does to host the device.
class CanvasSurface : public gfx::GlSurface {
public:
    CanvasSurface(wxGLCanvas* canvas, wxGLContext* context) : canvas_(canvas), context_(context) {}
    bool MakeCurrent() override { return canvas_->SetCurrent(*context_); }
    void PresentFrame() override {
        // Read the window's back buffer after the copy, before the swap makes it undefined.
        const wxSize size = canvas_->GetClientSize() * canvas_->GetContentScaleFactor();
        unsigned char rgba[4] = {};
        glReadPixels(size.x / 2, size.y / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        centre = {rgba[0], rgba[1], rgba[2]};
        canvas_->SwapBuffers();
    }
    gfx::Size FramebufferSize() const override {
        const wxSize size = canvas_->GetClientSize() * canvas_->GetContentScaleFactor();
        return {size.x, size.y};
    }
    bool HasWindow() const override { return true; }

    std::vector<int> centre;

private:
    wxGLCanvas* canvas_;
    wxGLContext* context_;
};

TEST(CanvasDevice, PresentShowsTheFrameOnTheWindow) {
    int argc = 1;
    char name[] = "canvas_device_test";
    char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    ASSERT_TRUE(wxEntryStart(argc, argv));
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "device", wxDefaultPosition, wxSize(200, 150));
        wxGLAttributes pixel;
        pixel.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
        auto* canvas = new wxGLCanvas(frame, pixel);
        frame->Show();
        // A window manager maps the frame later than a bare server, and sizes it once more after mapping.
        const auto onScreen = [&] { return canvas->IsShownOnScreen() && canvas->GetClientSize().x > 0; };
        for (int i = 0; i < 1000 && !onScreen(); ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        ASSERT_TRUE(onScreen());
        // The window manager's own resize (for its borders) would reallocate the buffers under the frame.
        wxSize settled = canvas->GetClientSize();
        for (int still = 0, i = 0; still < 30 && i < 1000; ++i) {
            wxYield();
            wxMilliSleep(10);
            still = canvas->GetClientSize() == settled ? still + 1 : 0;
            settled = canvas->GetClientSize();
        }
        wxGLContextAttrs attributes;
        attributes.PlatformDefaults().CoreProfile().OGLVersion(3, 3).EndList();
        auto context = std::make_unique<wxGLContext>(canvas, nullptr, &attributes);
        ASSERT_TRUE(context->IsOK());
        CanvasSurface surface(canvas, context.get());
        std::string error;
        auto device = gfx::Device::Create(surface, 0, 0, &error);
        ASSERT_TRUE(device) << error;
        EXPECT_EQ(device->BackBufferWidth(), surface.FramebufferSize().width);

        EXPECT_FALSE(device->PresentAgain()) << "nothing is kept before the first frame";
        EXPECT_FALSE(device->HoldsKeptFrame()) << "a window's frames need no frame of the device's own";
        device->Clear(gfx::clear::Target | gfx::clear::ZBuffer, 0xFF20C040, 1.0f, 0);
        device->BeginScene();
        EXPECT_TRUE(device->DrawsIntoWindow()) << "a drawable of the back buffer's size is drawn into directly";
        EXPECT_EQ(device->ReadPixel(10, 10), 0xFF20C040u) << "the frame being drawn reads back";
        device->EndScene();
        ASSERT_TRUE(device->Present());
        ASSERT_EQ(surface.centre.size(), 3u);
        EXPECT_EQ(surface.centre, (std::vector<int>{0x20, 0xC0, 0x40}));
        EXPECT_EQ(device->ReadPixel(10, 10), 0xFF20C040u) << "the frame is kept after presenting";
        EXPECT_FALSE(device->KeptFrameHasDepth()) << "the window's depth served the frame; the copy needs none";
        EXPECT_TRUE(device->HoldsKeptFrame());

        // A paint shows the kept frame again: after the swap the back buffer holds nothing we drew.
        surface.centre.clear();
        ASSERT_TRUE(device->PresentAgain());
        EXPECT_EQ(surface.centre, (std::vector<int>{0x20, 0xC0, 0x40}));
        EXPECT_EQ(device->ReadPixel(10, 10), 0xFF20C040u);

        // Frames not kept are gone with the swap: neither read back nor shown again.
        device->KeepFrames(false);
        device->Clear(gfx::clear::Target, 0xFF102030, 1.0f, 0);
        ASSERT_TRUE(device->Present());
        std::vector<gfx::Color> pixels;
        EXPECT_FALSE(device->ReadFrame(&pixels));
        EXPECT_EQ(device->ReadPixel(10, 10), 0u);
        EXPECT_FALSE(device->PresentAgain());
        EXPECT_FALSE(device->HoldsKeptFrame()) << "the copy's memory went with it";
        device->KeepFrames(true);
        // Kept again, and let go by hand (as after reading it back once).
        device->Clear(gfx::clear::Target, 0xFF605040, 1.0f, 0);
        ASSERT_TRUE(device->Present());
        EXPECT_EQ(device->ReadPixel(10, 10), 0xFF605040u);
        device->LetKeptFrameGo();
        EXPECT_FALSE(device->HoldsKeptFrame());
        EXPECT_FALSE(device->PresentAgain());
        EXPECT_FALSE(device->ReadFrame(&pixels));

        // A back buffer of another size than the drawable is drawn off-screen and scaled onto it.
        ASSERT_TRUE(device->Reset(40, 30));
        EXPECT_FALSE(device->PresentAgain()) << "a reset keeps nothing";
        device->Clear(gfx::clear::Target, 0xFF4080C0, 1.0f, 0);
        EXPECT_FALSE(device->DrawsIntoWindow());
        EXPECT_TRUE(device->KeptFrameHasDepth()) << "a frame drawn off-screen has depth of its own";
        device->LetKeptFrameGo();
        EXPECT_TRUE(device->HoldsKeptFrame()) << "a frame drawn off-screen is the only one";
        ASSERT_TRUE(device->Present());
        EXPECT_EQ(surface.centre, (std::vector<int>{0x40, 0x80, 0xC0}));
        surface.centre.clear();
        ASSERT_TRUE(device->PresentAgain());
        EXPECT_EQ(surface.centre, (std::vector<int>{0x40, 0x80, 0xC0}));

        device.reset();
        context.reset();
        frame->Destroy();
        wxYield();
    }
    wxEntryCleanup();
}

}  // namespace

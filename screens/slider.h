#pragma once
#include <cstdint>

#include "rlib/screen_rect.h"
#include "screens/control_input.h"
#include "screens/screen_types.h"

class ScreenCanvas;

// What a slider starts from: its track, value, pictures, knob width and owner.
struct SliderDesc {
    ScreenRect track;
    float fValue = 0.0f;
    int32_t nTrackPicture = 0;  // 0: a plain box
    int32_t nKnobPicture = 0;
    float fKnobWidth = 0.02f;
    ScreenId nOwner = 0;
};

// A horizontal slider drawn over the scene: a knob dragged along a track, giving a value from 0 to 1.
class CSlider {
public:
    static constexpr int kCaptionCapacity = 20;  // 19 characters and the terminator

    void Init(const SliderDesc& desc);
    // A caption of 20 characters or more is not set at all.
    void SetCaption(const char16_t* text, float xOffset, float yOffset);
    void Enable() { m_bEnabled = 1; }
    void Disable() { m_bEnabled = 0; }
    bool IsEnabled() const { return m_bEnabled != 0; }
    void Render();
    bool Update() { return Update(ReadControlInput()); }
    bool Update(const ControlInput& in);
    bool WasChanged() const { return m_bChanged != 0; }
    float GetValue() const { return m_fValue; }
    void SetValue(float value);
    const char16_t* GetCaption() const { return m_szCaption; }
    float GetKnobLeft() const { return m_fKnobLeft; }
    const ScreenRect& GetTrack() const { return m_rcTrack; }
    void SetCanvas(ScreenCanvas* canvas) { m_pCanvas = canvas; }

protected:
    ScreenCanvas& Canvas() const;
    float TrackWidth() const { return m_rcTrack.right - m_rcTrack.left; }
    void ValueFromKnob();

    float m_fValue = 0.0f;
    ScreenRect m_rcTrack;
    int32_t m_nTrackPicture = 0, m_nKnobPicture = 0;
    float m_fKnobWidth = 0, m_fKnobHeight = 0, m_fKnobTop = 0, m_fKnobLeft = 0;
    ScreenId m_nOwner = 0;
    char16_t m_szCaption[kCaptionCapacity] = {};
    float m_fCaptionX = 0, m_fCaptionY = 0;
    uint8_t m_bDragging = 0;
    uint8_t m_bEnabled = 1;
    uint8_t m_bChanged = 0;
    ScreenCanvas* m_pCanvas = nullptr;
};

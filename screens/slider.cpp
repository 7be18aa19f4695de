/*
 * Keeps a value from 0 to 1 and the place of a knob on a horizontal track in step with each other.
 * SetValue works from the value to the knob; Update moves the knob with the mouse and lets
 * ValueFromKnob read the value back. Init fixes the sizes both directions rely on, so it comes
 * before them, and Render just reads the result.
 */
#include "screens/slider.h"

#include <algorithm>

#include "data/screen_settings.h"
#include "screens/screen_canvas.h"

ScreenCanvas& CSlider::Canvas() const { return m_pCanvas ? *m_pCanvas : DeviceCanvas(); }

void CSlider::Init(const SliderDesc& desc) {
    m_rcTrack = desc.track;
    m_nTrackPicture = desc.nTrackPicture;
    m_nKnobPicture = desc.nKnobPicture;
    // A knob no wider than the track keeps its travel, track width minus knob width, at zero or
    // more.
    m_fKnobWidth = std::clamp(desc.fKnobWidth, 0.0f, TrackWidth());
    const float height = m_rcTrack.bottom - m_rcTrack.top;
    m_fKnobHeight = height * 1.2f;
    // The knob stands out by a tenth of the track height above and below: a track 0.05 high gets a
    // knob 0.06 high that starts 0.005 above it.
    m_fKnobTop = m_rcTrack.top - height / 10.0f;
    m_nOwner = desc.nOwner;
    m_szCaption[0] = 0;
    m_bDragging = 0;
    m_bEnabled = 1;
    m_bChanged = 0;
    // Comes last because the knob position depends on the track and the knob width set above.
    SetValue(desc.fValue);
}

void CSlider::SetCaption(const char16_t* text, float xOffset, float yOffset) {
    int n = 0;
    while (text && text[n] != 0 && n < kCaptionCapacity) ++n;
    // A refused text leaves the earlier caption and its offsets in place. With 19 characters n is
    // 19, and the copy takes 20 units, terminator included.
    if (!text || n >= kCaptionCapacity) return;
    std::copy_n(text, n + 1, m_szCaption);
    m_fCaptionX = xOffset;
    m_fCaptionY = yOffset;
}

void CSlider::SetValue(float value) {
    m_fValue = std::clamp(value, 0.0f, 1.0f);
    // With a track from 0.2 to 0.7 and a knob 0.1 wide, the value 0.5 puts the left edge at 0.2 +
    // 0.5 * 0.4 = 0.4.
    m_fKnobLeft = std::max(m_rcTrack.left, m_rcTrack.left + m_fValue * (TrackWidth() - m_fKnobWidth));
}

void CSlider::ValueFromKnob() {
    const float span = TrackWidth() - m_fKnobWidth;
    // A knob that fills the track has no travel, so the value is 0 and nothing is divided by zero.
    m_fValue = span > 0 ? std::clamp((m_fKnobLeft - m_rcTrack.left) / span, 0.0f, 1.0f) : 0.0f;
}

bool CSlider::Update(const ControlInput& in) {
    if (m_bEnabled == 0) return false;
    m_bChanged = 0;
    const float before = m_fKnobLeft;
    const ScreenRect knob{m_fKnobTop, m_fKnobLeft, m_fKnobTop + m_fKnobHeight, m_fKnobLeft + m_fKnobWidth};
    // The dragging flag keeps hold of the knob when the pointer slips off it with the button down.
    if (in.IsIn(knob) || m_bDragging != 0) {
        if (in.leftHeld) {
            m_bDragging = 1;
            // Moving by dx keeps the point where the knob was grabbed under the pointer.
            m_fKnobLeft = std::clamp(m_fKnobLeft + in.dx, m_rcTrack.left, m_rcTrack.right - m_fKnobWidth);
        } else {
            m_bDragging = 0;
        }
    } else if (in.leftHeld && in.IsIn(m_rcTrack)) {
        // A press on the bare track brings the knob's left edge to the pointer.
        m_fKnobLeft = std::clamp(in.x, m_rcTrack.left, m_rcTrack.right - m_fKnobWidth);
    }
    // Pushing on against an end of the track leaves the position equal, so it does not count as a
    // change.
    if (m_fKnobLeft != before) m_bChanged = 1;
    ValueFromKnob();
    return m_bChanged != 0;
}

void CSlider::Render() {
    ScreenCanvas& canvas = Canvas();
    const bool on = m_bEnabled != 0;
    const float width = TrackWidth(), height = m_rcTrack.bottom - m_rcTrack.top;
    if (m_nTrackPicture != 0)
        canvas.DrawPicture(m_nTrackPicture, m_rcTrack.left, m_rcTrack.top, width, height, on ? 0xFF000000 : 0x30000000);
    else
        canvas.FillBox(m_rcTrack.top, m_rcTrack.left, m_rcTrack.bottom, m_rcTrack.right, 0xFF0000, on ? 144 : 48);
    canvas.DrawPicture(m_nKnobPicture, m_fKnobLeft, m_fKnobTop, m_fKnobWidth, m_fKnobHeight,
                       on ? 0xA0000000 : 0x20000000);
    if (m_szCaption[0] != 0) {
        // The owner picks the colour row; the clamp keeps any id inside the table.
        const int row = std::clamp(m_nOwner, 0, kScreenSettingRows - 1);
        canvas.SetTextColour(g_ScreenSettings.colours[row][on ? kActiveTextColour : kIdleCaptionColour]);
        canvas.DrawText(0, m_rcTrack.left + m_fCaptionX, m_rcTrack.top - m_fKnobHeight / 2.0f - m_fCaptionY,
                        m_szCaption, nullptr);
    }
}

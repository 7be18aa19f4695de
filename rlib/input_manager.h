#pragma once
// Keyboard and mouse as per-frame state: keys held and pressed this frame, auto-repeat in the frame
// timer's running time, the character typed this frame, the cursor in fractions of the scene view, its
// movement and the edge zones. The scene view feeds it events (the On... entry points); Update polls
// them once per frame and ClearEvents ends the frame.
//
// Also the input demo: per-frame records written to and played back from the demo file. Nothing in
// the program starts it.
#include <cstdint>
#include <cstdio>

#include "rlib/input_demo_services.h"
#include "rlib/input_text_services.h"
#include "rlib/screen_rect.h"
#include "rlib/virtual_keys.h"


#pragma pack(push, 1)
struct DemoFrame {
    float timeStep;
    uint8_t leftButtonUp;
    uint8_t shiftState;
    uint8_t leftButtonState;
    uint8_t leftButtonPressed;
    int32_t pointX, pointY;
    float positionX, positionY;
};
#pragma pack(pop)
static_assert(sizeof(DemoFrame) == 24);


class CInputManager {
public:
    bool InitManager();
    void Update();
    void ClearEvents();

    // --- events from the scene view ---
    // One key press or release with its hardware keycode (wxKeyEvent::GetRawKeyFlags on GTK) and the
    // character the toolkit made of it (0 for none): updates the key table and types through the active
    // keyboard layout, which gives characters and dead keys (the toolkit's character only without one).
    void OnKeyEvent(uint32_t hardwareKeycode, bool down, char16_t toolkitChar);
    void OnKeyDown(uint32_t hardwareKeycode);
    void OnKeyUp(uint32_t hardwareKeycode);
    void OnVirtualKey(uint8_t key, bool down);
    void OnMouseButton(uint8_t button, bool down);  // vk::LeftButton or vk::RightButton
    void OnLeftButtonUp();                          // the release event the games take
    void OnCursorMoved(int clientX, int clientY);   // pixels of the view's client area
    void OnCursorLeftView();
    void OnFocusLost();                             // every key and button counts as up
    void OnChar(char16_t character);
    void OnDeadChar(char16_t character);
    // Events taken since start-up: a change tells the frame loop that input waits for the next poll.
    uint32_t GetEventCount() const { return m_nEventCount; }

    // --- what the frame driver and the options set ---
    // Takes the 3D text's table and returns null, or takes nothing and returns the first empty entry's name.
    const char* ConnectTextServices(const InputTextServices& services);
    void DisconnectTextServices();
    void SetCurrentScreen(int screenId) { m_nCurrentScreen = screenId; }
    void SetCursorTracking(bool tracking) { m_bCursorTracking = tracking; }
    // Takes the sound's table for the demo's stop and returns null, or takes nothing and returns the empty
    // entry's name.
    const char* ConnectDemoServices(const InputDemoServices& services);
    void DisconnectDemoServices();
    void RequestDemoStop() { m_bDemoStopRequest = true; }

    // --- per-frame queries ---
    bool HasTypedChar() const { return m_bTypedCharAvailable != 0; }
    char16_t GetTypedChar() const { return m_TypedChar; }
    bool GetMousePos(float* x, float* y) const;
    bool GetMouseDelta(float* dx, float* dy) const;
    bool IsMouseInRect(const ScreenRect& rect) const;
    bool HasMouseMoved() const { return m_bMouseMoved != 0; }
    bool IsDragging() const { return m_bMouseMoved && IsLeftButtonHeld(); }
    bool IsAtLeftEdge() const { return m_bAtLeftEdge != 0; }
    bool IsAtRightEdge() const { return m_bAtRightEdge != 0; }
    bool TakeLeftButtonUp();
    // Whether this frame has the release event, without taking it.
    bool HasLeftButtonUp() const { return m_bLeftButtonUpEvent; }
    bool GetSpareEvent1() const { return m_bSpareEvent1; }
    bool GetSpareEvent2() const { return m_bSpareEvent2; }
    void GetCursorPoint(int* x, int* y) const;
    // The pointer in client pixels when the left button last went down: a click is judged there.
    void GetLeftPressPoint(int* x, int* y) const;
    bool WasShiftReleased() const { return m_bShiftReleased != 0; }
    bool HasAnyInput() const;
    bool WasAnyButtonPressed() const;
    bool TakeDemoEnded();

    bool IsHeld(uint8_t key) const { return (m_KeyState[key] & 0x80) != 0; }
    bool WasPressed(uint8_t key) const { return m_Pressed[key] != 0; }
    bool IsRepeat(uint8_t key);

    bool IsLeftButtonHeld() const { return IsHeld(vk::LeftButton); }
    bool WasLeftButtonPressed() const { return WasPressed(vk::LeftButton); }
    bool IsRightButtonHeld() const { return IsHeld(vk::RightButton); }
    bool WasRightButtonPressed() const { return WasPressed(vk::RightButton); }
    bool IsBackspaceHeld() const { return IsHeld(vk::Backspace); }
    bool WasBackspacePressed() const { return WasPressed(vk::Backspace); }
    bool IsBackspaceRepeat() { return IsRepeat(vk::Backspace); }
    bool IsTabHeld() const { return IsHeld(vk::Tab); }
    bool WasTabPressed() const { return WasPressed(vk::Tab); }
    bool IsReturnHeld() const { return IsHeld(vk::Return); }
    bool WasReturnPressed() const { return WasPressed(vk::Return); }
    bool IsShiftHeld() const { return IsHeld(vk::Shift); }
    bool WasShiftPressed() const { return WasPressed(vk::Shift); }
    bool IsCtrlHeld() const { return IsHeld(vk::Ctrl); }
    bool IsEscapeHeld() const { return IsHeld(vk::Escape); }
    bool WasEscapePressed() const { return WasPressed(vk::Escape); }
    bool IsSpaceHeld() const { return IsHeld(vk::Space); }
    bool WasSpacePressed() const { return WasPressed(vk::Space); }
    bool IsPageUpHeld() const { return IsHeld(vk::PageUp); }
    bool WasPageUpPressed() const { return WasPressed(vk::PageUp); }
    bool IsPageUpRepeat() { return IsRepeat(vk::PageUp); }
    bool IsPageDownHeld() const { return IsHeld(vk::PageDown); }
    bool WasPageDownPressed() const { return WasPressed(vk::PageDown); }
    bool IsPageDownRepeat() { return IsRepeat(vk::PageDown); }
    bool IsEndHeld() const { return IsHeld(vk::End); }
    bool WasEndPressed() const { return WasPressed(vk::End); }
    bool IsHomeHeld() const { return IsHeld(vk::Home); }
    bool WasHomePressed() const { return WasPressed(vk::Home); }
    bool IsLeftHeld() const { return IsHeld(vk::Left); }
    bool WasLeftPressed() const { return WasPressed(vk::Left); }
    bool IsLeftRepeat() { return IsRepeat(vk::Left); }
    bool IsUpHeld() const { return IsHeld(vk::Up); }
    bool WasUpPressed() const { return WasPressed(vk::Up); }
    bool IsRightHeld() const { return IsHeld(vk::Right); }
    bool WasRightPressed() const { return WasPressed(vk::Right); }
    bool IsRightRepeat() { return IsRepeat(vk::Right); }
    bool IsDownHeld() const { return IsHeld(vk::Down); }
    bool WasDownPressed() const { return WasPressed(vk::Down); }
    bool IsInsertHeld() const { return IsHeld(vk::Insert); }
    bool WasInsertPressed() const { return WasPressed(vk::Insert); }
    bool IsDeleteHeld() const { return IsHeld(vk::Delete); }
    bool WasDeletePressed() const { return WasPressed(vk::Delete); }
    bool IsDeleteRepeat() { return IsRepeat(vk::Delete); }
    bool WasF1Pressed() const { return WasPressed(vk::F1); }

    // --- the input demo ---
    void StartDemoRecording();
    void StopDemoRecording();
    void RecordDemoFrame();
    void StartDemoPlayback();
    void StopDemoPlayback();
    void PlayDemoFrame();

private:
    bool TextConnected() const { return m_Text.HasGlyph != nullptr; }
    void ProcessTypedChar();
    void NormaliseCursor();
    bool ShowHeldBackRelease();
    uint32_t RunTimeMs() const;

    uint8_t m_bTypedCharAvailable = 0;
    uint8_t m_bAtLeftEdge = 0, m_bAtRightEdge = 0, m_bMouseMoved = 0, m_bShiftReleased = 0;
    uint8_t m_bDemoRecording = 0;
    int m_ptCursor[2] = {0, 0};
    float m_fCursorPos[2] = {0, 0};
    float m_fCursorDelta[2] = {0, 0};
    float m_fDemoClock = 0;
    FILE* m_pDemoFile = nullptr;
    uint8_t m_Held[256] = {};
    uint8_t m_Pressed[256] = {};
    uint8_t m_KeyState[256] = {};
    uint32_t m_RepeatDue[256] = {};
    char16_t m_TypedChar = 0;
    char16_t m_RawChar = 0;
    uint8_t m_bCharPending = 0, m_bDeadKey = 0;
    uint8_t m_bDemoEnded = 0;
    DemoFrame m_PlaybackFrame{};
    DemoFrame m_RecordFrame{};

    // The live state the events build, which Update copies as one snapshot per frame.
    uint32_t m_nEventCount = 0;
    uint8_t m_LiveKeys[256] = {};
    // Keys and mouse buttons that went down since the last poll: one pressed and released between two
    // polls still counts as down, and pressed, in the next poll. A quick key tap while a frame takes long
    // does that, and so does a click whose press and release come together (a click sent by a tool, or a
    // touchpad tap that comes so), which the scene's picking would otherwise never see held.
    uint8_t m_LiveDown[256] = {};
    // Such a click's release waits for the poll after the one that shows it held, as a slow click's does:
    // otherwise what acts on the button held never sees the release, which came in the same poll.
    bool m_bLeftUpHeldBack = false;
    int m_ptLive[2] = {0, 0};
    int m_ptLivePress[2] = {0, 0};
    int m_ptPress[2] = {0, 0};
    bool m_bLiveInside = false;
    bool m_bLeftButtonUpEvent = false;
    bool m_bSpareEvent1 = false, m_bSpareEvent2 = false;
    bool m_bDemoStopRequest = false;
    bool m_bCursorTracking = false;
    int m_nCurrentScreen = 0;
    // A table is connected when its entries are set: connecting refuses an empty one.
    InputTextServices m_Text{};
    InputDemoServices m_Demo{};
};

extern CInputManager* g_pInputManager;

// The Spell words screen takes no left-button releases from the input manager.
constexpr int kSpellWordsScreen = 8;

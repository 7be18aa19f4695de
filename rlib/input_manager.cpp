/*
 * Collects key, mouse and character events into live fields as they arrive and turns them once per
 * frame into a stable snapshot that the queries read. Events write the live tables; Update copies
 * them, works out which keys are newly pressed, then handles the cursor, clicks on the on-screen
 * keyboard and the typed character, and ClearEvents drops the one-frame results afterwards. During
 * demo playback Update blanks the live keys and fills the same snapshot from recorded frames, so
 * callers read both sources alike. The text and sound sides are reached only through the connected
 * function tables.
 */
#include "rlib/input_manager.h"

#include <cstring>
#include <sys/stat.h>

#include "data/globals.h"
#include "data/options_data.h"
#include "data/random.h"
#include "platform/keyboard/keyboard_layout.h"
#include "platform/sys/ms_clock.h"
#include "platform/sys/record_file.h"
#include "rlib/display_device.h"
#include "rlib/timer.h"

CInputManager* g_pInputManager = nullptr;

namespace {

// Backspace, Return and Tab still reach OnKeyTyped, but ProcessTypedChar does not offer them as
// typed characters.
bool IsTextControl(char16_t c) { return c == 8 || c == 13 || c == 9; }

}  // namespace

bool CInputManager::InitManager() {
    // The assignment below resets m_pDemoFile to null, so an open file has to be closed first or
    // its handle would be lost.
    if (m_pDemoFile) std::fclose(m_pDemoFile);
    // These four are set from outside and survive the reset; everything else goes back to its
    // default, including held keys and the event count.
    const InputTextServices text = m_Text;
    const bool tracking = m_bCursorTracking;
    const int screen = m_nCurrentScreen;
    const InputDemoServices demo = m_Demo;
    *this = CInputManager();
    m_Text = text;
    m_bCursorTracking = tracking;
    m_nCurrentScreen = screen;
    m_Demo = demo;
    return true;
}

const char* CInputManager::ConnectTextServices(const InputTextServices& services) {
    // TextConnected looks at HasGlyph alone and the other entries are then called without a test,
    // so a table with a gap must not be stored. A refusal leaves the earlier table connected.
    if (!services.HasGlyph) return "HasGlyph";
    if (!services.OnKeyboardClick) return "OnKeyboardClick";
    if (!services.OnKeyTyped) return "OnKeyTyped";
    if (!services.ClearKeyHighlight) return "ClearKeyHighlight";
    m_Text = services;
    return nullptr;
}

void CInputManager::DisconnectTextServices() {
    m_Text = InputTextServices{};
}

const char* CInputManager::ConnectDemoServices(const InputDemoServices& services) {
    if (!services.OnDemoStopped) return "OnDemoStopped";
    m_Demo = services;
    return nullptr;
}

void CInputManager::DisconnectDemoServices() {
    m_Demo = InputDemoServices{};
}

// Without a timer the time stands at 0, so no auto-repeat falls due.
uint32_t CInputManager::RunTimeMs() const { return g_pTimer ? g_pTimer->GetRunTimeMs() : 0; }

// --- events -------------------------------------------------------------------------------------

void CInputManager::OnKeyEvent(uint32_t hardwareKeycode, bool down, char16_t toolkitChar) {
    if (down) OnKeyDown(hardwareKeycode);
    else OnKeyUp(hardwareKeycode);
    // Releases are translated too, because the keyboard layer takes both directions.
    const keyboard::KeyStroke stroke = keyboard::TranslateKey(
        hardwareKeycode, down ? keyboard::KeyDirection::Pressed : keyboard::KeyDirection::Released, toolkitChar);
    if (stroke.deadKey) OnDeadChar(stroke.deadKey);
    for (char16_t c : stroke.text) OnChar(c);
}

void CInputManager::OnKeyDown(uint32_t hardwareKeycode) {
    // A result of 0 means the keycode has no virtual key, and the event is then dropped without
    // being counted.
    if (uint8_t key = VirtualKeyFromHardwareKeycode(hardwareKeycode)) OnVirtualKey(key, true);
}

void CInputManager::OnKeyUp(uint32_t hardwareKeycode) {
    if (uint8_t key = VirtualKeyFromHardwareKeycode(hardwareKeycode)) OnVirtualKey(key, false);
}

void CInputManager::OnVirtualKey(uint8_t key, bool down) {
    // Tested before the table changes below, so only the step from up to down takes the press
    // point; further down events while the button is held leave it where it was.
    if (down && key == vk::LeftButton && !(m_LiveKeys[key] & 0x80)) {
        m_ptLivePress[0] = m_ptLive[0];
        m_ptLivePress[1] = m_ptLive[1];
    }
    ++m_nEventCount;
    m_LiveKeys[key] = down ? 0x80 : 0;
    // A release clears m_LiveKeys but not this mark, which is how a tap between two polls survives
    // until Update reads it.
    if (down) m_LiveDown[key] = 1;
}

void CInputManager::OnMouseButton(uint8_t button, bool down) {
    if (button == vk::LeftButton || button == vk::RightButton) OnVirtualKey(button, down);
}

void CInputManager::OnLeftButtonUp() {
    ++m_nEventCount;
    m_bLeftButtonUpEvent = true;
}

void CInputManager::OnCursorMoved(int clientX, int clientY) {
    ++m_nEventCount;
    m_ptLive[0] = clientX;
    m_ptLive[1] = clientY;
    m_bLiveInside = true;
}

void CInputManager::OnCursorLeftView() {
    // The last pixel position stays; only the inside flag changes, which makes NormaliseCursor
    // report no movement.
    ++m_nEventCount;
    m_bLiveInside = false;
}

void CInputManager::OnFocusLost() {
    ++m_nEventCount;
    std::memset(m_LiveKeys, 0, sizeof m_LiveKeys);
    // The marks go as well, so a tap not yet polled is dropped, and a release still held back is
    // cancelled with it.
    std::memset(m_LiveDown, 0, sizeof m_LiveDown);
    m_bLeftUpHeldBack = false;
    if (keyboard::Layout* layout = keyboard::ActiveLayout()) layout->Reset();  // it misses the releases too
}

void CInputManager::OnChar(char16_t character) {
    ++m_nEventCount;
    m_RawChar = character;
    // With no text table every character is accepted; otherwise only one the font has a glyph for.
    m_bCharPending = (!TextConnected() || m_Text.HasGlyph(character)) ? 1 : 0;
}

void CInputManager::OnDeadChar(char16_t character) {
    ++m_nEventCount;
    // Shares m_RawChar with OnChar; the flag makes ProcessTypedChar report the accent without
    // offering it as a typed character.
    m_RawChar = character;
    m_bDeadKey = 1;
}

// --- the poll -----------------------------------------------------------------------------------

void CInputManager::Update() {
    const bool playback = g_Globals.IsDemoPlayback();
    if (playback && m_bDemoStopRequest) StopDemoPlayback();
    // Has to be read before m_KeyState, still holding the previous poll, is overwritten.
    const bool shiftWasDown = IsHeld(vk::Shift);
    m_bAtLeftEdge = m_bAtRightEdge = 0;
    std::memcpy(m_KeyState, m_LiveKeys, sizeof m_KeyState);
    for (int key = 0; key < 256; ++key) {
        // Example: Space goes down and up between polls, leaving m_LiveKeys 0 and m_LiveDown 1.
        // This poll shows it held and pressed, the next one shows it up.
        if (m_LiveDown[key]) m_KeyState[key] |= 0x80;
    }
    // A press after a quick click whose release this poll shows waits for the next poll, so that the
    // button is seen up in between.
    const bool pressWaits = ShowHeldBackRelease();
    // Cleared only now because ShowHeldBackRelease reads the left button's mark. A waiting press
    // is marked again so that the next poll finds it.
    std::memset(m_LiveDown, 0, sizeof m_LiveDown);
    if (pressWaits) m_LiveDown[vk::LeftButton] = 1;

    // Asked anew, as the stop request above may have ended playback; this poll then uses live
    // input. Clearing m_Held means a key still down when playback ends counts as a new press.
    if (g_Globals.IsDemoPlayback()) {
        std::memset(m_Held, 0, sizeof m_Held);
        std::memset(m_Pressed, 0, sizeof m_Pressed);
        std::memset(m_KeyState, 0, sizeof m_KeyState);
    } else {
        const uint32_t now = RunTimeMs();
        for (int key = 0; key < 256; ++key) {
            m_Pressed[key] = 0;
            if (m_KeyState[key] & 0x80) {
                // m_Held remembers that a press was already reported, so m_Pressed is set for one
                // poll per press. IsRepeat clears m_Held to get another.
                if (!m_Held[key]) {
                    m_RepeatDue[key] = now + uint32_t(g_nAutoRepeatDelayMs);
                    m_Held[key] = 1;
                    m_Pressed[key] = 1;
                }
            } else {
                m_Held[key] = 0;
            }
        }
    }
    m_bShiftReleased = shiftWasDown && !IsHeld(vk::Shift);

    if (g_Globals.IsDemoPlayback()) {
        PlayDemoFrame();
        // The live press point means nothing in playback, so the click is placed at the recorded
        // cursor that PlayDemoFrame has just set.
        if (m_Pressed[vk::LeftButton]) std::memcpy(m_ptPress, m_ptCursor, sizeof m_ptPress);
    } else {
        m_ptCursor[0] = m_ptLive[0];
        m_ptCursor[1] = m_ptLive[1];
    }

    char16_t clicked = 0;
    if (m_Pressed[vk::LeftButton] && TextConnected() && m_Text.OnKeyboardClick(&clicked)) {
        // Return on the on-screen keyboard becomes a key press instead of a character. 0xFF
        // contains the 0x80 bit that IsHeld tests, and the next poll rebuilds the table, so it
        // lasts one poll.
        if (clicked == 13) {
            m_KeyState[vk::Return] = 0xFF;
            m_Pressed[vk::Return] = 1;
            m_bTypedCharAvailable = 0;
        } else {
            m_TypedChar = clicked;
            m_bTypedCharAvailable = 1;
        }
    }
    // Comes after ShowHeldBackRelease, so a delayed release clears the highlight too.
    if (m_bLeftButtonUpEvent) {
        if (TextConnected()) m_Text.ClearKeyHighlight();
        if (m_nCurrentScreen == kSpellWordsScreen) m_bLeftButtonUpEvent = false;
    }
    // Runs after the on-screen click, so a pending character from the real keyboard replaces the
    // clicked one.
    ProcessTypedChar();
    m_bMouseMoved = 0;
    if (m_bCursorTracking) NormaliseCursor();
}

// Shows the release of the last poll's quick click now, and holds this poll's quick click's release back
// for the next. True when a press came since and has to wait for the next poll.
bool CInputManager::ShowHeldBackRelease() {
    const bool pressedSince = m_LiveDown[vk::LeftButton] != 0;
    const bool quick = pressedSince && !(m_LiveKeys[vk::LeftButton] & 0x80);
    // Example: a quick click is shown held in poll 1 and its release in poll 2. If another press
    // came before poll 2, that poll still shows the button up and the new press appears in poll 3.
    if (m_bLeftUpHeldBack) {
        m_bLeftUpHeldBack = false;
        m_bLeftButtonUpEvent = true;
        if (!pressedSince) return false;
        m_KeyState[vk::LeftButton] = 0;
        return true;
    }
    if (pressedSince) {
        m_ptPress[0] = m_ptLivePress[0];
        m_ptPress[1] = m_ptLivePress[1];
    }
    if (quick) {
        // The release event has already been set by OnLeftButtonUp; it is taken back here and
        // raised again by the next poll.
        m_bLeftButtonUpEvent = false;
        m_bLeftUpHeldBack = true;
    }
    return false;
}

// The cursor is tested against the view's live client area each frame, so a moved window never leaves
// a stale rectangle behind, and a view without area counts as not under the cursor.
void CInputManager::NormaliseCursor() {
    const int w = g_rcViewClient.Width();
    const int h = g_rcViewClient.Height();
    const int x = m_ptCursor[0], y = m_ptCursor[1];
    const bool inside = (m_bLiveInside || g_Globals.IsDemoPlayback()) && w > 0 && h > 0 && x >= 0 && x < w &&
                        y >= 0 && y < h;
    // The last position inside the view is kept, so queries by fraction go on answering with it
    // while the deltas are zero.
    if (!inside) {
        m_fCursorDelta[0] = m_fCursorDelta[1] = 0;
        return;
    }
    float pos[2] = {float(x) / float(w), float(y) / float(h)};
    for (float& p : pos) p = p <= 0 ? 0.0f : (p >= 1 ? 1.0f : p);
    m_fCursorDelta[0] = pos[0] - m_fCursorPos[0];
    m_fCursorDelta[1] = pos[1] - m_fCursorPos[1];
    m_fCursorPos[0] = pos[0];
    m_fCursorPos[1] = pos[1];
    m_bMouseMoved = (m_fCursorDelta[0] != 0 || m_fCursorDelta[1] != 0) ? 1 : 0;
    // The edge zones work only in the middle three quarters of the height. In an 800 by 600 view,
    // y must be 76 to 524; x 0 to 9 is the left zone and 791 to 799 the right.
    if (h / 8 < y && y < h - h / 8) {
        m_bAtLeftEdge = x < w / 80;
        m_bAtRightEdge = x > w - w / 80;
    }
}

// Characters arrive as Unicode from the keyboard layer, so no code-page conversion remains here.
void CInputManager::ProcessTypedChar() {
    if (!m_bCharPending && !m_bDeadKey) return;
    m_TypedChar = m_RawChar;
    m_bCharPending = 0;
    if (TextConnected()) m_Text.OnKeyTyped(m_TypedChar);
    m_bTypedCharAvailable = (!IsTextControl(m_TypedChar) && !m_bDeadKey) ? 1 : 0;
    m_bDeadKey = 0;
}

void CInputManager::ClearEvents() {
    m_bTypedCharAvailable = 0;
    m_bLeftButtonUpEvent = false;
    m_bSpareEvent1 = m_bSpareEvent2 = false;
    // m_Held and m_KeyState stay, so a key that remains down is not reported as pressed again in
    // the next frame.
    std::memset(m_Pressed, 0, sizeof m_Pressed);
}

// --- queries ------------------------------------------------------------------------------------

bool CInputManager::IsRepeat(uint8_t key) {
    const uint32_t now = RunTimeMs();
    // Falling due does not return true by itself: clearing m_Held makes the next Update report a
    // key still down as newly pressed. With a delay of 200 ms and a press at 1000, a call at 1210
    // leads to a press in the following poll. Keys nobody asks about here do not repeat.
    if (m_RepeatDue[key] < now) {
        m_RepeatDue[key] = now + uint32_t(g_nAutoRepeatDelayMs);
        m_Held[key] = 0;
    }
    return m_Pressed[key] != 0;
}

bool CInputManager::GetMousePos(float* x, float* y) const {
    *x = m_fCursorPos[0];
    *y = m_fCursorPos[1];
    return true;
}

bool CInputManager::GetMouseDelta(float* dx, float* dy) const {
    *dx = m_fCursorDelta[0];
    *dy = m_fCursorDelta[1];
    return true;
}

bool CInputManager::IsMouseInRect(const ScreenRect& r) const {
    const float x = m_fCursorPos[0], y = m_fCursorPos[1];
    // The borders are exclusive: a cursor exactly on an edge is outside.
    return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

bool CInputManager::TakeLeftButtonUp() {
    const bool event = m_bLeftButtonUpEvent;
    // The first caller takes the event, and later callers in the frame get false.
    m_bLeftButtonUpEvent = false;
    return event;
}

void CInputManager::GetCursorPoint(int* x, int* y) const {
    *x = m_ptCursor[0];
    *y = m_ptCursor[1];
}

void CInputManager::GetLeftPressPoint(int* x, int* y) const {
    *x = m_ptPress[0];
    *y = m_ptPress[1];
}

bool CInputManager::HasAnyInput() const {
    return m_bTypedCharAvailable || WasLeftButtonPressed() || WasRightButtonPressed();
}

bool CInputManager::WasAnyButtonPressed() const {
    return WasLeftButtonPressed() || WasSpacePressed() || WasRightButtonPressed();
}

bool CInputManager::TakeDemoEnded() {
    // Stays set until taken, and is also set when playback could not open its file.
    const bool ended = m_bDemoEnded != 0;
    m_bDemoEnded = 0;
    return ended;
}

// --- the input demo -----------------------------------------------------------------------------

void CInputManager::StartDemoRecording() {
    m_bDemoRecording = 1;
    if (m_pDemoFile) std::fclose(m_pDemoFile);
    m_pDemoFile = std::fopen(g_Globals.GetDemoPath(), "wb");
    // Like every file the program writes, the recording is its owner's only.
    if (m_pDemoFile) ::fchmod(::fileno(m_pDemoFile), S_IRUSR | S_IWUSR);
    SeedRandom(0);  // random choices repeat on playback
}

void CInputManager::RecordDemoFrame() {
    // Belongs between Update and ClearEvents, since ClearEvents wipes the release event and the
    // press that are stored here.
    if (!m_bDemoRecording || !m_pDemoFile) return;
    m_RecordFrame.timeStep = FrameDeltaSeconds();
    m_RecordFrame.leftButtonUp = m_bLeftButtonUpEvent ? 1 : 0;
    m_RecordFrame.shiftState = m_KeyState[vk::Shift];
    m_RecordFrame.leftButtonState = m_KeyState[vk::LeftButton];
    m_RecordFrame.leftButtonPressed = m_Pressed[vk::LeftButton];
    m_RecordFrame.pointX = m_ptCursor[0];
    m_RecordFrame.pointY = m_ptCursor[1];
    m_RecordFrame.positionX = m_fCursorPos[0];
    m_RecordFrame.positionY = m_fCursorPos[1];
    std::fwrite(&m_RecordFrame, sizeof m_RecordFrame, 1, m_pDemoFile);
}

void CInputManager::StopDemoRecording() {
    m_bDemoRecording = 0;
    // Recording began with the fixed seed 0, so the clock makes random choices vary again.
    SeedRandom(sys::MsClock());
    if (m_pDemoFile) {
        std::fclose(m_pDemoFile);
        m_pDemoFile = nullptr;
    }
}

void CInputManager::StartDemoPlayback() {
    g_Globals.SetDemoPlayback(true);
    if (m_pDemoFile) std::fclose(m_pDemoFile);
    // Only a regular file of a sane size: a pipe or a device there must not hold the program.
    constexpr uint64_t kMaxDemoFileBytes = uint64_t{1} << 26;
    // The limit is 67,108,864 bytes, room for about 2.8 million records of 24 bytes.
    m_pDemoFile = sys::OpenRegularStream(g_Globals.GetDemoPath(), kMaxDemoFileBytes);
    m_bDemoStopRequest = false;
    if (!m_pDemoFile) {
        // The playback flag is already on, so the full stop is needed to turn it off and report
        // the end.
        StopDemoPlayback();
        return;
    }
    SeedRandom(0);
    m_PlaybackFrame = DemoFrame{};
    // A clock of 0 tells PlayDemoFrame to read a record.
    m_fDemoClock = 0;
}

void CInputManager::PlayDemoFrame() {
    // The release and the press count only in the frame that reads their record, while the held
    // states below are repeated as long as the record lasts.
    m_bLeftButtonUpEvent = false;
    m_Pressed[vk::LeftButton] = 0;
    if (m_fDemoClock == 0) {
        if (!m_pDemoFile || std::fread(&m_PlaybackFrame, sizeof m_PlaybackFrame, 1, m_pDemoFile) != 1) {
            // Reached at the end of the file or on an incomplete record. Update has zeroed the key
            // tables by then, so this poll shows nothing held.
            StopDemoPlayback();
            return;
        }
        m_bLeftButtonUpEvent = m_PlaybackFrame.leftButtonUp != 0;
        m_Pressed[vk::LeftButton] = m_PlaybackFrame.leftButtonPressed;
    }
    m_KeyState[vk::LeftButton] = m_PlaybackFrame.leftButtonState;
    m_KeyState[vk::Shift] = m_PlaybackFrame.shiftState;
    m_fDemoClock += FrameDeltaSeconds();
    // Example: with a timeStep of 0.020 and frames of 0.016 the clock reaches 0.016, then 0.032,
    // and returns to 0, so the third frame reads the next record. The excess is not carried over.
    if (m_fDemoClock > m_PlaybackFrame.timeStep) m_fDemoClock = 0;
    // The recorded fractions place the cursor inside the view; the real pointer is never moved. They come
    // from a file, so they are held to the view before becoming pixels.
    auto inView = [](float fraction) { return fraction > 0 ? (fraction < 1 ? fraction : 1.0f) : 0.0f; };
    // Scaling by the present view lets a recording play at another size: 0.5 gives pixel 400 in a
    // width of 800. A fraction that is not a number fails the first comparison and becomes 0.
    m_ptCursor[0] = int(inView(m_PlaybackFrame.positionX) * float(g_rcViewClient.Width()));
    m_ptCursor[1] = int(inView(m_PlaybackFrame.positionY) * float(g_rcViewClient.Height()));
}

void CInputManager::StopDemoPlayback() {
    if (m_pDemoFile) {
        std::fclose(m_pDemoFile);
        m_pDemoFile = nullptr;
    }
    // Called while the playback flag is still on; without a table nothing is called.
    if (m_Demo.OnDemoStopped) m_Demo.OnDemoStopped();  // pauses the speech slot and the recording's playback
    SeedRandom(sys::MsClock());
    g_Globals.SetDemoPlayback(false);
    m_bDemoEnded = 1;
    m_bDemoStopRequest = false;
}

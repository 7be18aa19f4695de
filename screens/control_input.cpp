/*
 * Gathers the state of the timer and the input manager into one ControlInput value, so that a
 * control works through a frame on a fixed copy. Either manager may be null, and its part then
 * keeps the defaults of the struct. The two small helpers below follow the same null rule.
 */
#include "screens/control_input.h"

#include "rlib/input_manager.h"
#include "rlib/timer.h"
#include "sound/audio_manager.h"

ControlInput ReadControlInput() {
    ControlInput in;
    if (g_pTimer) {
        in.nowMs = g_pTimer->GetRunTimeMs();
        in.frameDelta = static_cast<float>(g_pTimer->GetFrameDelta());
    }
    CInputManager* input = g_pInputManager;
    // The time is already filled in here; the mouse stays at -1, -1, outside any rectangle within
    // the view.
    if (!input) return in;
    input->GetMousePos(&in.x, &in.y);
    input->GetMouseDelta(&in.dx, &in.dy);
    in.leftHeld = input->IsLeftButtonHeld();
    in.leftPressed = input->WasLeftButtonPressed();
    in.leftReleased = input->HasLeftButtonUp();
    in.upHeld = input->IsUpHeld();
    in.downHeld = input->IsDownHeld();
    in.pageUpPressed = input->WasPageUpPressed();
    in.pageDownPressed = input->WasPageDownPressed();
    in.returnPressed = input->WasReturnPressed();
    in.escapePressed = input->WasEscapePressed();
    // A held key counts again at each repeat, as do Delete, Left and Right below; Home, End and
    // Insert count just the press.
    in.backspacePressed = input->WasBackspacePressed() || input->IsBackspaceRepeat();
    in.deletePressed = input->WasDeletePressed() || input->IsDeleteRepeat();
    in.leftKeyPressed = input->WasLeftPressed() || input->IsLeftRepeat();
    in.rightKeyPressed = input->WasRightPressed() || input->IsRightRepeat();
    in.homePressed = input->WasHomePressed();
    in.endPressed = input->WasEndPressed();
    in.insertPressed = input->WasInsertPressed();
    in.ctrlHeld = input->IsCtrlHeld();
    if (input->HasTypedChar()) in.typed = input->GetTypedChar();
    return in;
}

void TakeLeftRelease() {
    if (g_pInputManager) g_pInputManager->TakeLeftButtonUp();
}

void PlayControlSound(int slot) {
    if (g_pAudioManager) g_pAudioManager->PlaySound(slot);
}

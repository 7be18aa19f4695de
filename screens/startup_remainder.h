#pragma once

// What start-up leaves until the main menu has shown its first frame, since only the other screens use it:
// the list editor's gallery strip (its scroll-bar pictures and the gallery), the interface sounds, and the
// letter meshes with the current list's scene. It is made in that order, a step at a time on idle passes
// after that frame, and all at once before anything can use it: a screen switch, a command, the shutdown.
// Every step needs the drawing context current.

// Start-up has created the screens and left the rest to these steps.
void BeginStartupRemainder();
// Whether steps remain.
bool IsStartupRemainderPending();
// Takes the next step; true while more remain.
bool StepStartupRemainder();
// Takes every step that remains.
void FinishStartupRemainder();

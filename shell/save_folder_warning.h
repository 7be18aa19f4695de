#pragma once

class wxWindow;

// Tells the learner at start, in a message box over `parent` and on standard error, when his work cannot
// be saved: a folder of his files that does not take a test write (read-only, full) or a save that already
// failed during the start. Nothing is said when all is well.
void WarnWhenWorkCannotBeSaved(wxWindow* parent);

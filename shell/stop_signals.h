#pragma once

// A terminal's Ctrl+C, a hang-up or a polite kill asks the program to close the way the learner would,
// through the main frame's close, so that options, lesson and lists are saved. The handlers only set a
// flag; the application polls it from its event loop.
void InstallStopSignals();
void RestoreStopSignals();
bool StopSignalReceived();
void ClearStopSignal();

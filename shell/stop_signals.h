#pragma once

// A terminal's Ctrl+C, a hang-up or a polite kill asks the program to close the way the learner would,
// through the main frame's close, so that options, lesson and lists are saved. The handlers only set a
// flag and write a byte into a pipe, whose reading end the application's event loop watches: the signal
// reaches the loop without a poll, also while a menu or dialog runs its own loop.
void InstallStopSignals();
void RestoreStopSignals();
bool StopSignalReceived();
void ClearStopSignal();
// The pipe's reading end (-1 when it could not be made), and emptying it once it has woken the loop.
int StopSignalFd();
void DrainStopSignalFd();

#pragma once
#include <string>

// The current list exported: the view's last frame as a bitmap, and every word's recording in one wave.

constexpr char kPrintFileName[] = "taveliontmp.bmp";

// The chosen name with the extension added, unless it already ends in it (any case).
std::string ExportFileName(const std::string& chosen, const std::string& extension);

// Writes the device's kept frame (the last drawn frame, in the view's size) as a 24-bit BMP, through a
// temporary file renamed into place. False when there is no frame or it cannot be written.
bool SaveFrameAsBitmap(const std::string& path);

// Where Print List writes its viewing copy: the learner's documents folder (his own, never a folder other
// users share), else the installation folder.
std::string PrintFilePath();

// Writes the recordings of every word of the current list, in row order, each followed by its pause, into
// one wave file. False when the list has no words or anything on the way could not be written.
bool SaveCurrentListAsWave(const std::string& path);

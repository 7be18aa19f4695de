#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/lesson_data.h"

// Rows of the lesson's sound table, checked against the rows in use and the table's capacity.
int SoundTableRows();
const SoundEntry* FindSoundRow(int soundIndex);  // none outside the table
// The row's file stem when it is a plain file name, else empty (the recording then counts as missing).
std::string SoundRowStem(const SoundEntry& row);
// ogg/<stem>.ogg of a row; empty when the stem is not a plain name.
std::string SpeechFilePath(const SoundEntry& row);
// The longest recording a row may name: about 12 minutes at the program's rate. Counts read from a lesson
// are cut to it before they are turned into bytes or milliseconds, which could overflow otherwise.
constexpr int64_t kMaxRecordingFrames = int64_t{1} << 24;
// Opens a row's speech file for reading: only a regular file of a size a speech file can have.
FILE* OpenSpeechFile(const SoundEntry& row);
// Sample frames of a range, at most kMaxRecordingFrames; 0 when the start is negative or the end does not
// lie after it.
int64_t SampleRangeFrames(int64_t startSample, int64_t endSample);
int64_t SoundRowFrames(const SoundEntry& row);

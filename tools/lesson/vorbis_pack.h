#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lesson/speech.h"

namespace lesson_tool {

// Where a recording lies in a packed speech file.
struct PackedRange {
    int64_t startFrame;      // first frame in the decoded stream
    int64_t endFrame;        // the frame after the last one
    int64_t streamPosition;  // byte offset of an Ogg page at or before the recording
};

constexpr int kGapFrames = 2205;  // 100 ms of silence between recordings

// Encodes recordings one after another, a short silence between them, as one Ogg Vorbis stream (22050 Hz,
// 2 channels) with a fixed serial number and fixed encoder settings, so the same recordings always give
// the same bytes. The stream position of a range is the start of the last page that ends before the
// recording's first frame (0 for the first recordings), a raw-seek target from which the exact seek to the
// first frame is short.
bool PackRecordings(const std::vector<const Recording*>& recordings, int serial, std::vector<uint8_t>& file,
                    std::vector<PackedRange>& ranges, std::string& error);

}  // namespace lesson_tool

/*
 * Makes one pass over the recordings, writing each to the encoder while a running frame count
 * gives its range, then a second pass over the pages of the finished stream to fill in the stream
 * positions, which the first pass leaves at 0.
 */
#include "tools/lesson/vorbis_pack.h"

#include "tools/vorbis/ogg_vorbis_encoder.h"

namespace lesson_tool {
namespace {
constexpr float kQuality = 0.3f;
}  // namespace

bool PackRecordings(const std::vector<const Recording*>& recordings, int serial, std::vector<uint8_t>& file,
                    std::vector<PackedRange>& ranges, std::string& error) {
    file.clear();
    ranges.clear();
    vorbis_tool::OggVorbisEncoder encoder(2, kSpeechRate, kQuality, serial);
    if (!encoder.Ok()) {
        error = "the Vorbis encoder refused its settings";
        return false;
    }
    int64_t frame = 0;
    encoder.WriteSilence(kGapFrames);
    frame += kGapFrames;
    for (const Recording* recording : recordings) {
        // Recordings of 1000 and 500 frames get the ranges 2205..3205 and 5410..5910, since a gap
        // also precedes the first.
        ranges.push_back({frame, frame + int64_t(recording->Frames()), 0});
        encoder.Write(recording->samples.data(), recording->Frames());
        encoder.WriteSilence(kGapFrames);
        frame += int64_t(recording->Frames()) + kGapFrames;
    }
    encoder.Finish();

    // Pages with a granule position of -1 finish no packet; they never end before anything.
    for (PackedRange& range : ranges) {
        for (const vorbis_tool::OggVorbisEncoder::Page& page : encoder.Pages()) {
            // A later match overwrites an earlier one; no match leaves 0.
            if (page.granule >= 0 && page.granule < range.startFrame) range.streamPosition = page.offset;
        }
    }
    file = encoder.TakeBytes();
    return true;
}

}  // namespace lesson_tool

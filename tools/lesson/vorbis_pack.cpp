#include "tools/lesson/vorbis_pack.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace lesson_tool {
namespace {

constexpr float kQuality = 0.3f;
constexpr int kBlockFrames = 1024;

struct PageMark {
    int64_t offset;
    int64_t granule;  // frames decoded once this page is complete
};

class Encoder {
public:
    Encoder(int serial, std::vector<uint8_t>& file) : m_file(file) {
        vorbis_info_init(&m_info);
        m_ok = vorbis_encode_init_vbr(&m_info, 2, kSpeechRate, kQuality) == 0;
        if (!m_ok) return;
        vorbis_comment_init(&m_comment);
        vorbis_analysis_init(&m_dsp, &m_info);
        vorbis_block_init(&m_dsp, &m_block);
        ogg_stream_init(&m_stream, serial);
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&m_dsp, &m_comment, &header, &comments, &codebooks);
        ogg_stream_packetin(&m_stream, &header);
        ogg_stream_packetin(&m_stream, &comments);
        ogg_stream_packetin(&m_stream, &codebooks);
        ogg_page page;
        while (ogg_stream_flush(&m_stream, &page) != 0) WritePage(page);  // audio starts on a fresh page
    }
    ~Encoder() {
        if (!m_ok) {
            vorbis_info_clear(&m_info);
            return;
        }
        ogg_stream_clear(&m_stream);
        vorbis_block_clear(&m_block);
        vorbis_dsp_clear(&m_dsp);
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
    }
    bool Ok() const { return m_ok; }

    void Write(const int16_t* samples, size_t frames) {
        while (frames > 0) {
            const int n = int(std::min<size_t>(frames, kBlockFrames));
            float** buffer = vorbis_analysis_buffer(&m_dsp, n);
            for (int i = 0; i < n; ++i) {
                buffer[0][i] = samples[2 * i] / 32768.0f;
                buffer[1][i] = samples[2 * i + 1] / 32768.0f;
            }
            vorbis_analysis_wrote(&m_dsp, n);
            Drain();
            samples += 2 * n;
            frames -= size_t(n);
        }
    }
    void WriteSilence(size_t frames) {
        const std::vector<int16_t> zeros(frames * 2, 0);
        Write(zeros.data(), frames);
    }
    void Finish() {
        vorbis_analysis_wrote(&m_dsp, 0);
        Drain();
    }
    const std::vector<PageMark>& Pages() const { return m_pages; }

private:
    void Drain() {
        while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
            vorbis_analysis(&m_block, nullptr);
            vorbis_bitrate_addblock(&m_block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&m_dsp, &packet) == 1) {
                ogg_stream_packetin(&m_stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&m_stream, &page) != 0) WritePage(page);
            }
        }
    }
    void WritePage(const ogg_page& page) {
        m_pages.push_back({int64_t(m_file.size()), ogg_page_granulepos(&page)});
        m_file.insert(m_file.end(), page.header, page.header + page.header_len);
        m_file.insert(m_file.end(), page.body, page.body + page.body_len);
    }

    std::vector<uint8_t>& m_file;
    bool m_ok = false;
    vorbis_info m_info;
    vorbis_comment m_comment;
    vorbis_dsp_state m_dsp;
    vorbis_block m_block;
    ogg_stream_state m_stream;
    std::vector<PageMark> m_pages;
};

}  // namespace

bool PackRecordings(const std::vector<const Recording*>& recordings, int serial, std::vector<uint8_t>& file,
                    std::vector<PackedRange>& ranges, std::string& error) {
    file.clear();
    ranges.clear();
    Encoder encoder(serial, file);
    if (!encoder.Ok()) {
        error = "the Vorbis encoder refused its settings";
        return false;
    }
    int64_t frame = 0;
    encoder.WriteSilence(kGapFrames);
    frame += kGapFrames;
    for (const Recording* recording : recordings) {
        ranges.push_back({frame, frame + int64_t(recording->Frames()), 0});
        encoder.Write(recording->samples.data(), recording->Frames());
        encoder.WriteSilence(kGapFrames);
        frame += int64_t(recording->Frames()) + kGapFrames;
    }
    encoder.Finish();

    // Pages with a granule position of -1 finish no packet; they never end before anything.
    for (PackedRange& range : ranges) {
        for (const PageMark& page : encoder.Pages()) {
            if (page.granule >= 0 && page.granule < range.startFrame) range.streamPosition = page.offset;
        }
    }
    return true;
}

}  // namespace lesson_tool

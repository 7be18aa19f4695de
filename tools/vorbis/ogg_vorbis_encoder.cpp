/*
 * Encodes interleaved 16-bit samples as an Ogg Vorbis stream held in memory. The constructor emits
 * the header pages, and each block of input is then analysed, turned into packets and gathered
 * into pages, which are appended to one byte buffer with an index entry each. Finish must come
 * after the last samples, because it ends the stream and brings out what the encoder still holds.
 */
#include "tools/vorbis/ogg_vorbis_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <utility>

namespace vorbis_tool {
namespace {
constexpr size_t kBlockFrames = 1024;
}  // namespace

OggVorbisEncoder::OggVorbisEncoder(int channels, long rate, float quality, int serial) : m_channels(channels) {
    vorbis_info_init(&m_info);
    // When this fails, only m_info has been set up. The other methods then return early, and the
    // destructor clears nothing else.
    m_ok = channels > 0 && vorbis_encode_init_vbr(&m_info, channels, rate, quality) == 0;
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
    // Flushing forces the headers out even though they do not fill a page, so that audio starts on
    // a fresh page as Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&m_stream, &page) != 0) WritePage(page);
}

OggVorbisEncoder::~OggVorbisEncoder() {
    if (m_ok) {
        ogg_stream_clear(&m_stream);
        vorbis_block_clear(&m_block);
        vorbis_dsp_clear(&m_dsp);
        vorbis_comment_clear(&m_comment);
    }
    vorbis_info_clear(&m_info);
}

void OggVorbisEncoder::Write(const int16_t* interleaved, size_t frames) {
    if (!m_ok) return;
    while (frames > 0) {
        // Long input goes through in pieces, which bounds the analysis buffer: 2500 frames become
        // 1024, 1024 and 452.
        const size_t n = std::min(frames, kBlockFrames);
        float** buffer = vorbis_analysis_buffer(&m_dsp, int(n));
        for (size_t i = 0; i < n; ++i) {
            for (int c = 0; c < m_channels; ++c) buffer[c][i] = interleaved[i * m_channels + c] / 32768.0f;
        }
        vorbis_analysis_wrote(&m_dsp, int(n));
        Drain();
        interleaved += n * m_channels;
        frames -= n;
    }
}

void OggVorbisEncoder::WriteSilence(size_t frames) {
    const std::vector<int16_t> zeros(frames * m_channels, 0);
    Write(zeros.data(), frames);
}

void OggVorbisEncoder::Finish() {
    if (!m_ok) return;
    // A count of zero tells libvorbis that the input has ended. Write never sends it, as its loop
    // stops when no frames remain.
    vorbis_analysis_wrote(&m_dsp, 0);
    Drain();
}

void OggVorbisEncoder::Drain() {
    while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
        // No packet is taken here because the bitrate manager hands packets out in the loop below.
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

void OggVorbisEncoder::WritePage(const ogg_page& page) {
    // Recorded before the bytes are appended, so the offset is where this page starts.
    m_pages.push_back({int64_t(m_bytes.size()), ogg_page_granulepos(&page)});
    m_bytes.insert(m_bytes.end(), page.header, page.header + page.header_len);
    m_bytes.insert(m_bytes.end(), page.body, page.body + page.body_len);
}

}  // namespace vorbis_tool

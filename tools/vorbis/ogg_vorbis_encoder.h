#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <vorbis/codec.h>

namespace vorbis_tool {

// One Ogg Vorbis stream encoded into memory with fixed settings, so the same samples always give the same
// bytes. The header packets are flushed onto pages of their own, so the audio starts on a fresh page.
class OggVorbisEncoder {
public:
    struct Page {
        int64_t offset;   // where the page starts in Bytes()
        int64_t granule;  // frames decoded once this page is complete; -1 when it finishes no packet
    };

    OggVorbisEncoder(int channels, long rate, float quality, int serial);
    ~OggVorbisEncoder();
    OggVorbisEncoder(const OggVorbisEncoder&) = delete;
    OggVorbisEncoder& operator=(const OggVorbisEncoder&) = delete;

    bool Ok() const { return m_ok; }  // false when the encoder refused its settings; nothing is written then

    void Write(const int16_t* interleaved, size_t frames);
    void WriteSilence(size_t frames);
    void Finish();  // ends the stream; call once, after the last Write

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t> TakeBytes() { return std::move(m_bytes); }
    const std::vector<Page>& Pages() const { return m_pages; }

private:
    void Drain();
    void WritePage(const ogg_page& page);

    int m_channels;
    bool m_ok = false;
    vorbis_info m_info;
    vorbis_comment m_comment;
    vorbis_dsp_state m_dsp;
    vorbis_block m_block;
    ogg_stream_state m_stream;
    std::vector<uint8_t> m_bytes;
    std::vector<Page> m_pages;
};

}  // namespace vorbis_tool

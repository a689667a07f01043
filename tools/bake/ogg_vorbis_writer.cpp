#include "tools/bake/ogg_vorbis_writer.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace Ombrel::Bake {

namespace {

// Variable bit rate at this quality (-0.1 to 1): about 64 kbit/s for the 48 kHz mono music, where
// synthesised pads and bells still sound clean.
constexpr float Quality = 0.3f;
// Any fixed number: a random serial, as encoders usually pick, would change the bytes on every bake.
constexpr int StreamSerial = 0x4f6d6272;
// Samples handed to the encoder at a time.
constexpr std::size_t Block = 4096;

// libvorbis and libogg's encoder state, released in the reverse of its making.
class Encoder {
  public:
    explicit Encoder(int rate) {
        vorbis_info_init(&_info);
        if (vorbis_encode_init_vbr(&_info, 1, rate, Quality) != 0) {
            vorbis_info_clear(&_info);
            throw std::runtime_error("the Vorbis encoder refuses " + std::to_string(rate) + " Hz mono");
        }
        vorbis_comment_init(&_comment);
        vorbis_analysis_init(&_dsp, &_info);
        vorbis_block_init(&_dsp, &_block);
        ogg_stream_init(&_stream, StreamSerial);
    }
    ~Encoder() {
        ogg_stream_clear(&_stream);
        vorbis_block_clear(&_block);
        vorbis_dsp_clear(&_dsp);
        vorbis_comment_clear(&_comment);
        vorbis_info_clear(&_info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    std::vector<std::uint8_t> Encode(std::span<const std::int16_t> samples) {
        ogg_packet id, comments, books;
        vorbis_analysis_headerout(&_dsp, &_comment, &id, &comments, &books);
        ogg_stream_packetin(&_stream, &id);
        ogg_stream_packetin(&_stream, &comments);
        ogg_stream_packetin(&_stream, &books);
        // The headers end on a page of their own, as decoders expect.
        ogg_page page;
        while (ogg_stream_flush(&_stream, &page) != 0) Put(page);

        for (std::size_t at = 0; at < samples.size(); at += Block) {
            const std::size_t count = std::min(Block, samples.size() - at);
            float** buffer = vorbis_analysis_buffer(&_dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i) buffer[0][i] = samples[at + i] / 32768.0f;
            vorbis_analysis_wrote(&_dsp, static_cast<int>(count));
            Drain();
        }
        vorbis_analysis_wrote(&_dsp, 0);  // the end of the stream
        Drain();
        return std::move(_bytes);
    }

  private:
    void Put(const ogg_page& page) {
        _bytes.insert(_bytes.end(), page.header, page.header + page.header_len);
        _bytes.insert(_bytes.end(), page.body, page.body + page.body_len);
    }

    void Drain() {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&_dsp, &_block) == 1) {
            vorbis_analysis(&_block, nullptr);
            vorbis_bitrate_addblock(&_block);
            while (vorbis_bitrate_flushpacket(&_dsp, &packet) == 1) {
                ogg_stream_packetin(&_stream, &packet);
                while (ogg_stream_pageout(&_stream, &page) != 0) Put(page);
            }
        }
    }

    vorbis_info _info;
    vorbis_comment _comment;
    vorbis_dsp_state _dsp;
    vorbis_block _block;
    ogg_stream_state _stream;
    std::vector<std::uint8_t> _bytes;
};

}  // namespace

std::vector<std::uint8_t> OggVorbisBytes(std::span<const std::int16_t> samples, int rate) {
    return Encoder(rate).Encode(samples);
}

}  // namespace Ombrel::Bake

/*
 * Encodes samples from a callback into an in-memory Ogg Vorbis stream at variable bitrate. The
 * three Vorbis header packets go out first and are flushed onto their own pages. Audio then goes
 * in chunk by chunk, each followed by drain(), which turns finished blocks into packets and full
 * pages into bytes. A zero-length write marks the end before a last drain and flush.
 */
#include "oggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace gen {

std::vector<uint8_t> encodeOggVorbis(int rate, int channels, int frames, const std::function<float(int, int)>& sample,
                                     int serial, const std::string& title)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // Quality 0.4 on libvorbis's scale of -0.1 to 1.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("libvorbisenc refused the settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    if (!title.empty()) vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::vector<uint8_t> out;
    ogg_page page;
    const auto appendPage = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page)) appendPage();

    const auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) appendPage();
            }
        }
    };
    for (int done = 0; done < frames;) {
        // At most 4096 frames a chunk.
        const int count = std::min(4096, frames - done);
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        // The analysis buffer holds one array per channel, so the callback is asked for one sample
        // at a time.
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < count; ++i) buffer[c][i] = sample(done + i, c);
        vorbis_analysis_wrote(&dsp, count);
        drain();
        done += count;
    }
    vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
    drain();
    while (ogg_stream_flush(&stream, &page)) appendPage();

    // Freed in the reverse order of setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace gen

#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <fstream>

namespace soundgen {

namespace {

constexpr int kSerial = 0x57A5D;  // fixed, so that the files are reproducible
constexpr int kBlockFrames = 1024;

// The libvorbis state of one encode, released in any case.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool analysing = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

void Append(std::vector<char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

bool WriteOgg(const std::filesystem::path& path, const Buffer& buffer, int sampleRate,
              float quality) {
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, buffer.channels, sampleRate, quality) != 0) {
        std::fprintf(stderr, "soundgen: the encoder refuses %d channels at %d Hz\n",
                     buffer.channels, sampleRate);
        return false;
    }
    vorbis_comment_add_tag(&e.comment, "ENCODER", "washday soundgen");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, kSerial);
    e.analysing = true;

    std::vector<char> bytes;
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // The audio starts on a fresh page, as decoders expect.
    while (ogg_stream_flush(&e.stream, &page)) Append(bytes, page);

    auto drain = [&] {
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ogg_stream_pageout(&e.stream, &page)) Append(bytes, page);
            }
        }
    };
    const int frames = buffer.Frames();
    for (int start = 0; start < frames; start += kBlockFrames) {
        const int n = std::min(kBlockFrames, frames - start);
        float** planes = vorbis_analysis_buffer(&e.dsp, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < buffer.channels; ++c) planes[c][i] = buffer.At(start + i, c);
        vorbis_analysis_wrote(&e.dsp, n);
        drain();
    }
    vorbis_analysis_wrote(&e.dsp, 0);  // end of stream: the last page carries the exact length
    drain();
    while (ogg_stream_flush(&e.stream, &page)) Append(bytes, page);

    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace soundgen

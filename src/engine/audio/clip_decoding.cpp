#include "engine/audio/clip_decoding.h"

#include <SDL.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/log/log.h"

namespace engine::clip_decoding {

namespace {

bool StartsWith(std::span<const uint8_t> bytes, size_t at, const char* magic) {
    const size_t n = std::strlen(magic);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}

uint64_t LittleEndian(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// One Ogg page header at `at`: its granule position, serial number and total size.
struct OggPage {
    uint64_t granule = 0;
    uint32_t serial = 0;
    size_t headerSize = 0;
    size_t size = 0;
};

constexpr size_t kPageHeader = 27;
constexpr uint64_t kNoGranule = ~uint64_t{0};

std::optional<OggPage> PageAt(std::span<const uint8_t> bytes, size_t at) {
    if (!StartsWith(bytes, at, "OggS") || bytes.size() < at + kPageHeader) return std::nullopt;
    const uint8_t* p = bytes.data() + at;
    if (p[4] != 0) return std::nullopt;  // stream structure version
    const size_t segments = p[26];
    if (bytes.size() < at + kPageHeader + segments) return std::nullopt;
    OggPage page;
    page.granule = LittleEndian(p + 6, 8);
    page.serial = static_cast<uint32_t>(LittleEndian(p + 14, 4));
    page.headerSize = kPageHeader + segments;
    page.size = page.headerSize;
    for (size_t i = 0; i < segments; ++i) page.size += p[kPageHeader + i];
    if (bytes.size() < at + page.size) return std::nullopt;
    // The page's checksum, as the decoder checks it: a page it would skip
    // must not state the stream's length either.
    std::array<uint8_t, kPageHeader + 255> header;
    std::memcpy(header.data(), p, page.headerSize);
    ogg_page check{header.data(), static_cast<long>(page.headerSize),
                   const_cast<uint8_t*>(p + page.headerSize),
                   static_cast<long>(page.size - page.headerSize)};
    ogg_page_checksum_set(&check);
    if (std::memcmp(header.data() + 22, p + 22, 4) != 0) return std::nullopt;
    return page;
}

// The most frames an Ogg Vorbis stream of so many bytes can decode to: an
// audio packet takes at least a byte and its lacing byte and gives at most
// half the largest block (4096 frames). A stated length beyond this is a lie.
int64_t MostFramesIn(size_t bytes) {
    return static_cast<int64_t>(bytes) * 2048;
}

}  // namespace

bool IsWav(std::span<const uint8_t> bytes) {
    return StartsWith(bytes, 0, "RIFF");
}

bool IsOgg(std::span<const uint8_t> bytes) {
    return StartsWith(bytes, 0, "OggS");
}

namespace {

// A RIFF chunk that claims more bytes than the file holds (a damaged or cut
// file) would make SDL allocate all it claims, gigabytes for a few hundred
// bytes: such claims are cut down to what is there, in a copy.
std::span<const uint8_t> BoundChunkSizes(std::span<const uint8_t> bytes,
                                         std::vector<uint8_t>& mended) {
    auto claim = [&](size_t at, size_t there) {
        if (LittleEndian(bytes.data() + at, 4) <= there) return;
        if (mended.empty()) mended.assign(bytes.begin(), bytes.end());
        for (int i = 0; i < 4; ++i) mended[at + i] = static_cast<uint8_t>(there >> (8 * i));
    };
    if (bytes.size() < 12) return bytes;
    claim(4, bytes.size() - 8);
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint64_t size = LittleEndian(bytes.data() + at + 4, 4);
        const size_t left = bytes.size() - at - 8;
        if (size > left) {
            claim(at + 4, left);
            break;
        }
        at += 8 + size + (size & 1);
    }
    return mended.empty() ? bytes : std::span<const uint8_t>(mended);
}

}  // namespace

std::optional<Decoded> DecodeWav(const std::string& name, std::span<const uint8_t> original) {
    std::vector<uint8_t> mended;
    const std::span<const uint8_t> bytes = BoundChunkSizes(original, mended);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return std::nullopt;
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        Log::Warning("Audio clip '" + name + "' couldn't be read: " + SDL_GetError());
        return std::nullopt;
    }
    if (!mended.empty())
        Log::Warning("Audio clip '" + name +
                     "' is cut short: its chunks claim more bytes than the file holds");
    if (length == 0) {
        SDL_FreeWAV(buffer);
        Log::Warning("Audio clip '" + name + "' couldn't be read: its WAV data chunk is empty");
        return std::nullopt;
    }
    Decoded out;
    out.sampleRate = wavFormat.freq;
    out.channels = std::min<int>(wavFormat.channels, 2);
    SDL_AudioCVT cvt;
    int needed = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                   AUDIO_S16SYS, static_cast<Uint8>(out.channels), wavFormat.freq);
    if (needed < 0) {
        Log::Warning("Audio clip '" + name + "' has an unsupported format: " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return std::nullopt;
    }
    std::vector<uint8_t> work(static_cast<size_t>(length) * std::max(cvt.len_mult, 1));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    size_t outBytes = length;
    if (needed > 0) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning("Audio clip '" + name + "' couldn't be converted: " + SDL_GetError());
            return std::nullopt;
        }
        outBytes = static_cast<size_t>(cvt.len_cvt);
    }
    out.samples.resize(outBytes / sizeof(int16_t));
    std::memcpy(out.samples.data(), work.data(), out.samples.size() * sizeof(int16_t));
    return out;
}

// libvorbisfile over bytes in memory: the file, where the decoder reads next,
// and the decoder's state.
struct VorbisDecoder {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    OggVorbis_File file{};
    // Set when the decoder couldn't be set up for a stream (damaged codebooks)
    // or lost its footing: it is asked nothing more. libvorbis 1.3.7 keeps the
    // half-built codebooks of a failed set-up, and a second try decodes
    // through them (a division by zero).
    bool broken = false;
};

namespace {

// The frames whose samples a whole decode reserves at once for a file of so
// many bytes: lossy Vorbis rarely packs more than 32 bytes of 16-bit samples
// into one byte, so a stated length past this (plus 1 MB) is taken as a hope,
// not a promise, and the samples grow as they really decode.
int64_t PlausibleFrames(size_t bytes, int channels) {
    const int64_t sampleBytes = static_cast<int64_t>(bytes) * 32 + (int64_t{1} << 20);
    return sampleBytes / (static_cast<int64_t>(sizeof(int16_t)) * channels);
}

void DecodeAll(VorbisDecoder* vorbis, int64_t stated, Decoded& out) {
    constexpr int64_t kChunk = 4096;
    const int ch = out.channels;
    std::vector<int16_t>& s = out.samples;
    s.reserve(static_cast<size_t>(std::min(stated, PlausibleFrames(vorbis->bytes.size(), ch))) *
              ch);
    for (int64_t frames = 0; frames < stated;) {
        const int64_t want = std::min(kChunk, stated - frames);
        const size_t at = s.size();
        const size_t need = at + static_cast<size_t>(want * ch);
        if (s.capacity() < need) s.reserve(std::max(s.capacity() * 3 / 2, need));
        s.resize(need);
        const int64_t got = ReadVorbis(vorbis, s.data() + at, want, ch);
        s.resize(at + got * ch);
        frames += got;
        if (got < want) break;
    }
    if (s.capacity() - s.size() > (size_t{256} << 10) / sizeof(int16_t)) s.shrink_to_fit();
}

}  // namespace

std::optional<Decoded> DecodeOgg(const std::string& name, std::span<const uint8_t> bytes) {
    std::unique_ptr<VorbisDecoder, void (*)(VorbisDecoder*)> vorbis(OpenVorbis(bytes), CloseVorbis);
    const int64_t stated = vorbis ? ov_pcm_total(&vorbis->file, -1) : -1;
    if (stated < 0 || stated > MostFramesIn(bytes.size())) {
        Log::Warning("Audio clip '" + name + "' couldn't be read: damaged Ogg Vorbis data");
        return std::nullopt;
    }
    const vorbis_info* info = ov_info(&vorbis->file, -1);
    Decoded out;
    out.sampleRate = static_cast<int>(info->rate);
    out.channels = std::min(info->channels, 2);
    DecodeAll(vorbis.get(), stated, out);
    const int64_t frames = static_cast<int64_t>(out.samples.size()) / out.channels;
    if (frames == 0) {
        Log::Warning("Audio clip '" + name + "' holds no samples");
        return std::nullopt;
    }
    if (frames < stated)
        Log::Warning("Audio clip '" + name + "' is damaged: " + std::to_string(frames) +
                     " of its " + std::to_string(stated) + " frames decode; the rest is left out");
    return out;
}

std::optional<OggLayout> ReadOggLayout(std::span<const uint8_t> bytes) {
    // The first page holds the identification header: "\x01vorbis", version,
    // channels, sample rate.
    auto first = PageAt(bytes, 0);
    if (!first || first->size - first->headerSize < 30) return std::nullopt;
    const uint8_t* id = bytes.data() + first->headerSize;
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0 || LittleEndian(id + 7, 4) != 0)
        return std::nullopt;
    OggLayout layout;
    layout.channels = std::clamp<int>(id[11], 1, 2);
    layout.sampleRate = static_cast<int>(LittleEndian(id + 12, 4));
    if (id[11] == 0 || layout.sampleRate <= 0) return std::nullopt;
    // The length is the granule position of the stream's last page that ends a packet.
    for (size_t at = bytes.size() - std::min(bytes.size(), kPageHeader);; --at) {
        auto page = PageAt(bytes, at);
        if (page && page->serial == first->serial && page->granule != kNoGranule) {
            layout.frames = static_cast<int64_t>(page->granule);
            if (layout.frames < 0 || layout.frames > MostFramesIn(bytes.size()))
                return std::nullopt;
            return layout;
        }
        if (at == 0) break;
    }
    return std::nullopt;
}

Tallies& Tally() {
    static Tallies tallies;
    return tallies;
}

namespace {

size_t ReadBytes(void* into, size_t size, size_t count, void* source) {
    auto* d = static_cast<VorbisDecoder*>(source);
    if (size == 0) return 0;
    const size_t n = std::min(count, (d->bytes.size() - d->at) / size);
    if (n > 0) std::memcpy(into, d->bytes.data() + d->at, n * size);
    d->at += n * size;
    return n;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* d = static_cast<VorbisDecoder*>(source);
    const auto size = static_cast<int64_t>(d->bytes.size());
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(d->at) : size;
    if (offset < -base || offset > size - base) return -1;
    d->at = static_cast<size_t>(base + offset);
    return 0;
}

long TellBytes(void* source) {
    return static_cast<long>(static_cast<VorbisDecoder*>(source)->at);
}

int16_t ToPcm16(float v) {
    v *= 32768.0f;
    v = v < 32767.0f ? (v > -32768.0f ? v : -32768.0f) : 32767.0f;  // NaN goes to the floor too
    return static_cast<int16_t>(static_cast<int>(v + (v < 0.0f ? -0.5f : 0.5f)));
}

// Where each channel of a stream sits, in Vorbis order: 'L', 'R', 'C' (both
// sides) or '-' (left out: the low-frequency channel). Past eight channels the
// order is the file's own: they alternate.
char Side(int channels, int c) {
    static const char* const kLayouts[] = {"LCR", "LRLR", "LCRLR", "LCRLR-", "LCRLRC-", "LCRLRLR-"};
    if (channels >= 3 && channels <= 8) return kLayouts[channels - 3][c];
    return c % 2 == 0 ? 'L' : 'R';
}

// `frames` frames of `from` planar float channels, interleaved into `to`
// 16-bit channels: equal counts copy, mono doubles, more are averaged (per
// side for stereo).
void Interleave(float** pcm, int from, long frames, int16_t* out, int to) {
    if (from <= 2 && to <= 2) {
        const float* left = pcm[0];
        const float* right = pcm[from - 1];  // the same channel for mono
        if (to == 2)
            for (long f = 0; f < frames; ++f) {
                out[2 * f] = ToPcm16(left[f]);
                out[2 * f + 1] = ToPcm16(right[f]);
            }
        else
            for (long f = 0; f < frames; ++f) out[f] = ToPcm16(0.5f * (left[f] + right[f]));
        return;
    }
    std::vector<float> left(from), right(from);
    float sumLeft = 0, sumRight = 0;
    for (int c = 0; c < from; ++c) {
        const char side = to == 1 ? 'C' : Side(from, c);
        left[c] = side == 'L' ? 1.0f : side == 'C' ? 0.7071f : 0.0f;
        right[c] = side == 'R' ? 1.0f : side == 'C' ? 0.7071f : 0.0f;
        sumLeft += left[c];
        sumRight += right[c];
    }
    for (long f = 0; f < frames; ++f) {
        float l = 0, r = 0;
        for (int c = 0; c < from; ++c) {
            l += left[c] * pcm[c][f];
            r += right[c] * pcm[c][f];
        }
        out[f * to] = ToPcm16(l / sumLeft);
        if (to == 2) out[f * to + 1] = ToPcm16(r / sumRight);
    }
}

}  // namespace

VorbisDecoder* OpenVorbis(std::span<const uint8_t> bytes) {
    Tally().decodersOpened.fetch_add(1, std::memory_order_relaxed);
    auto decoder = std::make_unique<VorbisDecoder>();
    decoder->bytes = bytes;
    const ov_callbacks memory{ReadBytes, SeekBytes, nullptr, TellBytes};
    // A failed open has released all it took.
    if (ov_open_callbacks(decoder.get(), &decoder->file, nullptr, 0, memory) != 0) return nullptr;
    const vorbis_info* info = ov_info(&decoder->file, -1);
    if (!info || info->channels < 1 || info->rate <= 0 || info->rate > INT32_MAX) {
        ov_clear(&decoder->file);
        return nullptr;
    }
    return decoder.release();
}

void CloseVorbis(VorbisDecoder* decoder) {
    if (!decoder) return;
    ov_clear(&decoder->file);
    delete decoder;
}

int64_t ReadVorbis(VorbisDecoder* decoder, int16_t* out, int64_t frames, int channels) {
    // A gap in the data is skipped; so many in one read means there is no more.
    constexpr int kMostGaps = 64;
    int64_t got = 0;
    if (decoder->broken) return 0;
    for (int gaps = 0; got < frames;) {
        float** pcm = nullptr;
        int link = 0;
        const long n = ov_read_float(
            &decoder->file, &pcm, static_cast<int>(std::min<int64_t>(frames - got, 4096)), &link);
        if (n == OV_HOLE && ++gaps < kMostGaps) continue;
        if (n < 0 && n != OV_HOLE) decoder->broken = true;
        if (n <= 0) break;
        const vorbis_info* info = ov_info(&decoder->file, -1);
        if (!info || info->channels < 1) break;
        Interleave(pcm, info->channels, n, out + got * channels, channels);
        got += n;
    }
    return got;
}

bool SeekVorbis(VorbisDecoder* decoder, int64_t frame) {
    if (decoder->broken) return false;
    const int result = ov_pcm_seek(&decoder->file, frame);
    // A frame past the end is only out of reach; anything else is damage.
    if (result != 0 && result != OV_EINVAL) decoder->broken = true;
    return result == 0;
}

bool IsBroken(const VorbisDecoder* decoder) {
    return decoder->broken;
}

}  // namespace engine::clip_decoding

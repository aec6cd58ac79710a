// Mixing cost: 32 playing sources into 10 ms of stereo output.
// Target: at most 0.1 ms per 10 ms block.
// And one game frame's mix (1/60 s of output) with the title music streaming
// from its Ogg file plus two effects, against the same with the music decoded
// whole. Target: streaming adds at most 0.1 ms per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/audio/mixer.h"

namespace {

using engine::AudioClip;
using engine::AudioVoice;
using engine::Mixer;

constexpr int kSources = 32;
constexpr int kBlock = 480;  // 10 ms at 48 kHz

std::shared_ptr<const AudioClip> Tone(int rate, int channels, double seconds, double hz) {
    const size_t frames = size_t(rate * seconds);
    std::vector<float> s(frames * channels);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * channels + c] = 0.1f * float(std::sin(hz * i / rate));
    return std::make_shared<AudioClip>("tone", rate, channels, std::move(s));
}

void Run(benchmark::State& state, int rate, int channels, bool ramp) {
    Mixer mixer(48000, 2);
    auto clip = Tone(rate, channels, 1.0, 2000.0);
    std::vector<AudioVoice> voices(kSources);
    std::vector<AudioVoice*> list;
    for (int i = 0; i < kSources; ++i) {
        voices[i].clip = clip;
        voices[i].loop = true;
        voices[i].playing = true;
        voices[i].position = i * 997;
        voices[i].gain = voices[i].appliedGain = 0.5f;
        list.push_back(&voices[i]);
    }
    std::vector<float> out(kBlock * 2);
    bool up = false;
    for (auto _ : state) {
        if (ramp) {
            // Every source changes volume every block, as in a cross-fade.
            up = !up;
            for (auto& v : voices) v.gain = up ? 0.6f : 0.5f;
        }
        mixer.Mix(list.data(), kSources, out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_Mix32SameRateMono(benchmark::State& s) {
    Run(s, 48000, 1, false);
}
void BM_Mix32SameRateStereo(benchmark::State& s) {
    Run(s, 48000, 2, false);
}
void BM_Mix32Resampled44k(benchmark::State& s) {
    Run(s, 44100, 2, false);
}
void BM_Mix32SameRateMonoGainChanging(benchmark::State& s) {
    Run(s, 48000, 1, true);
}

BENCHMARK(BM_Mix32SameRateMono)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mix32SameRateStereo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mix32Resampled44k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mix32SameRateMonoGainChanging)->Unit(benchmark::kMicrosecond);

constexpr int kFrameBlock = 800;  // 1/60 s at 48 kHz

// The title music's Ogg file from the built assets (the benchmark is skipped without it).
std::optional<std::vector<uint8_t>> MusicFile(benchmark::State& state) {
    engine::Assets::SetRoot(WASHDAY_BENCH_ASSET_DIR);
    auto bytes = engine::Assets::LoadBytes("Sound/BGM_001");
    if (!bytes) state.SkipWithError("no Sound/BGM_001 in the built assets");
    return bytes;
}

void MixFrames(benchmark::State& state, bool streamed) {
    auto bytes = MusicFile(state);
    if (!bytes) return;
    std::shared_ptr<const AudioClip> music =
        streamed ? AudioClip::Stream("BGM_001", *bytes) : AudioClip::Decode("BGM_001", *bytes);
    auto effect = Tone(48000, 1, 0.5, 3000.0);
    AudioVoice voices[3];
    voices[0].clip = music;
    voices[1].clip = voices[2].clip = effect;
    voices[2].position = 9000;
    for (AudioVoice& v : voices) {
        v.loop = v.playing = true;
        v.gain = v.appliedGain = 0.8f;
    }
    AudioVoice* list[] = {&voices[0], &voices[1], &voices[2]};
    Mixer mixer(48000, 2);
    std::vector<float> out(kFrameBlock * 2);
    // Frames in a row, as a game plays: the music's decoder reads on (and wraps).
    for (auto _ : state) {
        mixer.Mix(list, 3, out.data(), kFrameBlock);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_MixFrameMusicStreamed(benchmark::State& s) {
    MixFrames(s, true);
}
void BM_MixFrameMusicDecodedWhole(benchmark::State& s) {
    MixFrames(s, false);
}
BENCHMARK(BM_MixFrameMusicStreamed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixFrameMusicDecodedWhole)->Unit(benchmark::kMicrosecond);

// The whole title music decoded into memory, as a resident clip is: the
// decoder's own speed.
void BM_DecodeMusicWhole(benchmark::State& state) {
    auto bytes = MusicFile(state);
    if (!bytes) return;
    for (auto _ : state) {
        auto clip = AudioClip::Decode("BGM_001", *bytes);
        benchmark::DoNotOptimize(clip ? clip->Frames() : 0);
    }
}
BENCHMARK(BM_DecodeMusicWhole)->Unit(benchmark::kMillisecond);

// What a first play costs in the frame it happens: the largest effect read
// and decoded, and the music's first chunk with its decoder set up afresh
// (a later play borrows the decoder back and only seeks to the start).
void BM_FirstPlayOfTheLargestEffect(benchmark::State& state) {
    engine::Assets::SetRoot(WASHDAY_BENCH_ASSET_DIR);
    for (auto _ : state) {
        auto clip = AudioClip::FromAsset("Sound/02_pour");
        benchmark::DoNotOptimize(clip ? clip->Frames() : 0);
    }
}
BENCHMARK(BM_FirstPlayOfTheLargestEffect)->Unit(benchmark::kMicrosecond);

void BM_MusicFirstChunk(benchmark::State& state, bool freshDecoder) {
    auto bytes = MusicFile(state);
    if (!bytes) return;
    std::shared_ptr<const AudioClip> music = AudioClip::Stream("BGM_001", *bytes);
    for (auto _ : state) {
        if (freshDecoder) {
            state.PauseTiming();
            music = AudioClip::Stream("BGM_001", *bytes);
            state.ResumeTiming();
        }
        engine::ClipStream stream(music);
        benchmark::DoNotOptimize(stream.At(0).data);
    }
}
void BM_MusicFirstChunkFreshDecoder(benchmark::State& s) {
    BM_MusicFirstChunk(s, true);
}
void BM_MusicFirstChunkBorrowedDecoder(benchmark::State& s) {
    BM_MusicFirstChunk(s, false);
}
BENCHMARK(BM_MusicFirstChunkFreshDecoder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MusicFirstChunkBorrowedDecoder)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

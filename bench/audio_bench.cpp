// Mixing cost: 32 playing sources into 10 ms of stereo output.
// Target: at most 0.1 ms per 10 ms block.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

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

}  // namespace

BENCHMARK_MAIN();

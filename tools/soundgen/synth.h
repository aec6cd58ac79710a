#pragma once
// Small synthesis toolkit for the sound generator: buffers, a deterministic
// random source, filters, envelopes and a plucked string. Everything runs at
// one sample rate and is reproducible bit for bit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int SAMPLE_RATE = 48000;
constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 2.0f * PI;

inline int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * SAMPLE_RATE));
}

// Equal-tempered pitch: MIDI note number to Hz (69 = A4 = 440 Hz).
inline float NoteHz(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

// Interleaved float audio, one or two channels.
struct Buffer {
    Buffer() = default;
    Buffer(int frames, int channels)
        : channels(channels), data(static_cast<size_t>(frames) * channels, 0.0f) {}
    int Frames() const { return channels ? static_cast<int>(data.size()) / channels : 0; }
    float& At(int frame, int channel) {
        return data[static_cast<size_t>(frame) * channels + channel];
    }
    float At(int frame, int channel) const {
        return data[static_cast<size_t>(frame) * channels + channel];
    }
    // Adds a mono signal at `start` with a constant-power pan (-1 left .. 1 right).
    void AddMono(const std::vector<float>& mono, int start, float gain, float pan = 0.0f) {
        float l = gain, r = gain;
        if (channels == 2) {
            float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * PI;
            l = gain * std::cos(angle) * 1.41421356f;
            r = gain * std::sin(angle) * 1.41421356f;
        }
        const int frames = Frames();
        const int first = std::max(0, -start);
        const int last = std::min(static_cast<int>(mono.size()), frames - start);
        const float* src = mono.data();
        float* dst = data.data();
        if (channels == 2) {
            for (int i = first; i < last; ++i) {
                dst[2 * (start + i)] += l * src[i];
                dst[2 * (start + i) + 1] += r * src[i];
            }
        } else {
            for (int i = first; i < last; ++i) dst[start + i] += l * src[i];
        }
    }
    void Scale(float gain) {
        for (float& s : data) s *= gain;
    }
    float Peak() const {
        float p = 0;
        for (float s : data) {
            float a = s < 0 ? -s : s;
            if (a > p) p = a;
        }
        return p;
    }

    int channels = 1;
    std::vector<float> data;
};

// xorshift64*: fast, deterministic, good enough for noise and humanising.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    float Noise() { return Unit() * 2.0f - 1.0f; }

  private:
    uint64_t state_;
};

// RBJ biquad, transposed direct form II.
class Biquad {
  public:
    static Biquad LowPass(float hz, float q) { return Make(0, hz, q); }
    static Biquad HighPass(float hz, float q) { return Make(1, hz, q); }
    static Biquad BandPass(float hz, float q) { return Make(2, hz, q); }

    // Re-tunes without clearing the state (for sweeps).
    void Set(int kind, float hz, float q) {
        hz = std::clamp(hz, 10.0f, SAMPLE_RATE * 0.45f);
        float w = TWO_PI * hz / SAMPLE_RATE;
        float cw = std::cos(w), alpha = std::sin(w) / (2.0f * q);
        float b0, b1, b2;
        if (kind == 0) {
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
        } else if (kind == 1) {
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
        } else {
            b0 = alpha, b1 = 0, b2 = -alpha;
        }
        float a0 = 1 + alpha;
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
        a1_ = -2 * cw / a0, a2_ = (1 - alpha) / a0;
    }
    float Process(float x) {
        float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    void Coefficients(float b0, float b1, float b2, float a1, float a2) {
        b0_ = b0, b1_ = b1, b2_ = b2, a1_ = a1, a2_ = a2;
    }

  private:
    static Biquad Make(int kind, float hz, float q) {
        Biquad b;
        b.Set(kind, hz, q);
        return b;
    }
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

// One-pole smoother / low-pass.
class OnePole {
  public:
    explicit OnePole(float hz = 1000.0f) { SetHz(hz); }
    void SetHz(float hz) { a_ = std::exp(-TWO_PI * hz / SAMPLE_RATE); }
    float Process(float x) { return y_ = x + a_ * (y_ - x); }

  private:
    float a_ = 0, y_ = 0;
};

// Attack-decay-sustain-release envelope value at time t for a note held
// `hold` seconds (release starts then).
inline float Adsr(float t, float hold, float attack, float decay, float sustain, float release) {
    auto held = [&](float x) {
        if (x < attack) return x / attack;
        x -= attack;
        return sustain + (1.0f - sustain) * std::exp(-x / std::max(decay, 1e-4f));
    };
    if (t < 0) return 0;
    if (t < hold) return held(t);
    float r = t - hold;
    if (r >= release) return 0;
    // A raised-cosine release lands on zero with zero slope: no click.
    return held(hold) * 0.5f * (1.0f + std::cos(PI * r / release));
}

// Percussive envelope: short linear attack, exponential decay, and a final
// fade so that the sound reaches exactly zero at `length`.
inline float Perc(float t, float attack, float decay, float length) {
    if (t < 0 || t >= length) return 0;
    float a = t < attack ? t / attack : std::exp(-(t - attack) / decay);
    float fadeStart = length * 0.8f;
    if (t > fadeStart) a *= 0.5f * (1.0f + std::cos(PI * (t - fadeStart) / (length - fadeStart)));
    return a;
}

// Fades the ends of a buffer (raised cosine) so it starts and ends at zero.
inline void FadeEnds(Buffer& b, float inSeconds, float outSeconds) {
    int n = b.Frames();
    int in = std::min(n, Samples(inSeconds)), out = std::min(n, Samples(outSeconds));
    for (int i = 0; i < in; ++i) {
        float g = 0.5f * (1.0f - std::cos(PI * i / in));
        for (int c = 0; c < b.channels; ++c) b.At(i, c) *= g;
    }
    for (int i = 0; i < out; ++i) {
        float g = 0.5f * (1.0f - std::cos(PI * i / out));
        for (int c = 0; c < b.channels; ++c) b.At(n - 1 - i, c) *= g;
    }
}

// Karplus-Strong plucked string with a noise excitation; `damp` (0..1)
// shortens the ring (a palm-muted chop is about 0.5). An all-pass in the loop
// carries the fractional part of the period, so the string is in tune.
inline std::vector<float> Pluck(float hz, float seconds, float brightness, float damp, Rng& rng) {
    const int n = Samples(seconds);
    const float delay = SAMPLE_RATE / hz - 0.5f;  // the averaging filter adds half a sample
    const int period = std::max(2, static_cast<int>(delay - 0.1f));
    const float frac = delay - period;
    const float c = (1.0f - frac) / (1.0f + frac);
    std::vector<float> line(period);
    OnePole tone(800.0f + 7000.0f * brightness);
    for (float& s : line) s = tone.Process(rng.Noise());
    float mean = 0;
    for (float s : line) mean += s;
    mean /= period;
    for (float& s : line) s -= mean;
    std::vector<float> out(n);
    const float loss = 0.4985f - 0.012f * damp;
    int idx = 0;
    float prev = 0, apIn = 0, apOut = 0;
    for (int i = 0; i < n; ++i) {
        float cur = line[idx];
        out[i] = cur;
        float avg = loss * (cur + prev);
        prev = cur;
        apOut = c * avg + apIn - c * apOut;
        apIn = avg;
        line[idx] = apOut;
        if (++idx == period) idx = 0;
    }
    return out;
}

}  // namespace soundgen

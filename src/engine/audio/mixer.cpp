#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Brings a position past the clip's end back into it (loop) or ends the voice.
bool KeepInside(AudioVoice& v, int64_t frames) {
    if (v.position < double(frames)) return true;
    if (v.loop && frames > 0) {
        v.position = std::fmod(v.position, double(frames));
        return true;
    }
    v.playing = false;
    v.position = 0;
    return false;
}

constexpr float TO_FLOAT = 1.0f / 32768.0f;
// A first frame this quiet counts as silence (about -60 dB).
constexpr int SILENT = 33;

// `s` holds one frame in sample units; `g` already includes TO_FLOAT.
template <int SC, int OC>
inline void Put(float* out, const float* s, float g) {
    if constexpr (SC == 1 && OC == 1) {
        out[0] += g * s[0];
    } else if constexpr (SC == 1 && OC == 2) {
        out[0] += g * s[0];
        out[1] += g * s[0];
    } else if constexpr (SC == 2 && OC == 1) {
        out[0] += g * 0.5f * (s[0] + s[1]);
    } else {
        out[0] += g * s[0];
        out[1] += g * s[1];
    }
}

template <int SC, int OC>
inline void PutFrame(float* out, const int16_t* a, float g) {
    float s[SC];
    for (int c = 0; c < SC; ++c) s[c] = float(a[c]);
    Put<SC, OC>(out, s, g * TO_FLOAT);
}

template <int SC, int OC>
inline void PutLerp(float* out, const int16_t* a, const int16_t* b, float t, float g) {
    float s[SC];
    for (int c = 0; c < SC; ++c) s[c] = float(a[c]) + float(b[c] - a[c]) * t;
    Put<SC, OC>(out, s, g * TO_FLOAT);
}

// Same-rate copy from an integral position: every read is inside the window.
template <int SC, int OC, bool RAMP>
void Direct(const int16_t* src, int n, float* out, float& g, float dg) {
    if constexpr (RAMP) {
        for (int i = 0; i < n; ++i) {
            g += dg;
            PutFrame<SC, OC>(out + i * OC, src + i * SC, g);
        }
    } else if constexpr (SC == OC) {
        // The common case, written flat so that it vectorises.
        const float gain = g * TO_FLOAT;
        for (int i = 0; i < n * SC; ++i) out[i] += gain * float(src[i]);
    } else {
        const float gain = g;
        for (int i = 0; i < n; ++i) PutFrame<SC, OC>(out + i * OC, src + i * SC, gain);
    }
}

// Linear interpolation from `pos`, counted from the window's first frame; the
// caller guarantees floor(pos + i·step) + 1 lies inside the window.
template <int SC, int OC, bool RAMP>
void Lerp(const int16_t* data, double pos, double step, int n, float* out, float& g, float dg) {
    for (int i = 0; i < n; ++i) {
        double p = pos + i * step;
        int64_t idx = static_cast<int64_t>(p);
        float t = static_cast<float>(p - double(idx));
        if constexpr (RAMP) g += dg;
        PutLerp<SC, OC>(out + i * OC, data + idx * SC, data + (idx + 1) * SC, t, g);
    }
}

// The clip's frames around `frame`: the whole clip when resident, else the
// voice's stream (made here, at the first mix).
ClipWindow WindowAt(AudioVoice& v, int64_t frame) {
    if (!v.clip->IsStreamed()) return {v.clip->Samples().data(), 0, v.clip->Frames()};
    if (!v.stream || &v.stream->Clip() != v.clip.get())
        v.stream = std::make_shared<ClipStream>(v.clip);
    return v.stream->At(frame);
}

template <int SC, int OC>
void AddVoice(AudioVoice& v, float* out, int frames, int outRate) {
    const AudioClip& clip = *v.clip;
    const int64_t total = clip.Frames();
    const double step = double(clip.SampleRate()) / outRate;
    if (v.fromStart) {
        // A clip that starts from silence keeps its own attack; one that does
        // not (a loop's wrap point) fades in.
        v.fromStart = false;
        const int16_t* first = WindowAt(v, 0).Frame(0, SC);
        if (std::abs(first[0]) < SILENT && std::abs(first[SC - 1]) < SILENT) v.appliedGain = v.gain;
    }
    const float target = v.gain;
    const int ramp = v.appliedGain != target ? std::min(frames, Mixer::RAMP_FRAMES) : 0;
    const float dg = ramp > 0 ? (target - v.appliedGain) / ramp : 0.0f;
    float g = v.appliedGain;

    int done = 0;
    while (done < frames && KeepInside(v, total)) {
        const bool ramping = done < ramp;
        int limit = frames - done;
        if (ramping) limit = std::min(limit, ramp - done);
        float* dst = out + static_cast<size_t>(done) * OC;
        const int64_t idx = static_cast<int64_t>(v.position);
        const ClipWindow w = WindowAt(v, idx);
        int n;
        if (step == 1.0 && v.position == double(idx)) {
            n = static_cast<int>(std::min<int64_t>(limit, w.End() - idx));
            const int16_t* src = w.Frame(idx, SC);
            if (ramping)
                Direct<SC, OC, true>(src, n, dst, g, dg);
            else
                Direct<SC, OC, false>(src, n, dst, g, dg);
            v.position += n;
        } else {
            // Interpolation reads a frame and the next: stay below the last of both.
            const int64_t lastB = std::min(total, w.End()) - 1;
            const double room = double(lastB) - v.position;
            int64_t k = room > 0 ? static_cast<int64_t>(std::ceil(room / step)) : 0;
            // Same expression as in Lerp, so rounding cannot read past the end.
            while (k > 0 && v.position + double(k - 1) * step >= double(lastB)) --k;
            if (k == 0) {
                // The clip's last frame: it blends into the loop's first frame, or holds.
                int16_t last[SC];
                std::copy_n(w.Frame(total - 1, SC), SC, last);
                const int16_t* next = last;
                if (v.loop) next = WindowAt(v, 0).Frame(0, SC);
                float t = static_cast<float>(v.position - double(total - 1));
                if (ramping) g += dg;
                PutLerp<SC, OC>(dst, last, next, t, g);
                v.position += step;
                n = 1;
            } else {
                n = static_cast<int>(std::min<int64_t>(limit, k));
                const double from = v.position - double(w.first);
                if (ramping)
                    Lerp<SC, OC, true>(w.data, from, step, n, dst, g, dg);
                else
                    Lerp<SC, OC, false>(w.data, from, step, n, dst, g, dg);
                v.position += n * step;
            }
        }
        done += n;
    }
    // A clip that ran out exactly at the block's end is over now, not next block.
    if (v.playing) KeepInside(v, total);
    v.appliedGain = target;
}

}  // namespace

Mixer::Mixer(int sampleRate, int channels)
    : sampleRate_(std::max(sampleRate, 1)), channels_(std::clamp(channels, 1, 2)) {}

void Mixer::Add(AudioVoice& voice, float* out, int frames) const {
    if (!voice.playing || frames <= 0) return;
    if (!voice.clip || voice.clip->Frames() == 0) {
        voice.playing = false;
        voice.position = 0;
        return;
    }
    // A silent voice only needs its clock moved on.
    if (voice.gain == 0.0f && voice.appliedGain == 0.0f) {
        Skip(voice, frames);
        return;
    }
    const bool stereoClip = voice.clip->Channels() == 2;
    if (channels_ == 2) {
        if (stereoClip)
            AddVoice<2, 2>(voice, out, frames, sampleRate_);
        else
            AddVoice<1, 2>(voice, out, frames, sampleRate_);
    } else {
        if (stereoClip)
            AddVoice<2, 1>(voice, out, frames, sampleRate_);
        else
            AddVoice<1, 1>(voice, out, frames, sampleRate_);
    }
}

void Mixer::Skip(AudioVoice& voice, int frames) const {
    if (!voice.playing) return;
    voice.appliedGain = voice.gain;
    voice.fromStart = false;
    if (!voice.clip) {
        voice.playing = false;
        voice.position = 0;
        return;
    }
    voice.position += double(frames) * voice.clip->SampleRate() / sampleRate_;
    KeepInside(voice, voice.clip->Frames());
}

void Mixer::Mix(AudioVoice* const* voices, int count, float* out, int frames) const {
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * channels_);
    for (int i = 0; i < count; ++i) Add(*voices[i], out, frames);
    Limit(out, frames * channels_);
}

void Mixer::Advance(AudioVoice& voice, double seconds) {
    if (!voice.playing) return;
    voice.appliedGain = voice.gain;
    voice.fromStart = false;
    if (!voice.clip) {
        voice.playing = false;
        voice.position = 0;
        return;
    }
    voice.position += seconds * voice.clip->SampleRate();
    KeepInside(voice, voice.clip->Frames());
}

void Mixer::Limit(float* samples, int count) {
    for (int i = 0; i < count; ++i) samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
}

}  // namespace engine

// The game's sound effects. Every one starts and ends at zero amplitude; the
// pour loop is rendered circularly so its loop point has no seam.
#include "sounds.h"

namespace soundgen {

namespace {

// A rising-pitch bubble: the sound of an air pocket closing in water.
std::vector<float> Bubble(float hz, float seconds, float rise) {
    std::vector<float> out(Samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        phase += TWO_PI * hz * (1.0f + rise * t / seconds) / SAMPLE_RATE;
        out[i] = std::sin(float(phase)) * Perc(t, 0.002f, seconds / 3.0f, seconds);
    }
    return out;
}

// Filtered noise whose filter ran round the loop once first, so it is
// continuous across the wrap.
std::vector<float> LoopedNoise(int frames, Biquad filter, Rng& rng) {
    std::vector<float> noise(frames);
    for (float& s : noise) s = rng.Noise();
    const int warm = std::min(frames, Samples(0.5));
    for (int i = frames - warm; i < frames; ++i) filter.Process(noise[i]);
    std::vector<float> out(frames);
    for (int i = 0; i < frames; ++i) out[i] = filter.Process(noise[i]);
    return out;
}

}  // namespace

// A friendly two-note "pi-pon" with a tiny tick on the press.
Buffer ButtonClick() {
    const float length = 0.32f;
    Buffer b(Samples(length), 1);
    Rng rng(1);
    Biquad tick = Biquad::HighPass(3500.0f, 0.7f);
    for (int i = 0; i < b.Frames(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        float v = 0;
        if (t < 0.004f) v += 0.35f * tick.Process(rng.Noise()) * (1.0f - t / 0.004f);
        const float notes[2][3] = {{NoteHz(88), 0.0f, 0.045f}, {NoteHz(93), 0.065f, 0.075f}};
        for (auto& n : notes) {
            float tn = t - n[1];
            if (tn < 0) continue;
            float p = TWO_PI * n[0] * tn;
            v += (std::sin(p) + 0.15f * std::sin(2 * p)) * Perc(tn, 0.0015f, n[2], length - n[1]);
        }
        b.At(i, 0) = v;
    }
    FadeEnds(b, 0.0005f, 0.03f);
    return b;
}

// A soft "bloop" with a cloth thump: the garment lands in the basket.
Buffer CatchPop() {
    const float length = 0.3f;
    Buffer b(Samples(length), 1);
    Rng rng(2);
    OnePole cloth(1500.0f);
    double phase = 0;
    for (int i = 0; i < b.Frames(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        float hz = 300.0f * std::pow(640.0f / 300.0f, std::min(t / 0.06f, 1.0f));
        phase += TWO_PI * hz / SAMPLE_RATE;
        float pop = std::sin(float(phase)) * Perc(t, 0.003f, 0.07f, length);
        float thump = std::sin(TWO_PI * 110.0f * t) * Perc(t, 0.002f, 0.05f, length);
        float swish = cloth.Process(rng.Noise()) * Perc(t, 0.001f, 0.015f, 0.1f);
        b.At(i, 0) = pop + 0.5f * thump + 0.5f * swish;
    }
    return b;
}

// Detergent pouring out of a bottle: a lapping stream with glugs, 2.4 s loop.
Buffer PourGlug() {
    const int loop = Samples(2.4);
    Rng rng(3);
    Buffer b(loop + Samples(0.4), 1);
    // The stream: band-limited noise that swells three times per loop.
    auto stream = LoopedNoise(loop, Biquad::BandPass(650.0f, 0.8f), rng);
    auto trickle = LoopedNoise(loop, Biquad::BandPass(2200.0f, 1.5f), rng);
    for (int i = 0; i < loop; ++i) {
        float phase = TWO_PI * float(i) / loop;
        float swell = 0.75f + 0.25f * std::sin(3 * phase) + 0.08f * std::sin(7 * phase + 1.0f);
        b.At(i, 0) = (0.5f * stream[i] + 0.12f * trickle[i]) * swell;
    }
    // Glugs: pairs of low bubbles, about six a second.
    float t = 0.02f;
    while (t < 2.4f) {
        float hz = rng.Range(170.0f, 320.0f);
        float dur = rng.Range(0.06f, 0.09f);
        b.AddMono(Bubble(hz, dur, 1.1f), Samples(t), rng.Range(0.45f, 0.6f));
        b.AddMono(Bubble(hz * 1.35f, dur * 0.8f, 0.9f), Samples(t + dur * 0.55f),
                  rng.Range(0.25f, 0.35f));
        t += rng.Range(0.13f, 0.2f);
    }
    FoldTail(b, loop);
    return b;
}

// The iron's steam: a soft button click, then from 0.5 s a "pshhh" that
// fades away. The game starts it 0.5 s in, right at the burst.
Buffer SteamHiss() {
    const float length = 1.6f;
    Buffer b(Samples(length), 1);
    Rng rng(4);
    Biquad high = Biquad::HighPass(2400.0f, 0.7f);
    Biquad low = Biquad::LowPass(9000.0f, 0.7f);
    Biquad crackle = Biquad::BandPass(4200.0f, 4.0f);
    OnePole flutter(14.0f);
    for (int i = 0; i < b.Frames(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        float noise = low.Process(high.Process(rng.Noise()));
        float env;
        if (t < 0.5f) {
            env = 0.12f * std::max(0.0f, (t - 0.3f) / 0.2f);  // steam building up
        } else {
            float u = t - 0.5f;
            env = std::min(1.0f, u / 0.025f) * (0.35f + 0.65f * std::exp(-u / 0.25f));
            env *= Perc(u, 0.0001f, 100.0f, length - 0.5f);
        }
        float wobble = 1.0f + 0.5f * flutter.Process(rng.Noise() * 6.0f);
        float v = noise * env * wobble;
        // Sparse sizzle in the burst.
        if (t > 0.5f && rng.Unit() < 0.0008f)
            v += crackle.Process(rng.Noise() * 3.0f) * env;
        else
            v += crackle.Process(0.0f) * env;
        // The iron's button.
        float tc = t - 0.03f;
        if (tc >= 0 && tc < 0.03f)
            v += 0.25f * std::sin(TWO_PI * 1900.0f * tc) * Perc(tc, 0.0008f, 0.006f, 0.03f);
        b.At(i, 0) = v;
    }
    FadeEnds(b, 0.002f, 0.05f);
    return b;
}

// A short brass fanfare: G-C-E up to a held C major chord, with sparkle.
Buffer CheerFanfare() {
    const float length = 1.6f;
    Buffer b(Samples(length), 1);
    Rng rng(5);
    auto brass = [&](float hz, float start, float hold, float gain) {
        const float release = 0.28f;
        std::vector<float> v(Samples(hold + release));
        double phase = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            float t = float(i) / SAMPLE_RATE;
            float vib = t > 0.25f ? 0.004f * std::sin(TWO_PI * 5.8f * (t - 0.25f)) : 0.0f;
            phase += TWO_PI * hz * (1.0f + vib) / SAMPLE_RATE;
            float env = Adsr(t, hold, 0.02f, 0.15f, 0.8f, release);
            // Brighter while loud, like a real horn.
            float bright = 0.35f + 0.4f * env;
            float s1 = std::sin(float(phase)), c1 = std::cos(float(phase));
            float prev = 0, cur = s1, sum = 0, weight = 1;
            for (int n = 1; n <= 10; ++n) {
                sum += weight / n * cur;
                float next = 2 * c1 * cur - prev;
                prev = cur;
                cur = next;
                weight *= bright;
            }
            v[i] = sum * env;
        }
        b.AddMono(v, Samples(start), gain);
    };
    const float step = 0.085f;
    brass(NoteHz(67), 0.0f, step * 0.9f, 0.32f);
    brass(NoteHz(72), step, step * 0.9f, 0.32f);
    brass(NoteHz(76), step * 2, step * 0.9f, 0.32f);
    const float chordAt = step * 3;
    for (int note : {60, 64, 67, 72}) brass(NoteHz(float(note)), chordAt, 0.95f, 0.16f);
    brass(NoteHz(79), chordAt, 0.95f, 0.3f);
    for (int k = 0; k < 4; ++k) {
        const int sparkle[4] = {84, 88, 91, 96};
        b.AddMono(Glockenspiel(NoteHz(float(sparkle[k])), 0.8f), Samples(chordAt + 0.06f * k),
                  0.12f);
    }
    b.AddMono(Kick(), Samples(chordAt), 0.3f);
    b.AddMono(Clap(rng), Samples(chordAt), 0.18f);
    b.AddMono(Splash(rng), Samples(chordAt), 0.1f);
    FadeEnds(b, 0.002f, 0.15f);
    return b;
}

// An airy swish that sweeps up and down and travels left to right.
Buffer ThrowWhoosh() {
    const float length = 0.6f;
    Buffer b(Samples(length), 2);
    Rng rng(6);
    Biquad bandA, bandB;
    for (int i = 0; i < b.Frames(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        float u = t / length;
        float sweep = std::sin(PI * std::pow(u, 0.8f));
        bandA.Set(2, 380.0f + 1700.0f * sweep * sweep, 1.4f);
        bandB.Set(2, 900.0f + 3200.0f * sweep * sweep, 2.5f);
        float n = rng.Noise();
        float v = (bandA.Process(n) + 0.35f * bandB.Process(n)) * std::pow(std::sin(PI * u), 1.6f);
        float angle = (0.15f + 0.7f * u) * 0.5f * PI;
        b.At(i, 0) = v * std::cos(angle) * 1.4142f;
        b.At(i, 1) = v * std::sin(angle) * 1.4142f;
    }
    FadeEnds(b, 0.002f, 0.02f);
    return b;
}

// A hanger striking a pole: a bright metal clang and a smaller bounce.
Buffer MissClang() {
    const float length = 1.0f;
    Buffer b(Samples(length), 1);
    Rng rng(7);
    Biquad impact = Biquad::BandPass(3000.0f, 1.2f);
    const float ratio[4] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float amp[4] = {1.0f, 0.6f, 0.35f, 0.2f};
    const float decay[4] = {0.32f, 0.18f, 0.09f, 0.05f};
    auto strike = [&](float t, float hz) {
        float v = 0;
        for (int k = 0; k < 4; ++k) {
            float e = std::exp(-t / decay[k]);
            // Two slightly detuned modes beat like real metal.
            v += amp[k] * e *
                 (std::sin(TWO_PI * hz * ratio[k] * t) +
                  0.6f * std::sin(TWO_PI * hz * ratio[k] * 1.004f * t));
        }
        return v * 0.6f;
    };
    for (int i = 0; i < b.Frames(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        float v = strike(t, 620.0f) * Perc(t, 0.0008f, 100.0f, length);
        float tb = t - 0.14f;
        if (tb >= 0) v += 0.45f * strike(tb, 650.0f) * Perc(tb, 0.0008f, 100.0f, length - 0.14f);
        v += 0.5f * std::sin(TWO_PI * 180.0f * t) * Perc(t, 0.001f, 0.07f, 0.4f);
        v += 0.6f * impact.Process(rng.Noise()) * Perc(t, 0.0005f, 0.004f, 0.03f);
        b.At(i, 0) = v;
    }
    FadeEnds(b, 0.0f, 0.1f);
    return b;
}

// Soapy foam: a fizz of small bubbles over a soft lather, 1.6 s.
Buffer WashBubbles() {
    const float length = 1.6f;
    Rng rng(8);
    Buffer b(Samples(length), 1);
    auto lather = LoopedNoise(b.Frames(), Biquad::BandPass(2600.0f, 0.5f), rng);
    for (int i = 0; i < b.Frames(); ++i) {
        float phase = TWO_PI * float(i) / b.Frames();
        b.At(i, 0) = 0.16f * lather[i] * (0.8f + 0.2f * std::sin(4 * phase));
    }
    for (int k = 0; k < 44; ++k) {
        float start = rng.Range(0.0f, length - 0.05f);
        b.AddMono(Bubble(rng.Range(700.0f, 2600.0f), rng.Range(0.015f, 0.04f), 0.5f),
                  Samples(start), rng.Range(0.15f, 0.45f));
    }
    for (int k = 0; k < 6; ++k) {
        float start = rng.Range(0.05f, length - 0.15f);
        b.AddMono(Bubble(rng.Range(320.0f, 520.0f), rng.Range(0.05f, 0.08f), 0.8f), Samples(start),
                  rng.Range(0.3f, 0.45f));
    }
    FadeEnds(b, 0.015f, 0.05f);
    return b;
}

}  // namespace soundgen

// The title music "BGM_001": a bouncy laundry-day tune in D major. Ocarina
// lead over a ukulele off-beat chop, a round bass, glockenspiel colour and a
// soft kit, with a small room reverb. Form A A' B A'' of four bars each.
#include <array>
#include <sstream>
#include <string>

#include "sounds.h"

namespace soundgen {

namespace {

constexpr int TRANSPOSE = 2;  // written in C, sounds in D
constexpr double BPM = 150.0;
constexpr int SLOTS_PER_BAR = 8;  // eighth notes
constexpr int BARS = 16;
const int EIGHTH = Samples(60.0 / BPM / 2.0);
const int LOOP = EIGHTH * SLOTS_PER_BAR * BARS;

// One bar of melody in eighths: a note ("E5", "F#4"), "-" to hold, "." to rest.
const std::array<const char*, BARS> MELODY = {
    "C5 - E5 - G5 - E5 G5", "A5 - G5 - E5 - C5 -",  "D5 - F5 - A5 - G5 F5",  "E5 - D5 - B4 - G4 -",
    "C5 - E5 - G5 - E5 G5", "A5 - C6 - B5 - A5 -",  "F5 - A5 - G5 - B4 D5",  "C5 - - - . E5 F5 G5",
    "A5 - A5 G5 F5 - A5 -", "G5 - G5 F5 E5 - G5 -", "E5 - G5 - A5 - C6 -",   "D6 - C6 - B5 - G5 -",
    "C5 - E5 - G5 - E5 G5", "A5 - G5 - E5 - C5 -",  "F5 - A5 - G5 F5 D5 B4", "C5 - - - . . G4 B4",
};

// Two chords per bar (first half, second half): root pitch class and kind.
struct Chord {
    int root;          // 0 = C
    const char* kind;  // "maj", "min", "7"
};
const std::array<std::array<Chord, 2>, BARS> CHORDS = {{
    {{{0, "maj"}, {0, "maj"}}},
    {{{9, "min"}, {9, "min"}}},
    {{{5, "maj"}, {5, "maj"}}},
    {{{7, "maj"}, {7, "maj"}}},
    {{{0, "maj"}, {0, "maj"}}},
    {{{9, "min"}, {9, "min"}}},
    {{{2, "min"}, {7, "maj"}}},
    {{{0, "maj"}, {0, "7"}}},
    {{{5, "maj"}, {5, "maj"}}},
    {{{7, "maj"}, {7, "maj"}}},
    {{{4, "min"}, {9, "min"}}},
    {{{2, "min"}, {7, "maj"}}},
    {{{0, "maj"}, {0, "maj"}}},
    {{{9, "min"}, {9, "min"}}},
    {{{2, "min"}, {7, "7"}}},
    {{{0, "maj"}, {7, "7"}}},
}};

std::vector<int> ChordTones(const Chord& c) {
    std::vector<int> tones = {0, std::string(c.kind) == "min" ? 3 : 4, 7};
    if (std::string(c.kind) == "7") tones.push_back(10);
    for (int& t : tones) t = (t + c.root) % 12;
    return tones;
}

int ParseNote(const std::string& token) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int pc = base[token[0] - 'A'];
    size_t i = 1;
    if (token[i] == '#') pc += 1, ++i;
    if (token[i] == 'b') pc -= 1, ++i;
    int octave = std::stoi(token.substr(i));
    return 12 * (octave + 1) + pc;
}

struct Note {
    int slot;    // absolute eighth index in the loop
    int length;  // in eighths
    int midi;
};

std::vector<Note> ParseMelody() {
    std::vector<Note> notes;
    for (int bar = 0; bar < BARS; ++bar) {
        std::istringstream in(MELODY[bar]);
        std::string token;
        int slot = bar * SLOTS_PER_BAR;
        while (in >> token) {
            if (token == "-") {
                if (!notes.empty()) notes.back().length += 1;
            } else if (token != ".") {
                notes.push_back({slot, 1, ParseNote(token) + TRANSPOSE});
            } else {
                // A rest ends the held note.
                notes.push_back({slot, 0, -1});
            }
            ++slot;
        }
    }
    std::erase_if(notes, [](const Note& n) { return n.midi < 0; });
    return notes;
}

// Ocarina-like lead: a few soft harmonics, a brighter attack and delayed vibrato.
std::vector<float> Lead(float hz, float hold) {
    const float release = 0.09f;
    std::vector<float> out(Samples(hold + release));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        float vib = t > 0.18f ? 0.0035f * std::sin(TWO_PI * 5.5f * (t - 0.18f)) *
                                    std::min(1.0f, (t - 0.18f) * 4.0f)
                              : 0.0f;
        phase += TWO_PI * hz * (1.0f + vib) / SAMPLE_RATE;
        float s1 = std::sin(float(phase)), c1 = std::cos(float(phase));
        float s2 = 2 * s1 * c1, c2 = 1 - 2 * s1 * s1;
        float s3 = s2 * c1 + c2 * s1;
        float s4 = 2 * s2 * c2;
        float bright = 0.45f + 0.55f * std::exp(-t / 0.12f);
        float v = s1 + bright * (0.32f * s2 + 0.12f * s3 + 0.05f * s4);
        out[i] = v * Adsr(t, hold, 0.012f, 0.2f, 0.7f, release);
    }
    return out;
}

// A short mallet tap on top of the lead's attack, for definition.
std::vector<float> Mallet(float hz) {
    std::vector<float> out(Samples(0.3));
    const float fallLow = std::exp(-1.0f / (0.08f * SAMPLE_RATE));
    const float fallHigh = std::exp(-1.0f / (0.02f * SAMPLE_RATE));
    float low = 1.0f, high = 0.25f;
    for (size_t i = 0; i < out.size(); ++i) {
        float p = TWO_PI * hz * float(i) / SAMPLE_RATE;
        float attack = std::min(1.0f, float(i) / 96.0f);
        out[i] = (low * std::sin(p) + high * std::sin(4 * p)) * attack;
        low *= fallLow;
        high *= fallHigh;
    }
    return out;
}

// Round plucked bass with enough harmonics to be heard on a phone speaker.
std::vector<float> Bass(float hz, float hold) {
    const float release = 0.05f;
    std::vector<float> out(Samples(hold + release));
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        float p = TWO_PI * hz * t;
        float v = std::sin(p) + 0.5f * std::sin(2 * p) + 0.22f * std::sin(3 * p);
        v = std::tanh(1.3f * v) / std::tanh(1.3f);
        float env = std::exp(-t / 0.45f) * Adsr(t, hold, 0.004f, 0.1f, 1.0f, release);
        out[i] = v * env;
    }
    return out;
}

// Simple stereo room: four damped combs and two all-passes per side.
class Room {
  public:
    Room() {
        const int combs[4] = {1557, 1617, 1491, 1422};
        const int passes[2] = {556, 441};
        for (int side = 0; side < 2; ++side) {
            for (int k = 0; k < 4; ++k) comb_[side][k].Resize(combs[k] * 48 / 44 + side * 23);
            for (int k = 0; k < 2; ++k) pass_[side][k].Resize(passes[k] * 48 / 44 + side * 23);
        }
    }
    void Process(float in, float& left, float& right) {
        float out[2];
        for (int side = 0; side < 2; ++side) {
            float acc = 0;
            for (Delay& c : comb_[side]) {
                float y = c.line[c.idx];
                c.store = y * 0.7f + c.store * 0.3f;  // damping
                c.line[c.idx] = in + c.store * 0.8f;
                if (++c.idx == c.size) c.idx = 0;
                acc += y;
            }
            for (Delay& a : pass_[side]) {
                float b = a.line[a.idx];
                a.line[a.idx] = acc + b * 0.5f;
                acc = b - acc;
                if (++a.idx == a.size) a.idx = 0;
            }
            out[side] = acc * 0.25f;
        }
        left = out[0];
        right = out[1];
    }

  private:
    struct Delay {
        void Resize(int n) {
            storage.assign(n, 0.0f);
            line = storage.data();
            size = n;
        }
        std::vector<float> storage;
        float* line = nullptr;
        int size = 0;
        int idx = 0;
        float store = 0;
    };
    Delay comb_[2][4];
    Delay pass_[2][2];
};

}  // namespace

void FoldTail(Buffer& buffer, int loopFrames) {
    const size_t loop = static_cast<size_t>(loopFrames) * buffer.channels;
    float* d = buffer.data.data();
    for (size_t i = loop; i < buffer.data.size(); ++i) d[i % loop] += d[i];
    buffer.data.resize(loop);
}

std::vector<float> Glockenspiel(float hz, float seconds) {
    std::vector<float> out(Samples(seconds));
    // A struck bar's first three modes, each decaying at its own rate.
    const float ratio[3] = {1.0f, 2.756f, 5.404f};
    float level[3] = {1.0f, 0.3f, 0.1f};
    const float decay[3] = {0.55f, 0.16f, 0.06f};
    float fall[3];
    for (int k = 0; k < 3; ++k) fall[k] = std::exp(-1.0f / (decay[k] * SAMPLE_RATE));
    const int fadeFrom = static_cast<int>(out.size() * 0.8);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        float v = 0;
        for (int k = 0; k < 3; ++k) {
            v += level[k] * std::sin(TWO_PI * hz * ratio[k] * t);
            level[k] *= fall[k];
        }
        if (i < 48) v *= float(i) / 48.0f;
        if (int(i) > fadeFrom)
            v *= 0.5f * (1.0f + std::cos(PI * (int(i) - fadeFrom) / float(out.size() - fadeFrom)));
        out[i] = v;
    }
    return out;
}

std::vector<float> Kick() {
    std::vector<float> out(Samples(0.32));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        phase += TWO_PI * (52.0f + 120.0f * std::exp(-t / 0.03f)) / SAMPLE_RATE;
        float v = std::tanh(1.3f * std::sin(float(phase)));
        out[i] = v * Perc(t, 0.0015f, 0.12f, 0.32f);
    }
    return out;
}

std::vector<float> Clap(Rng& rng) {
    std::vector<float> out(Samples(0.25));
    Biquad band = Biquad::BandPass(1400.0f, 0.9f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        float env = 0;
        for (int k = 0; k < 3; ++k) {
            float tk = t - 0.009f * k;
            if (tk >= 0) env = std::max(env, std::exp(-tk / 0.003f));
        }
        if (t > 0.022f) env = std::max(env, 0.7f * std::exp(-(t - 0.022f) / 0.055f));
        out[i] = band.Process(rng.Noise()) * env * Perc(t, 0.0005f, 10.0f, 0.25f) * 2.0f;
    }
    return out;
}

std::vector<float> Hat(Rng& rng, float decay) {
    const float length = decay * 4.0f;
    std::vector<float> out(Samples(length));
    Biquad high = Biquad::HighPass(7000.0f, 0.7f);
    const float fall = std::exp(-1.0f / (decay * SAMPLE_RATE));
    float env = 1.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        float attack = std::min(1.0f, float(i) / 96.0f);
        float fade = 1.0f - float(i) / float(out.size());
        out[i] = high.Process(rng.Noise()) * env * attack * fade;
        env *= fall;
    }
    return out;
}

std::vector<float> Splash(Rng& rng) {
    std::vector<float> out(Samples(1.4));
    Biquad high = Biquad::HighPass(5000.0f, 0.6f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / SAMPLE_RATE;
        out[i] = high.Process(rng.Noise()) * Perc(t, 0.004f, 0.35f, 1.4f);
    }
    return out;
}

Buffer TitleTune() {
    Rng rng(20240601);
    const int tail = Samples(2.0);
    Buffer dry(LOOP + tail, 2);
    Buffer send(LOOP + tail, 1);  // reverb send, mono
    auto at = [](int slot) { return slot * EIGHTH; };
    // Players are a touch late, never early (an early hit would fall before the loop start).
    auto humanise = [&](int frames) { return frames + static_cast<int>(rng.Range(0.0f, 150.0f)); };

    // Melody: ocarina lead, a mallet on its attack, and in the last section
    // a glockenspiel an octave above.
    for (const Note& n : ParseMelody()) {
        float hz = NoteHz(float(n.midi));
        float hold = n.length * EIGHTH / float(SAMPLE_RATE) - 0.035f;
        auto lead = Lead(hz, hold);
        dry.AddMono(lead, at(n.slot), 0.34f, 0.0f);
        send.AddMono(lead, at(n.slot), 0.3f);
        dry.AddMono(Mallet(hz), at(n.slot), 0.07f, 0.0f);
        if (n.slot >= 12 * SLOTS_PER_BAR) {
            auto glock = Glockenspiel(hz * 2.0f, 0.7f);
            dry.AddMono(glock, at(n.slot), 0.07f, -0.35f);
            send.AddMono(glock, at(n.slot), 0.07f);
        }
    }

    for (int bar = 0; bar < BARS; ++bar) {
        const bool bridge = bar >= 8 && bar < 12;
        for (int half = 0; half < 2; ++half) {
            const Chord& chord = CHORDS[bar][half];
            auto tones = ChordTones(chord);
            const int first = bar * SLOTS_PER_BAR + half * 4;

            // Bass: root, then fifth (or octave when the chord fills the bar).
            int root = 40 + ((chord.root + TRANSPOSE - 40 % 12) % 12 + 12) % 12;
            // A chord held for the whole bar bounces up an octave in its second half.
            bool held = half == 1 && CHORDS[bar][0].root == chord.root &&
                        std::string(CHORDS[bar][0].kind) == chord.kind;
            int down = held ? root + 12 : root;
            dry.AddMono(Bass(NoteHz(float(down)), 0.17f), at(first), 0.3f, 0.0f);
            dry.AddMono(Bass(NoteHz(float(root + 7)), 0.15f), at(first + 2), 0.25f, 0.0f);

            // Ukulele: off-beat chops, and on the beats too in the bridge.
            std::vector<int> voicing;
            for (int pc : tones) {
                int note = 57 + ((pc + TRANSPOSE - 57 % 12) % 12 + 12) % 12;
                voicing.push_back(note);
            }
            std::sort(voicing.begin(), voicing.end());
            for (int s = 0; s < 4; ++s) {
                bool offBeat = s % 2 == 1;
                if (!offBeat && !bridge) continue;
                float velocity = (offBeat ? 1.0f : 0.7f) * rng.Range(0.88f, 1.0f);
                for (size_t k = 0; k < voicing.size(); ++k) {
                    // Down strums low to high, up strums high to low.
                    size_t order = offBeat ? voicing.size() - 1 - k : k;
                    int start = humanise(at(first + s)) + static_cast<int>(order) * Samples(0.007);
                    auto string = Pluck(NoteHz(float(voicing[k])), 0.3f, 0.5f, 0.6f, rng);
                    // Chopped: the hand damps the strings after a moment.
                    const size_t fade = string.size() / 3;
                    for (size_t i = 0; i < fade; ++i)
                        string[string.size() - 1 - i] *= float(i) / float(fade);
                    dry.AddMono(string, start, 0.16f * velocity, 0.3f);
                    send.AddMono(string, start, 0.12f * velocity);
                }
            }

            // Bridge colour: glockenspiel arpeggio up the chord.
            if (bridge) {
                for (int s = 0; s < 4; ++s) {
                    int pc = tones[s % tones.size()];
                    int note = 84 + ((pc + TRANSPOSE - 84 % 12) % 12 + 12) % 12;
                    auto glock = Glockenspiel(NoteHz(float(note)), 0.6f);
                    dry.AddMono(glock, at(first + s), 0.05f, -0.4f);
                    send.AddMono(glock, at(first + s), 0.06f);
                }
            }
        }

        // Kit: kick on 1 and 3 (and the "and" of 2 in the bridge), clap on 2
        // and 4, shaker sixteenths leaning on the off-beats, fills into bars 9 and 1.
        const int barStart = at(bar * SLOTS_PER_BAR);
        const int sixteenth = EIGHTH / 2;
        auto kick = Kick();
        dry.AddMono(kick, barStart, 0.26f);
        dry.AddMono(kick, barStart + 4 * EIGHTH, 0.24f);
        if (bridge) dry.AddMono(kick, barStart + 3 * EIGHTH, 0.16f);
        for (int beat : {1, 3}) {
            auto clap = Clap(rng);
            dry.AddMono(clap, humanise(barStart + beat * 2 * EIGHTH), 0.2f, 0.05f);
            send.AddMono(clap, barStart + beat * 2 * EIGHTH, 0.12f);
        }
        for (int k = 0; k < 16; ++k) {
            float v = k % 4 == 2 ? 0.09f : (k % 2 == 0 ? 0.05f : 0.035f);
            dry.AddMono(Hat(rng, 0.02f), humanise(barStart + k * sixteenth), v, 0.25f);
        }
        if (bar == 7 || bar == 15) {
            for (int k = 12; k < 16; ++k) {
                auto clap = Clap(rng);
                float v = 0.06f + 0.03f * (k - 12) + (bar == 15 ? 0.02f : 0.0f);
                dry.AddMono(clap, barStart + k * sixteenth, v, -0.1f);
            }
        }
        if (bar == 0 || bar == 8) {
            auto splash = Splash(rng);
            dry.AddMono(splash, barStart, 0.07f, -0.2f);
            send.AddMono(splash, barStart, 0.05f);
        }
    }

    // Notes ringing past the end continue at the start of the next pass.
    FoldTail(dry, LOOP);
    FoldTail(send, LOOP);

    // The room runs over the end of the loop first, so its state at the
    // start is the state it has when the loop comes round.
    Room room;
    const int warm = Samples(4.0);
    float l, r;
    const float* wet = send.data.data();
    float* out = dry.data.data();
    for (int i = LOOP - warm; i < LOOP; ++i) room.Process(wet[i], l, r);
    for (int i = 0; i < LOOP; ++i) {
        room.Process(wet[i], l, r);
        out[2 * i] += 0.22f * l;
        out[2 * i + 1] += 0.22f * r;
    }
    return dry;
}

}  // namespace soundgen

#include "test_clips.h"

#include "ogg_writer.h"

namespace soundgen {

namespace {

Buffer TwoTones(int rate, double seconds, double leftHz, double rightHz) {
    Buffer b(static_cast<int>(rate * seconds), 2);
    for (int i = 0; i < b.Frames(); ++i) {
        b.At(i, 0) = 0.5f * std::sin(float(TWO_PI * leftHz * i / rate));
        b.At(i, 1) = 0.5f * std::sin(float(TWO_PI * rightHz * i / rate));
    }
    return b;
}

Buffer Sweep(int rate, double seconds) {
    Buffer b(static_cast<int>(rate * seconds), 2);
    double phase = 0;
    for (int i = 0; i < b.Frames(); ++i) {
        const double t = double(i) / rate;
        phase += TWO_PI * (220.0 + 660.0 * t / seconds) / rate;
        b.At(i, 0) = 0.4f * float(std::sin(phase)) + 0.2f;
        b.At(i, 1) = 0.4f * float(std::cos(1.5 * phase)) - 0.2f;
    }
    return b;
}

}  // namespace

bool WriteTestClips(const std::filesystem::path& dir) {
    return WriteOgg(dir / "tone_440_660.ogg", TwoTones(44100, 0.25, 440.0, 660.0), 44100, 0.4f) &&
           WriteOgg(dir / "sweep_48k.ogg", Sweep(48000, 3.0), 48000, 0.5f);
}

}  // namespace soundgen

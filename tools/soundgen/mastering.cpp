#include "mastering.h"

#include <cstdio>
#include <fstream>

namespace soundgen {

namespace {

// Per-frame K-weighted power summed over the channels heard.
std::vector<double> WeightedPower(const Buffer& b) {
    const int frames = b.Frames();
    std::vector<double> power(frames, 0.0);
    const float* d = b.data.data();
    double* p = power.data();
    for (int c = 0; c < b.channels; ++c) {
        Biquad shelf, highPass;
        shelf.Coefficients(1.53512485958697f, -2.69169618940638f, 1.19839281085285f,
                           -1.69065929318241f, 0.73248077421585f);
        highPass.Coefficients(1.0f, -2.0f, 1.0f, -1.99004745483398f, 0.99007225036621f);
        for (int i = 0; i < frames; ++i) {
            double y = highPass.Process(shelf.Process(d[i * b.channels + c]));
            p[i] += y * y;
        }
    }
    // Mono plays on both speakers.
    if (b.channels == 1)
        for (double& p : power) p *= 2.0;
    return power;
}

double ToLufs(double meanPower) {
    return -0.691 + 10.0 * std::log10(std::max(meanPower, 1e-12));
}

}  // namespace

Loudness Measure(const Buffer& buffer) {
    Loudness out;
    out.peak = buffer.Peak();
    std::vector<double> power = WeightedPower(buffer);
    const int window = Samples(0.4), hop = Samples(0.1);
    const int n = static_cast<int>(power.size());
    // Prefix sums make every window O(1).
    std::vector<double> prefix(n + 1, 0.0);
    for (int i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + power[i];
    std::vector<double> blocks;
    for (int start = 0; start == 0 || start + window <= n; start += hop) {
        int end = std::min(n, start + window);
        // A clip shorter than a window is heard followed by silence.
        blocks.push_back((prefix[end] - prefix[start]) / window);
    }
    double maxBlock = 0;
    for (double p : blocks) maxBlock = std::max(maxBlock, p);
    out.maxMomentary = static_cast<float>(ToLufs(maxBlock));
    // Gating: absolute at -70 LUFS, then relative at 10 LU under the mean.
    auto gatedMean = [&](double threshold) {
        double sum = 0;
        int count = 0;
        for (double p : blocks)
            if (ToLufs(p) > threshold) sum += p, ++count;
        return count ? sum / count : 0.0;
    };
    double absolute = gatedMean(-70.0);
    double relative = gatedMean(ToLufs(absolute) - 10.0);
    out.integrated = static_cast<float>(ToLufs(relative));
    return out;
}

Loudness Level(Buffer& buffer, float targetLufs, bool useIntegrated, float ceiling) {
    Loudness before = Measure(buffer);
    float current = useIntegrated ? before.integrated : before.maxMomentary;
    float gain = std::pow(10.0f, (targetLufs - current) / 20.0f);
    if (before.peak * gain > ceiling) gain = ceiling / before.peak;
    buffer.Scale(gain);
    // Loudness moves with the gain exactly, no need to measure again.
    const float db = 20.0f * std::log10(gain);
    Loudness after = before;
    after.integrated += db;
    after.maxMomentary += db;
    after.peak *= gain;
    return after;
}

bool WriteWav(const std::filesystem::path& path, const Buffer& buffer) {
    std::vector<uint8_t> bytes;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    const uint32_t dataBytes = static_cast<uint32_t>(buffer.data.size() * 2);
    const uint16_t channels = static_cast<uint16_t>(buffer.channels);
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(channels);
    u32(SAMPLE_RATE);
    u32(SAMPLE_RATE * channels * 2);
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    Rng dither(0xD17E5);
    const size_t header = bytes.size();
    bytes.resize(header + dataBytes);
    uint8_t* pcm = bytes.data() + header;
    for (float s : buffer.data) {
        // Silence stays digital silence; elsewhere triangular dither of one step.
        float d = s == 0.0f ? 0.0f : (dither.Unit() - dither.Unit());
        float v = std::clamp(s * 32767.0f + d, -32768.0f, 32767.0f);
        uint16_t word = static_cast<uint16_t>(static_cast<int16_t>(std::lround(v)));
        *pcm++ = static_cast<uint8_t>(word);
        *pcm++ = static_cast<uint8_t>(word >> 8);
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

}  // namespace soundgen

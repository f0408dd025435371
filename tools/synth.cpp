/*
 * Implements the wave, filter and output helpers declared in the header. waveAt returns one sample
 * for a phase in 0..1 and smooths the saw and square edges with a correction sized by the
 * per-sample phase step. encodeWav16 writes a 44-byte header, then each sample as a clamped,
 * signed 16-bit little-endian value.
 */
#include "synth.h"

#include <algorithm>

namespace gen {

namespace {

// Smooths the jump of a saw or square edge over one phase step.
double polyBlep(double t, double dt)
{
    // A zero or negative step means no correction.
    if (dt <= 0) return 0;
    // Just after the jump, t is rescaled to 0..1 and the result climbs from -1 to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the wrap, t is rescaled to -1..0 and the result climbs from 0 to 1.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

double waveAt(Wave wave, double phase, double step, double duty)
{
    switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Triangle: return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::Saw: return 2.0 * phase - 1.0 - polyBlep(phase, step);
    case Wave::Square: {
        double v = phase < duty ? 1.0 : -1.0;
        v += polyBlep(phase, step);
        // Wraps the distance from the falling edge, so duty 0.5 at phase 0.2 gives 0.7.
        double falling = phase - duty;
        if (falling < 0) falling += 1.0;
        return v - polyBlep(falling, step);
    }
    case Wave::Noise: break;
    }
    return 0;
}

void LowPass::setCutoff(double hz)
{
    // A cut-off that is zero or less, or at or above half the sample rate, passes input through
    // unchanged.
    pass_ = hz <= 0 || hz >= kSampleRate / 2.0;
    a_ = pass_ ? 1.0 : 1.0 - std::exp(-kTwoPi * hz / kSampleRate);
}

std::vector<uint8_t> encodeWav16(const std::vector<float>& samples, int channels)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts every byte after its own 8-byte chunk header.
    putLe(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, static_cast<uint32_t>(channels), 2);
    putLe(out, kSampleRate, 4);
    putLe(out, static_cast<uint32_t>(kSampleRate * channels * 2), 4);
    putLe(out, static_cast<uint32_t>(channels * 2), 2);
    putLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLe(out, dataBytes, 4);
    for (float s : samples) {
        // For example, 0.5 becomes 16383.5, which rounds to 16384.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        putLe(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))), 2);
    }
    return out;
}

void normalisePeak(std::vector<float>& samples, float peak)
{
    float largest = 0;
    for (float s : samples) largest = std::max(largest, std::fabs(s));
    // Empty or all-zero input is left as it is, which avoids a division by zero.
    if (largest <= 0) return;
    const float scale = peak / largest;
    for (float& s : samples) s *= scale;
}

}  // namespace gen

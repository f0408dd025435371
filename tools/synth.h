// Building blocks of the synthesised sounds and music.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace gen {

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

enum class Wave { Sine, Triangle, Saw, Square, Noise };

// A fixed-seed generator, so every run writes the same bytes.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    // From -1 up to 1.
    float next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    uint32_t state_;
};

// One cycle of a wave at phase 0..1; saw and square are band-limited with the
// phase step so high notes do not alias into hiss.
double waveAt(Wave wave, double phase, double step, double duty = 0.5);

// First-order filters by cut-off frequency.
class LowPass {
public:
    explicit LowPass(double hz = 0) { setCutoff(hz); }
    void setCutoff(double hz);
    double process(double x)
    {
        if (pass_) return x;
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    double a_ = 1;
    double y_ = 0;
    bool pass_ = true;
};

class HighPass {
public:
    explicit HighPass(double hz = 0) : low_(hz), pass_(hz <= 0) {}
    double process(double x) { return pass_ ? x : x - low_.process(x); }

private:
    LowPass low_;
    bool pass_;
};

// 16-bit PCM WAV of interleaved float samples in -1..1.
std::vector<uint8_t> encodeWav16(const std::vector<float>& samples, int channels);

// Scales the samples so their largest magnitude is peak.
void normalisePeak(std::vector<float>& samples, float peak);

}  // namespace gen

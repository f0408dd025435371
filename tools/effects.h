// The game's sound effects and its two looping sounds, synthesised into WAV files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "synth.h"

namespace gen {

// One voice of an effect.
struct Layer {
    Wave wave = Wave::Sine;
    double start = 0;       // seconds into the effect
    double length = 0;      // seconds
    double freqFrom = 440;  // Hz, gliding exponentially to freqTo; for noise the
    double freqTo = 440;    // rate of new values, 0 for white noise
    double gain = 1;
    double attack = 0.002;  // seconds of fade-in
    double decay = 1;       // exponent of the fall to silence at the end; 0 holds the level
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of the frequency
    double tremoloHz = 0;
    double tremoloDepth = 0;  // fraction of the level
    double lowpassHz = 0;     // 0: none
    double highpassHz = 0;
    double duty = 0.5;  // square only
};

struct Effect {
    std::string file;  // below the sound folder
    double length;     // seconds
    float peak;        // loudest sample
    bool loop;         // must repeat seamlessly: whole periods, filters wrapped
    std::vector<Layer> layers;
};

const std::vector<Effect>& soundEffects();

// Mono samples of one effect; throws when a loop would not repeat seamlessly.
std::vector<float> renderEffect(const Effect& effect, uint32_t seed);

void generateEffects(const std::filesystem::path& outDir);

}  // namespace gen

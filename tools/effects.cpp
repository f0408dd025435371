/*
 * Synthesises the game's sound effects from their layers. renderEffect adds every layer into one
 * buffer of doubles, checking the layers of a loop first so it repeats without a seam. It then
 * normalises the result to the effect's peak and fades one-shots at both ends. renderLayer builds
 * the raw wave with glide, vibrato, envelope and tremolo, then runs it through a low-pass and a
 * high-pass filter. generateEffects renders the soundEffects table in order, with a seed that
 * changes per effect, and writes each result through encodeWav16.
 */
#include "effects.h"

#include <stdexcept>

#include "gen_common.h"

namespace gen {

namespace {

bool isWhole(double x)
{
    // Accepts values within 1e-6 of a whole number, allowing for floating-point error in products
    // such as 110 Hz times 1.0 s.
    return std::fabs(x - std::round(x)) < 1e-6;
}

int toSamples(double seconds)
{
    // Rounds to the nearest sample, so a product that floating-point error leaves just below a
    // whole number does not lose a sample.
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

void checkLoopLayer(const Effect& effect, const Layer& layer)
{
    const auto fail = [&](const std::string& why) { throw std::runtime_error("loop " + effect.file + ": " + why); };
    // A layer that started late or ended early would leave a stretch of silence or a step at the
    // seam.
    if (layer.start != 0 || layer.length != effect.length) fail("every layer must span the whole loop");
    // Attack, decay or glide would make the end differ from the start; Layer's default attack is
    // 0.002, so loop layers must set attack to 0 explicitly.
    if (layer.attack != 0 || layer.decay != 0 || layer.freqFrom != layer.freqTo)
        fail("a layer must hold its level and pitch");
    // The beam's 110 Hz saw over 1.0 s makes exactly 110 periods and its 10 Hz tremolo 10; a rate
    // of 0, as for white noise or no vibrato, passes as 0 periods.
    for (double hz : {layer.freqFrom, layer.vibratoHz, layer.tremoloHz})
        if (!isWhole(hz * effect.length)) fail("every rate must fit a whole number of periods");
}

// Adds one layer into the mix. A loop runs its filters twice round, so they
// enter the second lap already in the state the end of the loop leaves.
void renderLayer(const Layer& layer, bool loop, Noise& noise, std::vector<double>& mix)
{
    const int first = toSamples(layer.start);
    const int count = toSamples(layer.length);
    if (first < 0 || first + count > static_cast<int>(mix.size()))
        throw std::runtime_error("a layer reaches past the end of its effect");

    std::vector<double> raw(static_cast<size_t>(count));
    double phase = 0;
    // This draw happens for every layer, whatever its wave, so it moves the noise sequence the
    // later layers get.
    double held = noise.next();
    for (int n = 0; n < count; ++n) {
        // t runs from 0 to just under 1 over the layer and drives glide and decay; seconds is the
        // time since the layer's start and drives attack, vibrato and tremolo.
        const double t = static_cast<double>(n) / count;
        const double seconds = static_cast<double>(n) / kSampleRate;
        // The glide is exponential: 120 to 32 Hz gives 120 × sqrt(32/120), about 62 Hz, halfway
        // through; freqFrom 0 gives 0 and avoids dividing by zero.
        double hz = layer.freqFrom > 0 ? layer.freqFrom * std::pow(layer.freqTo / layer.freqFrom, t) : 0;
        hz *= 1.0 + layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoHz * seconds);
        const double step = hz / kSampleRate;

        double value;
        if (layer.wave == Wave::Noise) {
            // Noise with a rate holds each value until the phase wraps, so new values come hz
            // times a second; at rate 0 every sample draws fresh white noise.
            value = hz > 0 ? held : noise.next();
            phase += step;
            if (phase >= 1.0) {
                phase -= std::floor(phase);
                held = noise.next();
            }
        } else {
            value = waveAt(layer.wave, phase, step, layer.duty);
            phase += step;
            phase -= std::floor(phase);
        }

        double level = layer.gain;
        // A linear fade-in that reaches full level after attack seconds.
        if (layer.attack > 0) level *= std::min(1.0, seconds / layer.attack);
        // The level falls as (1 − t) raised to decay: with decay 2 it is a quarter of the gain
        // halfway through, and near 0 at the last sample.
        if (layer.decay > 0) level *= std::pow(1.0 - t, layer.decay);
        // Tremolo lowers the level by up to tremoloDepth: at 0.8 the level swings between full and
        // 0.2, starting at full.
        level *= 1.0 - layer.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * layer.tremoloHz * seconds));
        raw[n] = value * level;
    }

    LowPass low(layer.lowpassHz);
    HighPass high(layer.highpassHz);
    // The first lap of a loop only brings the filters to the state the end of the loop leaves;
    // only the last lap is added, so sample 0 is filtered as if it followed the last sample.
    const int laps = loop ? 2 : 1;
    for (int lap = 0; lap < laps; ++lap)
        for (int n = 0; n < count; ++n) {
            const double y = high.process(low.process(raw[n]));
            if (lap == laps - 1) mix[first + n] += y;
        }
}

// A few milliseconds of fade at both ends, so a one-shot never starts or stops with a click.
void fadeEnds(std::vector<float>& samples)
{
    // 3 ms, or half the samples if that is shorter, so the two ramps never overlap; with fewer
    // than 2 samples the ramp is 0 and nothing is divided.
    const size_t ramp = std::min<size_t>(toSamples(0.003), samples.size() / 2);
    for (size_t i = 0; i < ramp; ++i) {
        // g rises from 0 at the outermost sample to (ramp − 1)/ramp, the same at both ends.
        const float g = static_cast<float>(i) / ramp;
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

// Notes of the pick-up jingle.
constexpr double kC6 = 1046.50, kE6 = 1318.51, kG6 = 1567.98, kC7 = 2093.00;

}  // namespace

// The table is built on the first call and kept; generateEffects takes seeds in table order, so
// inserting or moving an effect changes the noise of every effect after it.
const std::vector<Effect>& soundEffects()
{
    // One sound a row, laid out by hand: the formatter would put every field on a line of its own.
    // clang-format off
    static const std::vector<Effect> effects = {
        // The fighter is hit: a heavy thump under a burst of crunching noise.
        {"Orlenkamp/explosion5.wav", 0.7, 0.9f, false,
         {
             {.wave = Wave::Sine, .length = 0.7, .freqFrom = 120, .freqTo = 32, .gain = 1.0, .decay = 1.6},
             {.wave = Wave::Noise, .length = 0.7, .freqFrom = 0, .freqTo = 0, .gain = 0.9, .decay = 2.2,
              .lowpassHz = 1400},
             {.wave = Wave::Noise, .length = 0.45, .freqFrom = 4000, .freqTo = 300, .gain = 0.45, .decay = 2.5},
             {.wave = Wave::Square, .length = 0.3, .freqFrom = 170, .freqTo = 45, .gain = 0.25, .decay = 3,
              .lowpassHz = 2000},
         }},
        // A power-up is picked up: a quick rising arpeggio.
        {"Orlenkamp/menu_select2.wav", 0.34, 0.55f, false,
         {
             {.wave = Wave::Square, .start = 0.00, .length = 0.08, .freqFrom = kC6, .freqTo = kC6, .gain = 0.6,
              .decay = 1.2, .lowpassHz = 6000, .duty = 0.25},
             {.wave = Wave::Square, .start = 0.06, .length = 0.08, .freqFrom = kE6, .freqTo = kE6, .gain = 0.6,
              .decay = 1.2, .lowpassHz = 6000, .duty = 0.25},
             {.wave = Wave::Square, .start = 0.12, .length = 0.08, .freqFrom = kG6, .freqTo = kG6, .gain = 0.6,
              .decay = 1.2, .lowpassHz = 6000, .duty = 0.25},
             {.wave = Wave::Square, .start = 0.18, .length = 0.16, .freqFrom = kC7, .freqTo = kC7, .gain = 0.6,
              .decay = 1.5, .vibratoHz = 12, .vibratoDepth = 0.006, .lowpassHz = 6000, .duty = 0.25},
             {.wave = Wave::Triangle, .start = 0.00, .length = 0.34, .freqFrom = kC6 / 2, .freqTo = kC7 / 2,
              .gain = 0.35, .decay = 1.5},
         }},
        // The fighter fires. It plays often, so it is short and soft.
        {"Orlenkamp/menu_select22_edited.wav", 0.09, 0.32f, false,
         {
             {.wave = Wave::Square, .length = 0.09, .freqFrom = 1700, .freqTo = 420, .gain = 0.7, .decay = 2,
              .lowpassHz = 4500},
             {.wave = Wave::Sine, .length = 0.07, .freqFrom = 900, .freqTo = 300, .gain = 0.5, .decay = 1.5},
             {.wave = Wave::Noise, .length = 0.03, .freqFrom = 0, .freqTo = 0, .gain = 0.15, .decay = 3,
              .highpassHz = 3000},
         }},
        // A quop charges and fires its beam: a rising, warbling zap.
        {"Orlenkamp/new_radio13.wav", 0.8, 0.55f, false,
         {
             {.wave = Wave::Saw, .length = 0.8, .freqFrom = 170, .freqTo = 820, .gain = 0.6, .attack = 0.05,
              .decay = 0.7, .vibratoHz = 18, .vibratoDepth = 0.03, .lowpassHz = 3000},
             {.wave = Wave::Square, .length = 0.8, .freqFrom = 340, .freqTo = 1640, .gain = 0.25, .attack = 0.05,
              .decay = 1.0, .vibratoHz = 18, .vibratoDepth = 0.03, .lowpassHz = 4000},
             {.wave = Wave::Noise, .length = 0.8, .freqFrom = 0, .freqTo = 0, .gain = 0.25, .attack = 0.2,
              .decay = 1.0, .tremoloHz = 25, .tremoloDepth = 0.8, .highpassHz = 2500},
         }},
        // A monk spits out a shot: two gulps.
        {"Gulping.wav", 0.36, 0.7f, false,
         {
             {.wave = Wave::Sine, .start = 0.0, .length = 0.15, .freqFrom = 460, .freqTo = 130, .gain = 1.0,
              .attack = 0.01, .decay = 1.2},
             {.wave = Wave::Triangle, .start = 0.0, .length = 0.15, .freqFrom = 230, .freqTo = 65, .gain = 0.4,
              .attack = 0.01, .decay = 1.2},
             {.wave = Wave::Sine, .start = 0.17, .length = 0.19, .freqFrom = 400, .freqTo = 110, .gain = 0.8,
              .attack = 0.01, .decay = 1.4},
             {.wave = Wave::Noise, .start = 0.17, .length = 0.05, .freqFrom = 0, .freqTo = 0, .gain = 0.12,
              .decay = 2, .lowpassHz = 900},
         }},
        // An alien dies: a falling, jiggling chirp with a crackle.
        {"space sound jiggled.wav", 0.5, 0.55f, false,
         {
             {.wave = Wave::Square, .length = 0.5, .freqFrom = 950, .freqTo = 90, .gain = 0.5, .decay = 1.5,
              .vibratoHz = 30, .vibratoDepth = 0.15, .lowpassHz = 3500},
             {.wave = Wave::Noise, .length = 0.35, .freqFrom = 6000, .freqTo = 500, .gain = 0.4, .decay = 3},
             {.wave = Wave::Sine, .length = 0.4, .freqFrom = 300, .freqTo = 60, .gain = 0.45, .decay = 2},
         }},
        // A beam burns on a fighter: a pulsing electric buzz.
        {"Orlenkamp/new_radio9.wav", 1.0, 0.6f, true,
         {
             {.wave = Wave::Saw, .length = 1.0, .freqFrom = 110, .freqTo = 110, .gain = 0.6, .attack = 0,
              .decay = 0, .tremoloHz = 10, .tremoloDepth = 0.5, .lowpassHz = 1800},
             {.wave = Wave::Square, .length = 1.0, .freqFrom = 220, .freqTo = 220, .gain = 0.22, .attack = 0,
              .decay = 0, .vibratoHz = 5, .vibratoDepth = 0.01, .lowpassHz = 2500, .duty = 0.3},
             {.wave = Wave::Sine, .length = 1.0, .freqFrom = 55, .freqTo = 55, .gain = 0.35, .attack = 0,
              .decay = 0},
             {.wave = Wave::Noise, .length = 1.0, .freqFrom = 0, .freqTo = 0, .gain = 0.3, .attack = 0, .decay = 0,
              .tremoloHz = 20, .tremoloDepth = 0.85, .highpassHz = 3000},
         }},
        // The lightwave cannon: a deep, beating hum with a rushing wash.
        {"Carpassing.wav", 1.0, 0.7f, true,
         {
             {.wave = Wave::Saw, .length = 1.0, .freqFrom = 82, .freqTo = 82, .gain = 0.45, .attack = 0, .decay = 0,
              .lowpassHz = 900},
             {.wave = Wave::Saw, .length = 1.0, .freqFrom = 83, .freqTo = 83, .gain = 0.45, .attack = 0, .decay = 0,
              .lowpassHz = 900},
             {.wave = Wave::Sine, .length = 1.0, .freqFrom = 41, .freqTo = 41, .gain = 0.5, .attack = 0, .decay = 0},
             {.wave = Wave::Noise, .length = 1.0, .freqFrom = 0, .freqTo = 0, .gain = 0.45, .attack = 0, .decay = 0,
              .tremoloHz = 4, .tremoloDepth = 0.6, .lowpassHz = 1500},
             {.wave = Wave::Square, .length = 1.0, .freqFrom = 328, .freqTo = 328, .gain = 0.08, .attack = 0,
              .decay = 0, .vibratoHz = 6, .vibratoDepth = 0.005, .lowpassHz = 2000},
         }},
    };
    // clang-format on
    return effects;
}

std::vector<float> renderEffect(const Effect& effect, uint32_t seed)
{
    std::vector<double> mix(static_cast<size_t>(toSamples(effect.length)));
    // One generator serves all layers, so each layer's noise depends on the layers before it.
    Noise noise(seed);
    for (const Layer& layer : effect.layers) {
        if (effect.loop) checkLoopLayer(effect, layer);
        renderLayer(layer, effect.loop, noise, mix);
    }
    // The layers are summed in double and narrowed to float only once.
    std::vector<float> samples(mix.begin(), mix.end());
    normalisePeak(samples, effect.peak);
    // Loops are not faded, since the fade would dip at every repeat.
    if (!effect.loop) fadeEnds(samples);
    return samples;
}

void generateEffects(const std::filesystem::path& outDir)
{
    uint32_t seed = 0x5eed1u;
    for (const Effect& effect : soundEffects()) {
        writeFile(outDir / effect.file, encodeWav16(renderEffect(effect, seed), 1));
        // Unsigned addition wraps, so the same seeds come on every run.
        seed += 0x9e3779b9u;
    }
}

}  // namespace gen

// The particle pass, the hot path of the frame: every live particle of every
// group moved, tested against the shots near it and plotted into the
// off-screen target. The groups fade as the game fades them, each at its own
// stage of fading, so their points are blended, never plain stores.
//   worst case:   59 groups x 2500 particles, 49 live shots
//   typical case: 10 groups x  600 particles, 10 live shots
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/coreType.h"
#include "effects/particleGroupType.h"
#include "shots/shotType.h"
#include "testing.h"

namespace {

struct particleScene {
    std::shared_ptr<coreType> core = std::make_shared<coreType>();

    particleScene(int groups, int particlesPerGroup, int shots)
    {
        testbackend::Enable();
        OpenGraphicsWindow(300, 500, 0, 60, 0);
        SetBlendMode(3);
        SeedRandom(1234);

        // Square explosions of fighter-shot kind at random places in the window.
        const int side = [&] {
            int s = 1;
            while (s * s < particlesPerGroup) ++s;
            return s;
        }();
        for (int g = 0; g < groups; ++g) {
            auto group = core->createParticleGroup(particleType::FASTSCATTER);
            group->core = core.get();
            // Bursts made at different moments: alphas spread from faded to fresh.
            group->alpha = fadedAlpha + (freshAlpha - fadedAlpha) * g / std::max(groups - 1, 1);
            const int left = RandomInt(40, 260 - side);
            const int top = RandomInt(40, 460 - side);
            for (int n = 0; n < particlesPerGroup; ++n) {
                const int i = n / side, j = n % side;
                const uint32_t argb = 0xFF000000u | static_cast<uint32_t>(RandomInt(0, 0xFFFFFF));
                group->addParticle(left + i, top + j, argb, particleType::FASTSCATTER, static_cast<float>(i) / side,
                                   static_cast<float>(j) / side);
            }
        }
        // Fighters' shots spread over the window, sorted as the frame leaves them.
        for (int s = 0; s < shots; ++s) {
            auto shot = std::make_shared<shotType>();
            shot->x = RandomInt(0, 294);
            shot->y = 500.0 * s / shots;
            shot->width = 6;
            shot->height = 12;
            shot->speed = -0.3;
            shot->bLive = 1;
            core->addShot(shot);
        }
        core->sortShotArray(0, core->shotFirstEmpty - 1);
        // The fade of a good frame rate.
        core->particleDrain = coreType::defaultParticleDrain;
        core->fpsAlertLevel = 0;
    }

    // A group about to vanish is lifted back up the scale, as a new burst would
    // take its place, so the groups stay in play however long the benchmark runs.
    void keepFading()
    {
        for (int g = 0; g < core->ptFirstEmpty; ++g) {
            particleGroupType& group = *core->ptArray[g];
            if (group.alpha < fadedAlpha) group.alpha += freshAlpha - fadedAlpha;
        }
    }

    static constexpr double fadedAlpha = 0.3, freshAlpha = 0.9;
};

// 64-bit FNV-1a of the particles' motion and of the target's pixels after a
// fixed number of passes from a fresh scene: an A/B check that a faster pass
// still moves and draws exactly as before.
std::string passDigest(int groups, int particlesPerGroup, int shots)
{
    particleScene scene(groups, particlesPerGroup, shots);
    ClearBackBuffer();
    for (int pass = 0; pass < 120; ++pass) {
        scene.keepFading();
        scene.core->doParticles(16, pass % 5 - 2);
        PresentFrame(-1);
    }
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash = (hash ^ bytes[i]) * 1099511628211ull;
        }
    };
    for (int g = 0; g < scene.core->ptFirstEmpty; ++g) {
        const particleGroupType& group = *scene.core->ptArray[g];
        for (int i = 0; i < group.ptFirstEmpty; ++i) {
            const particleType& p = group.ptArray[i];
            const double motion[] = {p.x, p.y, p.xV, p.yV};
            mix(motion, sizeof motion);
        }
    }
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 300; ++x) {
            const uint32_t pixel = testbackend::ReadPixel(x, y);
            mix(&pixel, sizeof pixel);
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, "digest %016llx", static_cast<unsigned long long>(hash));
    return text;
}

void runPass(benchmark::State& state, int groups, int particlesPerGroup, int shots)
{
    state.SetLabel(passDigest(groups, particlesPerGroup, shots));
    particleScene scene(groups, particlesPerGroup, shots);
    double alpha = 0.0;
    for (auto _ : state) {
        scene.keepFading();
        scene.core->doParticles(16, 0);
        PresentFrame(-1);  // the queued points land in the target
    }
    for (int g = 0; g < scene.core->ptFirstEmpty; ++g) alpha += scene.core->ptArray[g]->alpha;
    state.counters["particles"] = static_cast<double>(groups) * particlesPerGroup;
    state.counters["alpha"] = alpha / groups;
}

void BM_ParticlesWorstCase(benchmark::State& state)
{
    runPass(state, 59, 2500, 49);
}
void BM_ParticlesTypical(benchmark::State& state)
{
    runPass(state, 10, 600, 10);
}

BENCHMARK(BM_ParticlesWorstCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticlesTypical)->Unit(benchmark::kMillisecond);

}  // namespace

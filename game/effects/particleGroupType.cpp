#include "effects/particleGroupType.h"

#include "core/coreType.h"

#include <algorithm>

particleGroupType::particleGroupType()
{
    ptArray.reserve(maxParticles);
}

std::shared_ptr<particleGroupType> particleGroupType::Create(int kind)
{
    auto group = std::make_shared<particleGroupType>();
    group->alpha = 1.0;
    group->bLive = 1;
    group->core = coreType::getInstance().get();
    switch (kind) {
    case particleType::SCATTER: group->normalAlphaDrain = 2.0; break;
    case particleType::FASTSCATTER: group->normalAlphaDrain = 3.5; break;
    default: group->normalAlphaDrain = 1.0; break;
    }
    return group;
}

int particleGroupType::addParticle(double atX, double atY, uint32_t argb, int kind, float relX, float relY)
{
    if (ptFirstEmpty >= maxParticles) return 0;
    const std::optional<particleType> particle =
        particleType::Create(static_cast<int>(atX), static_cast<int>(atY), argb, kind, relX, relY);
    if (!particle) return 0;
    ptArray.push_back(*particle);
    ++ptFirstEmpty;
    return 0;
}

void particleGroupType::gatherShots(particleShots& shots, int frameTime) const
{
    if (core) {
        shots.gather(core->shotArray.data(), core->shotFirstEmpty, frameTime);
    } else {
        shots.count = 0;
    }
}

int particleGroupType::move(int frameTime, float fadeRate)
{
    if (bLive == 0) return 0;
    particleShots shots;
    gatherShots(shots, frameTime);
    return move(frameTime, fadeRate, shots);
}

int particleGroupType::move(int frameTime, float fadeRate, const particleShots& shots)
{
    if (bLive == 0) return 0;
    if (fadeAndLive(frameTime, fadeRate)) stepParticles<false>(frameTime, shots, 0, 0);
    return 0;
}

int particleGroupType::moveAndDraw(int frameTime, float fadeRate, const particleShots& shots, int xOff, int yOff)
{
    if (bLive == 0) return 0;
    const bool live = fadeAndLive(frameTime, fadeRate);
    SetDrawAlpha(static_cast<float>(alpha));
    if (live) stepParticles<true>(frameTime, shots, xOff, yOff);
    return 0;
}

bool particleGroupType::fadeAndLive(int frameTime, float fadeRate)
{
    // The alpha the previous move left decides; a group at exactly 0 lives on
    // for one more pass, drawn invisibly.
    if (!(alpha >= 0.0)) bLive = 0;
    fade(frameTime, fadeRate);
    if (bLive == 0) {
        particleType* const particles = ptArray.data();
        for (int i = 0; i < ptFirstEmpty; ++i) particles[i].bLive = 0;
        return false;
    }
    return true;
}

template <bool plot>
void particleGroupType::stepParticles(int frameTime, const particleShots& shots, int xOff, int yOff)
{
    particleType* const particles = ptArray.data();
    const int count = ptFirstEmpty;
    const particleType::pushSteps steps[2] = {particleType::stepsFor(particleType::SCATTER, frameTime),
                                              particleType::stepsFor(particleType::FASTSCATTER, frameTime)};
    // In runs: first each particle drifts, finds its cell and, when drawn in
    // the same pass, is plotted where the drift left it (a push shows only at
    // the next drift); then the shots there push it. Two short chains of work
    // per particle overlap far better than one long one, and the run is still
    // in the cache for the second. A particle in a cell without shots has
    // nothing to react to and is left out of the second.
    constexpr int run = 256;
    struct reaction {
        particleType* particle;
        const uint8_t* filed;  // none: the whole pool is scanned
        const uint8_t* filedEnd;
    };
    reaction pending[run];
    for (int first = 0; first < count; first += run) {
        const int n = std::min(run, count - first);
        particleType* const some = particles + first;
        int reacting = 0;
        for (int i = 0; i < n; ++i) {
            particleType& particle = some[i];
            if (!particle.bLive) continue;
            particle.drift();
            reaction& next = pending[reacting];
            next.particle = &particle;
            if (!particle.findFiled(shots, next.filed, next.filedEnd)) {
                next.filed = nullptr;
                ++reacting;
            } else if (next.filed != next.filedEnd) {
                ++reacting;
            }
            if constexpr (plot) {
                particle.draw(xOff, yOff);
            }
        }
        for (int k = 0; k < reacting; ++k) {
            const reaction& next = pending[k];
            particleType& particle = *next.particle;
            const particleType::pushSteps& own = steps[particle.expType == particleType::FASTSCATTER];
            if (next.filed) {
                particle.reactToFiled(own, shots, next.filed, next.filedEnd);
            } else {
                particle.reactToWholePool(own.amount(), shots);
            }
        }
    }
}

int particleGroupType::moveSpeedTest(int frameTime, float fadeRate, int variant)
{
    if (bLive == 0) return 0;
    if (!(alpha >= 0.0)) {
        bLive = 0;
        return 0;
    }
    fade(frameTime, fadeRate);

    particleShots shots;
    gatherShots(shots, frameTime);
    const int count = ptFirstEmpty;
    for (int i = 0; i < count; ++i) {
        particleType& particle = ptArray[i];
        if (!particle.bLive) continue;
        if (variant == 1) {
            particle.moveSpeedTest1(frameTime, 1, shots);
        } else {
            particle.moveSpeedTest2(frameTime, 1, shots);
        }
    }
    return 0;
}

int particleGroupType::draw(int xOff, int yOff)
{
    SetDrawAlpha(static_cast<float>(alpha));
    const int count = ptFirstEmpty;
    for (int i = 0; i < count; ++i) {
        const particleType& particle = ptArray[i];
        if (particle.bLive) particle.draw(xOff, yOff);
    }
    return 0;
}

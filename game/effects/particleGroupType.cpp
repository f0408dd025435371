#include "effects/particleGroupType.h"

#include "core/coreType.h"
#include "base/heightSort.h"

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

int particleGroupType::addParticle(double x, double y, uint32_t argb, int kind, float relX, float relY)
{
    if (ptFirstEmpty >= maxParticles) return 0;
    const std::optional<particleType> particle =
        particleType::Create(static_cast<int>(x), static_cast<int>(y), argb, kind, relX, relY);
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
    // The alpha the previous move left decides; a group at exactly 0 lives on
    // for one more pass, drawn invisibly.
    if (!(alpha >= 0.0)) bLive = 0;
    fade(frameTime, fadeRate);

    particleType* const particles = ptArray.data();
    const int count = ptFirstEmpty;
    if (bLive == 0) {
        for (int i = 0; i < count; ++i) particles[i].bLive = 0;
        return 0;
    }
    const particleType::pushSteps steps[2] = {particleType::stepsFor(particleType::SCATTER, frameTime),
                                              particleType::stepsFor(particleType::FASTSCATTER, frameTime)};
    // In runs: first each particle drifts and finds its cell, then the
    // shots there push it. Two short chains of work per particle overlap
    // far better than one long one.
    constexpr int run = 256;
    const uint8_t* filed[run];
    const uint8_t* filedEnd[run];
    for (int first = 0; first < count; first += run) {
        const int n = std::min(run, count - first);
        particleType* const some = particles + first;
        for (int i = 0; i < n; ++i) {
            particleType& particle = some[i];
            if (!particle.bLive) continue;
            particle.drift();
            if (!particle.findFiled(shots, filed[i], filedEnd[i])) filed[i] = nullptr;
        }
        for (int i = 0; i < n; ++i) {
            particleType& particle = some[i];
            if (!particle.bLive) continue;
            const particleType::pushSteps& own = steps[particle.expType == particleType::FASTSCATTER];
            if (filed[i]) {
                particle.reactToFiled(own, shots, filed[i], filedEnd[i]);
            } else {
                particle.reactToWholePool(own.amount(), shots);
            }
        }
    }
    return 0;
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

// ---------------------------------------------------------------- the pool

std::shared_ptr<particleGroupType> coreType::createParticleGroup(int kind)
{
    std::shared_ptr<particleGroupType> group = particleGroupType::Create(kind);
    ptArray[ptFirstEmpty] = group;
    ++ptFirstEmpty;
    if (ptFirstEmpty == maxParticleGroups) {
        // The last slot stays outside play; its group is filled but never seen.
        ptFirstEmpty = maxParticleGroups - 1;
        WriteDebugLog("OVERLOAD: particle Groups");
    }
    return group;
}

namespace {

// One pass over the groups in play: each live group is moved and drawn; a
// dead one leaves the pool only while the frame rate is good, its slot taking
// the last group in play, which this same pass then handles.
template <typename MoveGroup>
void passGroups(coreType& core, int xOff, MoveGroup moveGroup)
{
    int i = 0;
    while (i < core.ptFirstEmpty) {
        std::shared_ptr<particleGroupType>& slot = core.ptArray[i];
        if (slot && slot->bLive) {
            moveGroup(*slot);
            slot->draw(xOff, 0);
            ++i;
        } else if (core.fpsAlertLevel != 0) {
            ++i;
        } else {
            const int last = core.ptFirstEmpty - 1;
            if (i < last) slot = std::move(core.ptArray[last]);
            core.ptArray[last].reset();
            --core.ptFirstEmpty;
        }
    }
    SetDrawAlpha(1.0f);
    SetDrawColor(255, 255, 255);
}

}  // namespace

int coreType::doParticles(int frameTime, int xOff)
{
    const float fadeRate = static_cast<float>(particleDrain);
    // Gathered once for every group of this pool.
    particleShots shots;
    shots.gather(shotArray.data(), shotFirstEmpty, frameTime);
    passGroups(*this, xOff, [&](particleGroupType& group) {
        if (group.core == this) {
            group.move(frameTime, fadeRate, shots);
        } else {
            group.move(frameTime, fadeRate);
        }
    });
    return 0;
}

int coreType::doParticlesSpeedTest(int frameTime, int xOff, int variant)
{
    TSystemDriver::Notify("You called the speed test! Don't!", 0);
    const float fadeRate = static_cast<float>(particleDrain);
    passGroups(*this, xOff,
               [&](particleGroupType& group) { group.moveSpeedTest(frameTime, fadeRate, variant); });
    return 0;
}

int coreType::sortBasePtArray(int lo, int hi, std::shared_ptr<drawable>* array)
{
    TSystemDriver::Notify("Don't!", 0);
    heightSort(array, lo, hi, [](const std::shared_ptr<drawable>& slot) { return shotGetY(slot.get()); });
    return 0;
}

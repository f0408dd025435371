// Placeholder until the particles land.
#include "particleGroupType.h"

#include "coreType.h"

// The kind is not used: every group comes out live, at full alpha and with no particles.
std::shared_ptr<particleGroupType> particleGroupType::Create(int)
{
    auto group = std::make_shared<particleGroupType>();
    group->bLive = 1;
    group->alpha = 1.0;
    return group;
}
int particleGroupType::addParticle(double, double, uint32_t, int, float, float) { return 0; }
int particleGroupType::move(int, float) { return 0; }
int particleGroupType::moveSpeedTest(int, float, int) { return 0; }
int particleGroupType::draw(int, int) { return 0; }

std::shared_ptr<particleGroupType> coreType::createParticleGroup(int kind) { return particleGroupType::Create(kind); }
int coreType::doParticles(int, int)
{
    // Leaves the draw state at opaque white, so whatever is drawn after the particles starts from
    // full alpha and white.
    SetDrawAlpha(1.0f);
    SetDrawColor(255, 255, 255);
    return 0;
}
int coreType::doParticlesSpeedTest(int, int, int) { return 0; }
// Sorts nothing and leaves the array as it was given.
int coreType::sortBasePtArray(int, int, std::shared_ptr<drawable>*) { return 0; }

// The pool of particle groups: handed out from its first free slot, moved,
// drawn and freed in one pass each frame.
#include "base/heightSort.h"
#include "core/coreType.h"
#include "effects/particleGroupType.h"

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

// One pass over the groups in play: each live group is moved, then drawn; a
// dead one leaves the pool only while the frame rate is good, its slot taking
// the last group in play, which this same pass then handles.
template <typename MoveAndDraw>
void passGroups(coreType& core, MoveAndDraw moveAndDraw)
{
    int i = 0;
    while (i < core.ptFirstEmpty) {
        std::shared_ptr<particleGroupType>& slot = core.ptArray[i];
        if (slot && slot->bLive) {
            moveAndDraw(*slot);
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
    passGroups(*this, [&](particleGroupType& group) {
        if (group.core == this) {
            group.moveAndDraw(frameTime, fadeRate, shots, xOff, 0);
        } else {
            group.move(frameTime, fadeRate);
            group.draw(xOff, 0);
        }
    });
    return 0;
}

int coreType::doParticlesSpeedTest(int frameTime, int xOff, int variant)
{
    TSystemDriver::Notify("You called the speed test! Don't!", 0);
    const float fadeRate = static_cast<float>(particleDrain);
    passGroups(*this, [&](particleGroupType& group) {
        group.moveSpeedTest(frameTime, fadeRate, variant);
        group.draw(xOff, 0);
    });
    return 0;
}

int coreType::sortBasePtArray(int lo, int hi, std::shared_ptr<drawable>* array)
{
    TSystemDriver::Notify("Don't!", 0);
    heightSort(array, lo, hi, [](const std::shared_ptr<drawable>& slot) { return shotGetY(slot.get()); });
    return 0;
}

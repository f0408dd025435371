// The lightwave cannon and the projectile repellers.
#include <algorithm>

#include "aliens/enemyType.h"
#include "base/snd.h"
#include "core/coreType.h"
#include "effects/particleType.h"
#include "fighter/playerType.h"
#include "shots/shotType.h"

namespace {

// Single-precision factors kept as they are in the double arithmetic.
const double firingRecoil = static_cast<double>(0.035f);
const double warmUpRecoil = static_cast<double>(0.01f);
const double repelStep = static_cast<double>(0.0004f);
// How far below the fighter's top edge the column still reaches.
constexpr double columnReach = 10.0;

}  // namespace

int playerType::drawCannon(int xOff, int yOff)
{
    // Fades in over the warm-up, opaque once it fires.
    SetDrawAlpha(std::min(1.0f, 2.0f * cannonWarmth / 1000.0f));
    // The top stays at the window's top; only the bottom follows yOff.
    FillRect(static_cast<float>(x + xOff), 0.0f, static_cast<float>(width), static_cast<float>(y + yOff + 4.0));
    SetDrawAlpha(1.0f);
    return 0;
}

int playerType::moveSpikes(int)
{
    const auto core = coreType::getInstance();
    const double centre = centreX();
    // Every slot, also the one outside play: nudging a shot there changes nothing.
    for (const std::shared_ptr<shotType>& shot : core->shotArray) {
        if (!shot || shot->bLive == 0 || !(shot->y + shot->height > 0.0) || shot->hurtsPlayer <= 0) continue;
        if (shot->centreX() > centre) {
            shot->xSpeed += repelStep;
        } else if (shot->centreX() < centre) {
            shot->xSpeed -= repelStep;
        }
    }
    return 0;
}

int playerType::moveCannon(int frameTime)
{
    if (cannonWarmth > static_cast<float>(cannonWarmthMax)) cannonWarmth = static_cast<float>(cannonWarmthMax);
    cannonTime -= cannonWarmth >= playerType::firingWarmth ? frameTime : frameTime / 2;
    if (cannonTime <= 0) {
        // Used up: gone without a burst, and silent from this frame on.
        cannonTime = 0;
        bCannon = 0;
        anyBonus -= 1;
        return 0;
    }
    snd::playPlayerBeamWeaponSound(cannonWarmth / 1000.0f);

    if (!(cannonWarmth > playerType::firingWarmth)) {
        pushDown(warmUpRecoil * frameTime, 0.0, 0);
        return 0;
    }

    pushDown(firingRecoil * frameTime, 0.0, 0);
    const auto core = coreType::getInstance();
    const double reach = y + columnReach;
    for (auto walk = core->alienList->ObjectEnumerator(); walk.HasNext();) {
        const std::shared_ptr<enemyType> alien = walk.NextObject();
        if (!alien || alien->bLive != 1 || alien->isOnScreen() == 0) continue;
        // Touching the column's side is enough for an alien.
        if (alien->x + alien->width > x && alien->x < x + width && alien->y < reach) {
            alien->die(particleType::FLASH);
            kills += 1;
        }
    }
    // Counted after the aliens, so the shots a dying alien fires are caught too.
    const int count = core->shotFirstEmpty;
    for (int i = 0; i < count; ++i) {
        shotType& shot = *core->shotArray[i];
        if (shot.bLive != 1 || shot.isOnScreen() == 0) continue;
        // A shot must lie wholly inside the column.
        if (shot.x > x && shot.x + shot.width < x + width && shot.y < reach) shot.bLive = 0;
    }
    return 0;
}

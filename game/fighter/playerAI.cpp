// The automatic player: steers away from beams and falling shots, toward the
// lowest alien, and fires whenever it can.
#include "aliens/quopType.h"
#include "base/windowType.h"
#include "core/coreType.h"
#include "fighter/playerType.h"
#include "shots/shotType.h"

namespace {

constexpr float alienPull = 0.01f;
// Beams and shots this far to the side still count.
constexpr double beamMargin = 20.0;
constexpr double shotMargin = 30.0;
// A shot this many ms or more away is no threat yet.
constexpr int shotHorizon = 400;

struct sideExtras {
    int left;
    int right;
};

// Positive when the fighter is right of the threat. Overlaps count as the
// distance at which they would end, and a threat near a wall never pushes the
// fighter into that wall.
int signedDistance(const playerType& fighter, const drawable& threat, sideExtras extras)
{
    int a = static_cast<int>(fighter.centreX() - threat.centreX());
    const int half = (fighter.width + threat.width) / 2;
    if (a < 0 && a > -half) a = -half + extras.left;
    if (a >= 0 && a < half) a = half + extras.right;
    if (threat.x < fighter.width + 5 && a < 0) a = -a;
    if (threat.x + threat.width > windowType::WIDTH - (fighter.width + 5) && a > 0) a = -a;
    return a;
}

// A fighter and threat both under two pixels wide would stand at distance 0.
float push(float weight, int distance)
{
    return distance == 0 ? 0.0f : weight / static_cast<float>(distance);
}

}  // namespace

int playerType::aiMove(int frameTime)
{
    const auto core = coreType::getInstance();
    const double cx = centreX();
    const int lowest = core->lowestEnemyCentreX;

    float sum = 0.0f;
    if (cx > lowest + 5) {
        sum = -alienPull;
    } else if (cx < lowest - 5) {
        sum = alienPull;
    }

    // Overlapping a threat, the fighter leans toward the window's middle.
    const sideExtras extras = cx > windowType::centreX ? sideExtras{3, 0} : sideExtras{0, 3};

    for (const std::shared_ptr<BeamType>& beam : core->beam) {
        if (!beam || beam->bLive != 1) continue;
        // A growing beam is less of a threat than a grown one.
        const float weight = beam->timer > BeamType::growSpan
                                 ? 1.0f
                                 : static_cast<float>(beam->timer) * 1.0f / static_cast<float>(BeamType::growSpan);
        if (!(x + width + beamMargin > beam->x && x < beam->x + BeamType::width2 + beamMargin)) continue;
        sum += push(weight, signedDistance(*this, *beam, extras));
    }

    const int count = core->shotFirstEmpty;
    for (int i = 0; i < count; ++i) {
        const shotType& shot = *core->shotArray[i];
        if (shot.bLive != 1 || shot.hurtsPlayer <= 0) continue;
        if (!(shot.x + shot.width + shotMargin > x && shot.x < x + width + shotMargin)) continue;
        if (!(shot.speed > 0.0 && shot.y < y + height)) continue;
        // Bounded before the conversion, so a crawling shot cannot overflow the int.
        const double arrival = (y - (shot.y + shot.height)) / shot.speed;
        if (!(arrival < shotHorizon)) continue;
        const int t = arrival < 1.0 ? 1 : static_cast<int>(arrival);
        sum += push(400.0f / static_cast<float>(t), signedDistance(*this, shot, extras));
    }

    // Full speed whatever the size of the sum.
    if (sum > 0.0f) {
        x += speed * frameTime;
        if (x > windowType::WIDTH - width) x = windowType::WIDTH - width;
    } else if (sum < 0.0f) {
        x -= speed * frameTime;
        if (x < 0.0) x = 0.0;
    }

    // Hearts are only dodged.
    if (!core->special && lastFired == 0) shoot();
    return 0;
}

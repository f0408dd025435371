// A star rests, jumps toward a random point below it, slides to a halt under
// friction and rests again, a little shorter each time.
#include "aliens/starType.h"

#include <algorithm>
#include <cmath>

#include "base/toFloat.h"
#include "base/windowType.h"

namespace {

// Slower than this a component counts as stopped.
constexpr float stopSpeed = 0.01f;
// Kept single precision on purpose: a rest of 200 shortens to 179, not 180.
constexpr float restShrink = 0.9f;

float applyFriction(float v, double slowDown)
{
    return toFloat(v * slowDown);
}

}  // namespace

std::shared_ptr<starType> starType::Create()
{
    auto s = std::make_shared<starType>();
    s->set = enemySet::getStarSet();
    baseCreate(*s);
    s->maxStillTime = 200;
    s->maxJumpDist = 300;
    // The first rest is already partly over.
    s->stillTime = RandomInt(1, 200);
    return s;
}

int starType::move(int frameTime)
{
    if (bLive != 1) return 0;
    moveGun(frameTime);

    const double slowDown = std::pow(static_cast<double>(friction), frameTime);
    xV = applyFriction(xV, slowDown);
    yV = applyFriction(yV, slowDown);
    x += static_cast<double>(xV) * frameTime;
    y += static_cast<double>(yV) * frameTime;
    if (std::fabs(xV) < stopSpeed) xV = 0.0f;
    if (std::fabs(yV) < stopSpeed) yV = 0.0f;
    if (xV == 0.0f && yV == 0.0f) ++stillTime;

    if (stillTime > maxStillTime) {
        maxStillTime = static_cast<int>(maxStillTime * static_cast<double>(restShrink));
        stillTime = 0;

        // Half a jump either side at most, so the jump always points downward.
        const int half = maxJumpDist / 2;
        int tx = RandomInt(0, windowType::WIDTH);
        tx = static_cast<int>(std::min<double>(tx, x + half));
        tx = static_cast<int>(std::max<double>(tx, x - half));
        const double dx = x - tx;
        const int drop = static_cast<int>(std::sqrt(static_cast<double>(maxJumpDist) * maxJumpDist - dx * dx));
        const int ty = static_cast<int>(y + drop);

        xV = toFloat((tx - x) / maxJumpDist * 10.0 / 18.0);
        yV = toFloat((ty - y) / maxJumpDist * 10.0 / 18.0);
    }

    doCollisions();
    return 0;
}

int starType::shoot()
{
    return 0;
}

// A monk falls while swinging across the centre line, fires its two shots one
// at a time, and whatever it still carries when it dies.
#include "aliens/monkType.h"

#include <cmath>

#include "base/snd.h"
#include "base/toFloat.h"
#include "base/windowType.h"
#include "core/coreType.h"
#include "shots/shotType.h"

namespace {

constexpr double centreLine = windowType::centreX;

// A side's shot is centred a quarter of the monk's width off its centre, its
// top 12 pixels above the monk's bottom edge.
void fireSide(const monkType& monk, int side)
{
    const double shotX = monk.centreX() + side * (monk.width / 4);
    coreType::getInstance()->addShot(monkShotType::Create(shotX, monk.y + monk.height - 12, 1.0));
}

}  // namespace

std::shared_ptr<monkType> monkType::Create()
{
    auto m = std::make_shared<monkType>();
    m->set = enemySet::getMonkSet();
    baseCreate(*m);
    m->xV = 0.0f;
    m->yV = toFloat(m->speed * 140);
    m->yA = 0.000001f;
    m->bLeft = 1;
    m->bRight = 1;
    return m;
}

int monkType::move(int frameTime)
{
    if (bLive != 1) return 0;
    if (sleeptime > 0) {
        sleeptime -= frameTime;
    } else {
        moveGun(frameTime);
        const double offCentre = centreLine - (x + width / 2);
        const double side = offCentre > 0.0 ? 1.0 : offCentre < 0.0 ? -1.0 : 0.0;
        xA = toFloat(side * speed);

        // Moving on the old velocity before the pull makes each swing a little
        // wider at 60 frames per second.
        x += static_cast<double>(xV) * frameTime;
        y += static_cast<double>(yV) * frameTime;
        const double slowDown = std::pow(friction, frameTime);
        xV = toFloat(xV * slowDown);
        yV = toFloat(yV * slowDown);
        xV = toFloat(xV + static_cast<double>(xA) * frameTime);
        if (xV > monkMaxXSpeed) xV = monkMaxXSpeed;
        if (xV < -monkMaxXSpeed) xV = -monkMaxXSpeed;
        if (isOnScreen()) yV = toFloat(yV + static_cast<double>(yA) * frameTime);
    }
    doCollisions();
    return 0;
}

int monkType::shoot()
{
    if (bLeft == 0 && bRight == 0) return 0;
    snd::Play(set->soundShoot);
    if (bLeft != 0 && bRight == 0) {
        shootLeft();
        image = set->specImage[2];
    } else if (bRight != 0 && bLeft == 0) {
        shootRight();
        image = set->specImage[2];
    } else if (RandomReal(0.0, 1.0) > 0.5) {
        shootLeft();
        image = set->specImage[0];
    } else {
        shootRight();
        image = set->specImage[1];
    }
    return 0;
}

int monkType::shootLeft()
{
    bLeft = 0;
    fireSide(*this, -1);
    return 0;
}

int monkType::shootRight()
{
    bRight = 0;
    fireSide(*this, 1);
    return 0;
}

int monkType::explode(int atX, int atY, const explosionMap& map, int kind)
{
    enemyType::explode(atX, atY, map, kind);
    // Fired at any frame rate, silently, from wherever the monk died.
    if (bLeft != 0) shootLeft();
    if (bRight != 0) shootRight();
    return 0;
}

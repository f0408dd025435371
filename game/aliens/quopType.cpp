// Quops walk in 50-pixel bands and fire growing beams from their centre.
#include "aliens/quopType.h"

#include <algorithm>

#include "base/snd.h"
#include "base/windowType.h"
#include "core/coreType.h"
#include "fighter/playerType.h"

namespace {

// Both walls stand 5 pixels inside the window.
constexpr double leftWall = 5.0;
constexpr int rightWall = windowType::WIDTH - 5;
constexpr int bandHeight = 50;
constexpr int standTime = 1700;

}  // namespace

std::shared_ptr<quopType> quopType::Create()
{
    auto q = std::make_shared<quopType>();
    q->set = enemySet::getQuopSet();
    baseCreate(*q);
    q->row = 0;
    q->direction = 1;
    return q;
}

int quopType::move(int frameTime)
{
    if (bLive != 1) return 0;
    moveGun(frameTime);
    if (bFire == 0) {
        if (direction == 2) {
            y += speed * frameTime;
        } else {
            x += direction * speed * frameTime;
        }
        // What was travelled past a wall or a band's top is carried on in the
        // new direction, so a long frame loses no distance.
        if (direction == -1) {
            if (x <= leftWall) {
                direction = 2;
                y += leftWall - x;
                x = leftWall;
            }
        } else if (direction == 1) {
            if (x >= rightWall - width) {
                direction = 2;
                y += x - (rightWall - width);
                x = rightWall - width;
            }
        } else if (direction == 2) {
            if (y >= (row + 1) * bandHeight) {
                ++row;
                direction = x >= windowType::centreX ? -1 : 1;
                x += direction * (y - row * bandHeight);
                y = row * bandHeight;
            }
        }
    } else if (lastFired < ROF - standTime || lastFired <= 0) {
        bFire = 0;
    }
    doCollisions();
    return 0;
}

int quopType::shoot()
{
    const std::shared_ptr<BeamType> beam = coreType::getInstance()->getFreeBeam();
    if (!beam) return 0;
    snd::Play(set->soundShoot);
    beam->fire(static_cast<int>(centreX()), static_cast<int>(centreY()), weak_from_this().lock());
    bFire = 1;
    return 0;
}

int BeamType::draw(int xOff, int yOff)
{
    if (timer < growSpan) {
        SetDrawAlpha(1.0f * static_cast<float>(timer) / static_cast<float>(growSpan));
        drawable::draw(xOff, yOff);
        SetDrawAlpha(1.0f);
    } else {
        drawable::draw(xOff, yOff);
    }
    return 0;
}

std::shared_ptr<BeamType> BeamType::Create()
{
    auto b = std::make_shared<BeamType>();
    b->x = -1.0;
    b->y = -1.0;
    b->width = 2;
    b->height = 0;
    return b;
}

int BeamType::fire(int atX, int atY, const std::shared_ptr<quopType>& firer)
{
    width = 2;
    x = offCentreX(atX);
    y = atY;
    height = 0;
    bLive = 1;
    timer = 0;
    parent = firer;
    return 0;
}

int BeamType::move(int frameTime, playerType* p1, playerType* p2)
{
    if (bLive == 0) return 0;
    timer += frameTime;
    // The last frame still grows and pushes; only the drawing stops.
    if (timer > lifeSpan || !parent || parent->bLive == 0) bLive = 0;
    // Each frame's fraction of a pixel is lost on purpose.
    height = static_cast<int>(height + beamSpeed * frameTime);

    if (timer <= growSpan) {
        // Widens two pixels at a time about the quop's centre line.
        const int w = timer * width2 / growSpan;
        if (w % 2 == 0) {
            x += (width - w) / 2;
            width = w;
        }
        return 0;
    }

    if (width != width2) {
        x += (width - width2) / 2;
        width = width2;
    }
    bool pushed = false;
    for (playerType* fighter : {p1, p2}) {
        if (!fighter || fighter->bLive == 0) continue;
        // Only the column counts: a fighter is caught wherever it stands in it.
        if (fighter->x + fighter->width > x && fighter->x < x + width) {
            const double push = damage * frameTime;
            fighter->pushDown(push, push, 1);
            pushed = true;
        }
    }
    if (pushed) snd::playPlayerEnvSound();
    return 0;
}

// A started game held on one still alien, with player one's fighter at the
// game's 30 x 30 size standing at (100, 400), and enemy shots placed by hand.
#pragma once

#include <memory>

#include "gameHarness.h"
#include "playerType.h"
#include "shotType.h"

namespace fighterFixture {

// A shot of 4 x 4 at (x, y) added to the pool; speed as the kind has it unless given.
inline std::shared_ptr<shotType> placeShot(std::shared_ptr<shotType> shot, double x, double y)
{
    shot->x = x;
    shot->y = y;
    shot->width = 4;
    shot->height = 4;
    gameCore->addShot(shot);
    return shot;
}

inline std::shared_ptr<shotType> addEnemyShot(double x, double y)
{
    return placeShot(monkShotType::Create(0.0, 0.0, 1.0), x, y);
}

class FighterTest : public gameHarness::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        gameHarness::holdWave();
        fighter = core->p.get();
        // Geometry of the game's fighter, whatever the picture on disk.
        fighter->width = 30;
        fighter->height = 30;
        fighter->superY = 470;
        fighter->x = 100.0;
        fighter->y = 400.0;
    }

    playerType* fighter = nullptr;
};

}  // namespace fighterFixture

// A started game held on one still alien, with player one's fighter at the
// game's 30 x 30 size standing at (100, 400), and enemy shots placed by hand.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/particleGroupType.h"
#include "effects/particleType.h"
#include "fighter/playerType.h"
#include "fighter/powerUpAttachment.h"
#include "gameHarness.h"
#include "shots/shotType.h"
#include "sourcePicture.h"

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

// The particles of one burst: one per visible pixel, column by column, from
// the fighter's corner moved by the attachment's offset.
inline void expectBurst(const particleGroupType& group, const std::string& picture, int cornerX, int cornerY)
{
    const explosionMap map = sourceExplosionMap(picture);
    std::vector<std::vector<int>> expected;
    for (int i = 0; i < map.width; ++i) {
        for (int j = 0; j < map.height; ++j) {
            const uint32_t pixel = map.at(i, j);
            if (pixel >> 24 == 0) continue;
            expected.push_back({cornerX + i, cornerY + j, static_cast<int>(pixel >> 16 & 0xFF),
                                static_cast<int>(pixel >> 8 & 0xFF), static_cast<int>(pixel & 0xFF)});
        }
    }
    std::vector<std::vector<int>> made;
    for (const particleType& p : group.ptArray) {
        EXPECT_EQ(p.expType, particleType::SMALLSCATTER);
        made.push_back({static_cast<int>(p.x), static_cast<int>(p.y), p.r, p.g, p.b});
    }
    ASSERT_FALSE(expected.empty());
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.front(), expected.front()) << "the first particle: x, y, r, g, b";
    EXPECT_EQ(made, expected);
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

/*
 * Checks each shot kind against its shared set and checks the rules of motion and piercing. A set
 * getter returns one shared set per kind, holding the image path, the loaded image and the base
 * speed. A factory makes a live shot that points at that set and shares its image. The shot takes
 * the set's speed times the multiplier and is centred on the given x by half its width truncated
 * to an int. move advances a shot and kills it only once it has wholly left the window. die uses
 * up pierce before it clears bLive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "effects/particleType.h"
#include "gameHarness.h"
#include "shots/shotType.h"

namespace {

class ShotTest : public ::testing::Test {
protected:
    void SetUp() override { gameHarness::startProgram(); }
};

struct kindCase {
    const char* name;
    // getter returns the kind's shared set; factory takes x, y and the speed multiplier.
    std::function<std::shared_ptr<shotSet>()> getter;
    std::function<std::shared_ptr<shotType>(double x, double y, double multi)> factory;
    const char* path;
    double speed;
    // The expected values of the shot's fields, as the factory must set them.
    int hurtsEnemy, hurtsPlayer, pierce, owner, expType;
};

// The speeds are single-precision 0.3 widened to double: negative for the player kinds, positive
// for the falling kinds. Ids 1 and 7 both map to player two's set, and mega ignores its id. Only
// mega (1) and the big heart (99) have any pierce.
const kindCase kinds[] = {
    {"player one", shotSet::getPShotSet, [](double x, double y, double m) { return pShotType::createNorm(x, y, m, 0); },
     "resources\\gfx\\shot02.png", -0.300000011920928955078125, 1, 0, 0, 0, particleType::FASTSCATTER},
    {"player two", shotSet::getP2ShotSet,
     [](double x, double y, double m) { return pShotType::createNorm(x, y, m, 1); }, "resources\\gfx\\shot01.png",
     -0.300000011920928955078125, 1, 0, 0, 0, particleType::FASTSCATTER},
    {"player two, any other id", shotSet::getP2ShotSet,
     [](double x, double y, double m) { return pShotType::createNorm(x, y, m, 7); }, "resources\\gfx\\shot01.png",
     -0.300000011920928955078125, 1, 0, 0, 0, particleType::FASTSCATTER},
    {"mega, whatever the id", shotSet::getPMegaShotSet,
     [](double x, double y, double m) { return pShotType::createMega(x, y, m, 1); }, "resources\\gfx\\shotMega.png",
     -0.25, 1, 0, 1, 0, particleType::SCATTER},
    {"monk", shotSet::getMonkShotSet, monkShotType::Create, "resources\\gfx\\monkShot.png", 0.300000011920928955078125,
     0, 30, 0, -1, particleType::SCATTER},
    {"heart", shotSet::getSpecialShotSet, shotType::createHeart, "resources\\gfx\\heart.png",
     0.300000011920928955078125, 0, 30, 0, -1, particleType::SCATTER},
    {"big heart", shotSet::getSpecialBigShotSet, shotType::createHeartBig, "resources\\gfx\\heartbig.png",
     0.300000011920928955078125, 0, 20, 99, -1, particleType::SCATTER},
    {"unused Create: player one's kind", shotSet::getPShotSet, shotType::Create, "resources\\gfx\\shot02.png",
     -0.300000011920928955078125, 1, 0, 0, 0, particleType::FASTSCATTER},
};

TEST_F(ShotTest, EachKindCopiesItsSetAndIsCentredOnX)
{
    for (const kindCase& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const auto set = kind.getter();
        // Comparing the two shared pointers checks that a second call gives the same set rather
        // than making a new one.
        EXPECT_EQ(set, kind.getter()) << "a kind's set is made once";
        EXPECT_EQ(set->imagePath, kind.path);
        ASSERT_TRUE(set->setImage) << "resource missing";
        EXPECT_EQ(set->speed, kind.speed);

        const auto shot = kind.factory(100.0, 40.0, 2.0);
        EXPECT_EQ(shot->set, set);
        EXPECT_EQ(shot->bLive, 1);
        EXPECT_EQ(shot->image, set->setImage) << "every shot shares its kind's picture";
        EXPECT_EQ(shot->width, set->setImage->width);
        EXPECT_EQ(shot->height, set->setImage->height);
        EXPECT_EQ(shot->hurtsEnemy, kind.hurtsEnemy);
        EXPECT_EQ(shot->hurtsPlayer, kind.hurtsPlayer);
        EXPECT_EQ(shot->pierce, kind.pierce);
        EXPECT_EQ(shot->owner, kind.owner);
        EXPECT_EQ(shot->expType, kind.expType);
        // A multiplier of 2.0 doubles the set's speed. xSpeed starts at zero for every kind.
        EXPECT_EQ(shot->speed, kind.speed * 2.0);
        EXPECT_EQ(shot->xSpeed, 0.0);
        // The width is halved as an int: 5 wide at x 100 gives 98, 6 wide gives 97.
        EXPECT_EQ(shot->x, 100.0 - shot->width / 2);
        EXPECT_EQ(shot->y, 40.0);
    }
}

TEST_F(ShotTest, CentringTruncatesHalfTheWidth)
{
    for (int width : {5, 6}) {
        shotType shot;
        shot.width = width;
        // offCentreX is checked on its own here: 100 - 5/2 gives 98, and 100 - 6/2 gives 97.
        EXPECT_EQ(shot.offCentreX(100.0), width == 5 ? 98.0 : 97.0);
    }
}

// alive is the bLive expected after one move.
struct moveCase {
    const char* name;
    double x, y, speed, xSpeed;
    int frameTime;
    int alive;
};

// A 4 x 10 shot; every case ends on or just past an edge.
const moveCase moves[] = {
    {"rising, bottom edge reaches y 0", 50, -5, -0.5, 0, 10, 1},
    {"rising, bottom edge just above the window", 50, -5.25, -0.5, 0, 10, 0},
    {"falling above the window lives on", 50, -200, 0.3, 0, 10, 1},
    {"rising below the window lives on", 50, 600, -0.3, 0, 10, 1},
    {"falling, top edge reaches y 500", 50, 495, 0.5, 0, 10, 1},
    {"falling, top edge just below the window", 50, 495.25, 0.5, 0, 10, 0},
    {"standing still beyond the bottom", 50, 900, 0.0, 0, 10, 1},
    {"standing still beyond the top", 50, -900, 0.0, 0, 10, 1},
    {"drifting left, right edge reaches x 0", 1, 100, -0.1, -0.5, 10, 1},
    {"drifting left, right edge just left of the window", 0.75, 100, -0.1, -0.5, 10, 0},
    {"drifting right, left edge reaches x 300", 295, 100, 0.1, 0.5, 10, 1},
    {"drifting right, left edge past x 300", 295.25, 100, -0.1, 0.5, 10, 0},
    {"beside the window, whichever way it falls", -10, 100, 0.3, 0, 10, 0},
};

// Worked case: y -5 + (-0.5 × 10) gives -10, so the bottom edge sits at 0 and the shot lives. From
// -5.25 the bottom edge ends at -0.25 and the shot dies. The bounds are y 500 and x 300, both
// reached inclusively. The last case dies at x -10 although it falls.
TEST_F(ShotTest, LeavesTheWindowOnlyTowardsItsTravelOrSideways)
{
    for (const moveCase& c : moves) {
        SCOPED_TRACE(c.name);
        shotType shot;
        shot.bLive = 1;
        shot.width = 4;
        shot.height = 10;
        shot.x = c.x;
        shot.y = c.y;
        shot.speed = c.speed;
        shot.xSpeed = c.xSpeed;
        shot.move(c.frameTime);
        EXPECT_EQ(shot.bLive, c.alive);
        // The position advances by speed times frame time even on the move that kills the shot.
        EXPECT_EQ(shot.y, c.y + c.speed * c.frameTime);
        EXPECT_EQ(shot.x, c.x + c.xSpeed * c.frameTime);
    }
}

TEST_F(ShotTest, PlayerShotRisesBySingleSpeedTimesFrame)
{
    const auto shot = pShotType::createNorm(150, 300, 1.0, 0);
    shot->move(50);
    EXPECT_EQ(shot->y, 300.0 + 50 * -0.300000011920928955078125);
    // Fifty frames at multiplier 1 raise the shot a little more than 15 pixels, because 0.3 in
    // single precision is slightly above 0.3.
    EXPECT_GT(300.0 - shot->y, 15.0);
}

TEST_F(ShotTest, PierceCountsTheHitsSurvived)
{
    const auto mega = pShotType::createMega(100, 100, 1.0, 0);
    // With pierce 1, the first hit only brings pierce to 0 and the second hit kills.
    mega->die();
    EXPECT_EQ(mega->bLive, 1);
    EXPECT_EQ(mega->pierce, 0);
    mega->die();
    EXPECT_EQ(mega->bLive, 0);

    const auto big = shotType::createHeartBig(100, 100, 1.0);
    // Pierce 99 means the shot survives 99 hits and the 100th hit kills it.
    for (int hit = 1; hit < 100; ++hit) big->die();
    EXPECT_EQ(big->bLive, 1);
    big->die();
    EXPECT_EQ(big->bLive, 0);
}

}  // namespace

/*
 * Tests the behaviour shared by every alien kind through the AlienTest fixture: the per-kind sets
 * and their explosion maps, the starting state Create gives, the gun countdown, collisions with
 * player shots and who is credited with the kill, and death bursts into particle groups. Most
 * tests place aliens and shots with the fixture helpers and call one method directly. The last two
 * drive whole frames through gameHarness::runFrames, so they depend on the order of the passes
 * inside a frame. Scripted random draws fix the values that Create picks.
 */
#include <gtest/gtest.h>

#include "aliens/alienFixture.h"
#include "effects/particleGroupType.h"
#include "effects/particleType.h"
#include "play/messageType.h"
#include "sourcePicture.h"

namespace {

// Counts the pixels whose alpha byte, the top 8 bits of an ARGB value, is non-zero; an empty map
// gives 0.
int opaquePixels(const explosionMap& map)
{
    int n = 0;
    for (uint32_t argb : map.pixels) n += (argb >> 24) != 0;
    return n;
}

using EnemyTest = AlienTest;

TEST_F(EnemyTest, SetsAreMadeOnceAndKeepEveryPixelOfTheirPicture)
{
    // Each getter must hand back the same shared set on every call, so the sets are compared by
    // pointer.
    const auto quops = enemySet::getQuopSet();
    EXPECT_EQ(quops, enemySet::getQuopSet());
    EXPECT_EQ(quops->defaultROF, 6000);
    // The speeds are compared exactly, so any change to how they are stored or rounded fails here.
    EXPECT_EQ(quops->speed, 0.0500000007450580596923828125);
    EXPECT_EQ(enemySet::getMonkSet()->speed, 0.000199999994947575032711029052734375);
    EXPECT_EQ(enemySet::getStarSet()->speed, 0.100000001490116119384765625);
    // A star has no firing sound; the stars tests check that its gun runs out silently.
    EXPECT_FALSE(enemySet::getStarSet()->soundShoot);
    ASSERT_TRUE(quops->setImage);
    ASSERT_TRUE(quops->soundShoot);
    ASSERT_TRUE(quops->soundDie);

    EXPECT_TRUE(enemySet::getMonkSet()->specImage[2]);

    // Each kind bursts into every pixel of one picture, transparent ones
    // included; a monk into its resting picture, whatever it shows.
    struct mapCase {
        std::shared_ptr<enemySet> set;
        const char* imagePath;
        const char* explodes;
    };
    const mapCase kinds[] = {
        {quops, "resources\\gfx\\quop.png", "quop"},
        {enemySet::getStarSet(), "resources\\gfx\\star.png", "star"},
        {enemySet::getMonkSet(), "resources\\gfx\\monk.png", "monk00"},
    };
    for (const mapCase& kind : kinds) {
        SCOPED_TRACE(kind.explodes);
        EXPECT_EQ(kind.set->imagePath, kind.imagePath);
        const explosionMap want = sourceExplosionMap(kind.explodes);
        // This guards the test itself: a picture with no transparent pixel could not tell a map
        // that keeps every pixel from one that keeps only the opaque ones.
        ASSERT_LT(opaquePixels(want), want.width * want.height) << "transparent pixels show that they are kept";
        // mapDifference yields an empty string when the maps match, and otherwise text that shows
        // up in the failure.
        EXPECT_EQ(mapDifference(kind.set->pixmap, want), "");
    }
    ASSERT_NE(mapDifference(sourceExplosionMap("monk"), sourceExplosionMap("monk00")), "")
        << "the monk's pictures must differ to tell which one it bursts into";
}

TEST_F(EnemyTest, AMissingPictureGivesAnEmptyMap)
{
    enemySet s;
    s.imagePath = "resources\\gfx\\no such picture.png";
    s.CreateExplosionMap("");
    EXPECT_EQ(s.pixmap.width, 0);
    EXPECT_EQ(s.pixmap.height, 0);
    EXPECT_TRUE(s.pixmap.pixels.empty());
}

TEST_F(EnemyTest, BaseCreateDrawsTheFirstCountdownFromZeroToTheFullInterval)
{
    // Both ends of the draw are scripted, 0 and the full 6000 interval, and lastFired takes the
    // drawn value unchanged.
    for (int drawn : {0, 6000}) {
        testbackend::ScriptRandomInts({drawn});
        auto q = quopType::Create();
        // A fresh alien sits at (-1, -1) until it is placed, takes the size of its set picture,
        // and keeps ROF at 0 until its gun first fires.
        EXPECT_EQ(q->x, -1.0);
        EXPECT_EQ(q->y, -1.0);
        EXPECT_EQ(q->width, q->set->setImage->width);
        EXPECT_EQ(q->height, q->set->setImage->height);
        EXPECT_EQ(q->bLive, 1);
        EXPECT_EQ(q->lastFired, drawn);
        EXPECT_EQ(q->ROF, 0);
        EXPECT_EQ(q->speed, q->set->speed);
    }
}

TEST_F(EnemyTest, TheGunFiresOnlyBelowZeroAndOnlyWhollyOnScreen)
{
    // With maxBeams at 0 only beam 0 can be used, as GetFreeBeamTakesTheLowestIdleUsableBeam
    // shows.
    core->maxBeams = 0;
    auto q = addQuop(100.0, 100.0);

    q->lastFired = 16;
    q->moveGun(16);
    EXPECT_EQ(q->lastFired, 0);
    EXPECT_EQ(q->bFire, 0) << "a countdown landing on 0 does not fire";

    // One more millisecond takes the countdown to -1, so it fires: ROF becomes the set's 6000, and
    // the countdown restarts at the full interval without carrying the 1 ms overshoot.
    q->moveGun(1);
    EXPECT_EQ(q->ROF, 6000);
    EXPECT_EQ(q->lastFired, 6000);
    EXPECT_EQ(q->bFire, 1);
    EXPECT_EQ(core->beam[0]->bLive, 1);

    // Partly off screen: the shot is dropped and the full interval starts again.
    auto edge = addQuop(-0.5, 100.0);
    edge->lastFired = 0;
    edge->moveGun(1);
    EXPECT_EQ(edge->lastFired, 6000);
    EXPECT_EQ(edge->bFire, 0);
}

TEST_F(EnemyTest, AnAlienAboveTheWindowCannotBeHitUntilItsBottomReachesTheTop)
{
    auto q = addQuop(100.0, 0.0);
    // Half a pixel above the window the overlapping shot does not count; at y = -height the bottom
    // edge meets the top and the hit lands.
    q->y = -q->height - 0.5;
    auto s = addShotOver(*q);
    q->doCollisions();
    EXPECT_EQ(q->bLive, 1);

    q->y = -q->height;
    // The shot is moved down with the alien so that the two still overlap.
    s->y = q->y + 1.0;
    q->doCollisions();
    EXPECT_EQ(q->bLive, 0);
    EXPECT_EQ(s->bLive, 0);
}

TEST_F(EnemyTest, OfTwoOverlappingShotsTheLowerSlotHitsAndOnlyItIsSpent)
{
    auto q = addQuop(100.0, 100.0);
    // A shot far away takes the lowest pool slot, so the collision pass must pass over a shot that
    // does not overlap.
    auto ignored = pShotType::createNorm(0.0, 0.0, 1.0, 0);
    ignored->x = 10.0;  // nowhere near
    ignored->y = 10.0;
    core->addShot(ignored);
    auto first = addShotOver(*q, 0);
    auto second = addShotOver(*q, 1);
    // The two overlapping shots have owners 0 and 1 and two-player mode is on, so the kill counts
    // show which shot hit: only the earlier one in the pool, and it credits player one.
    core->b2Player = 1;
    core->p2 = playerType::create2();

    q->doCollisions();
    EXPECT_EQ(q->bLive, 0);
    EXPECT_EQ(first->bLive, 0);
    EXPECT_EQ(second->bLive, 1);
    EXPECT_EQ(core->p->kills, 1);
    EXPECT_EQ(core->p2->kills, 0);
}

TEST_F(EnemyTest, KillsAreCreditedByOwnerOnlyInATwoPlayerGame)
{
    struct Case {
        int b2Player;
        int owner;
        int p1Kills;
        int p2Kills;
    };
    // In a one-player game player one gets every kill, whatever the owner, even -1. With two
    // players owner 0 credits player one, owner 1 credits player two, and owner 2 credits nobody.
    const Case cases[] = {
        {0, 0, 1, 0}, {0, 1, 1, 0}, {0, -1, 1, 0}, {1, 0, 1, 0}, {1, 1, 0, 1}, {1, 2, 0, 0},
    };
    core->p2 = playerType::create2();
    for (const Case& c : cases) {
        core->b2Player = c.b2Player;
        core->p->kills = 0;
        core->p2->kills = 0;
        // Emptying the shot pool leaves each case's shot as the only one in play.
        core->shotFirstEmpty = 0;
        auto q = addQuop(100.0, 100.0);
        addShotOver(*q, c.owner);
        q->doCollisions();
        EXPECT_EQ(q->bLive, 0);
        EXPECT_EQ(core->p->kills, c.p1Kills) << "2p " << c.b2Player << " owner " << c.owner;
        EXPECT_EQ(core->p2->kills, c.p2Kills) << "2p " << c.b2Player << " owner " << c.owner;
    }
}

TEST_F(EnemyTest, AMegaShotPiercesOneAlienAndDiesAtTheSecond)
{
    auto a = addQuop(100.0, 100.0);
    auto b = addQuop(100.0, 100.0);
    auto mega = pShotType::createMega(0.0, 0.0, 1.0, 0);
    // A mega shot starts with one pierce. The first hit spends it and leaves the shot live; the
    // second hit kills the shot.
    ASSERT_EQ(mega->pierce, 1);
    mega->x = 101.0;
    mega->y = 101.0;
    core->addShot(mega);

    a->doCollisions();
    EXPECT_EQ(a->bLive, 0);
    EXPECT_EQ(mega->bLive, 1);
    EXPECT_EQ(mega->pierce, 0);
    b->doCollisions();
    EXPECT_EQ(b->bLive, 0);
    EXPECT_EQ(mega->bLive, 0);
    EXPECT_EQ(core->p->kills, 2);
}

TEST_F(EnemyTest, ADeathBurstsIntoTheOpaquePixelsFromTheTruncatedCorner)
{
    // The fractional position shows the burst starts from the corner truncated toward zero: 10.6
    // becomes 10 and -3.7 becomes -3, not -4.
    auto q = addQuop(10.6, -3.7);
    // ptFirstEmpty is the index of the next free particle group, so the burst is found at this
    // index and the count grows by exactly one.
    const int groups = core->ptFirstEmpty;
    q->die(particleType::SMALLSCATTER);

    EXPECT_EQ(q->bLive, 0);
    EXPECT_TRUE(isPlaying(q->set->soundDie));
    ASSERT_EQ(core->ptFirstEmpty, groups + 1);
    const particleGroupType& burst = *core->ptArray[groups];
    const explosionMap map = sourceExplosionMap("quop");
    // Only opaque pixels become particles, although the map itself also keeps the transparent
    // ones.
    ASSERT_EQ(burst.ptFirstEmpty, opaquePixels(map));

    // Column by column: the first particle is the first opaque pixel of the
    // leftmost column that has one.
    int fx = -1, fy = -1;
    for (int i = 0; i < map.width && fx < 0; ++i) {
        for (int j = 0; j < map.height; ++j) {
            if ((map.at(i, j) >> 24) != 0) {
                fx = i;
                fy = j;
                break;
            }
        }
    }
    ASSERT_GE(fx, 0);
    EXPECT_EQ(burst.ptArray[0].x, 10 + fx);
    EXPECT_EQ(burst.ptArray[0].y, -3 + fy);
}

TEST_F(EnemyTest, ABurstHandsEachPixelItsColumnAndRowOverTheMapsSize)
{
    // Under IMPLODE the fractions show in the velocities: -(f * 2 - 1) * 0.2 * 2.
    explosionMap map;
    map.width = 4;
    map.height = 2;
    map.pixels.assign(8, 0xFF112233u);
    auto q = addQuop(100.0, 100.0);
    const int groups = core->ptFirstEmpty;
    // explode is called directly with the 4 by 2 map. Particles come out column by column, so
    // index i * 2 + j holds column i, row j.
    q->explode(100, 100, map, particleType::IMPLODE);
    ASSERT_EQ(core->ptFirstEmpty, groups + 1);
    const particleGroupType& burst = *core->ptArray[groups];
    ASSERT_EQ(burst.ptFirstEmpty, 8);
    // Column i gives the fraction i / 4 and row j gives j / 2. For example, column 1 gives 0.25,
    // and -(0.25 * 2 - 1) * 0.2 * 2 = 0.2.
    const double columns[] = {0.0, 0.25, 0.5, 0.75};
    const double rows[] = {0.0, 0.5};
    // 0.2 is taken as a float and widened to double, which matches the code's single-precision
    // factor bit for bit.
    auto velocity = [](double fraction) { return -(fraction * 2.0 - 1.0) * static_cast<double>(0.2f) * 2.0; };
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 2; ++j) {
            const particleType& p = burst.ptArray[i * 2 + j];
            EXPECT_EQ(p.xV, velocity(columns[i])) << "column " << i << " row " << j;
            EXPECT_EQ(p.yV, velocity(rows[j])) << "column " << i << " row " << j;
        }
    }
}

TEST_F(EnemyTest, AtAlertLevelTwoADeathMakesItsSoundButNoParticles)
{
    // At alert levels 2 and 3 the burst is skipped altogether: the group count stays put, yet the
    // death sound still plays.
    for (int alert : {2, 3}) {
        core->fpsAlertLevel = alert;
        const int groups = core->ptFirstEmpty;
        auto q = addQuop(100.0, 100.0);
        q->die(particleType::SCATTER);
        EXPECT_EQ(q->bLive, 0);
        EXPECT_TRUE(isPlaying(q->set->soundDie));
        EXPECT_EQ(core->ptFirstEmpty, groups) << "alert level " << alert;
    }
}

// Through the real frame: the alien pass, the loss and the next level.

TEST_F(EnemyTest, TheLevelAdvancesInTheFrameAfterTheLastAlienDies)
{
    // A new quop is created for each alert level, so each one dies fresh.
    auto q = addQuop(100.0, 100.0);
    addShotOver(*q);
    gameHarness::runFrames(1, 16);
    EXPECT_EQ(q->bLive, 0);
    EXPECT_EQ(core->level, 1) << "the alien that died in its own move still counts this frame";
    EXPECT_EQ(core->p->kills, 1);

    // The second frame finds no live alien and starts level 2, whose wave has 9 aliens.
    gameHarness::runFrames(1, 16);
    EXPECT_EQ(core->level, 2);
    EXPECT_EQ(core->alienList->Count(), 9);
}

TEST_F(EnemyTest, TheGameIsLostWhenTheLowestAliensTopEdgePassesTheBottom)
{
    // Direction 2 is the downward walk seen in the quop wall tests. Speed 0 keeps the quop still,
    // so only the test changes its y.
    auto q = addQuop(100.0, 500.0, 2, 100);
    q->speed = 0.0;
    gameHarness::runFrames(1, 16);
    EXPECT_EQ(core->bLost, 0) << "its bottom edge below the window is not enough";

    // y 500 itself did not lose, but a quarter pixel more does, so the top edge must be strictly
    // past 500.
    q->y = 500.25;
    gameHarness::runFrames(1, 16);
    EXPECT_EQ(core->bLost, 1);
    bool told = false;
    // The loss must also post its message to the message list.
    for (const auto& m : *core->messageList) told |= m->text == "Aliens got past you!";
    EXPECT_TRUE(told);
}

}  // namespace

/*
 * Tests playerType apart from the cannon's column: the factories' starting values, steering and
 * walls, and the gun's interval and gun order. It also covers the cannon taking over the fire key,
 * pushDown with and without a bubble, enemy-shot collisions, and the bubble's timer and burst.
 * Climbing back to the line and retirement below deathY are tested too. Each test drives either
 * one method, such as shoot, pushDown or doCollisions, or move for a whole frame. The fixture's
 * fighter is 30 x 30 at (100, 400).
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/snd.h"
#include "fighter/fighterFixture.h"
#include "fighter/playerType.h"
#include "fighter/powerUpAttachment.h"
#include "gameHarness.h"
#include "play/powerUp.h"
#include "shots/shotType.h"

namespace {

class PlayerTest : public fighterFixture::FighterTest {
protected:
    std::vector<std::shared_ptr<shotType>> shotsInPlay() const
    {
        // Copies the occupied slots, 0 up to shotFirstEmpty, in firing order.
        return {core->shotArray.begin(), core->shotArray.begin() + core->shotFirstEmpty};
    }

    // A shot's horizontal centre, taken as the gun it came from.
    static double gunOf(const shotType& shot) { return shot.x + shot.width / 2; }

    std::shared_ptr<shotType> enemyShotOnFighter() const
    {
        // A 4 x 4 monk shot centred on the fighter and 5 pixels below its top, so it overlaps the
        // fighter.
        return fighterFixture::addEnemyShot(fighter->centreX() - 2, fighter->y + 5);
    }
};

TEST(PlayerCreate, FactoriesPlaceAndEquipTheFighters)
{
    coreType& core = gameHarness::startGame();
    struct expected {
        std::shared_ptr<playerType> fighter;
        int left, right, fire, id;
    };
    for (const expected& e :
         {expected{playerType::Create(), 37, 39, 38, 0}, expected{playerType::create2(), 65, 68, 87, 1}}) {
        SCOPED_TRACE(e.id);
        const playerType& f = *e.fighter;
        EXPECT_EQ(f.x, 150 - f.width / 2);
        EXPECT_EQ(f.y, 400.0);
        EXPECT_EQ(f.leftKey, e.left);
        EXPECT_EQ(f.rightKey, e.right);
        EXPECT_EQ(f.fireKey, e.fire);
        EXPECT_EQ(f.id, e.id);
        EXPECT_EQ(f.bLive, 1);
        EXPECT_EQ(f.defaultSpeed, 0.15000000596046448);
        EXPECT_EQ(f.speed, f.defaultSpeed);
        EXPECT_EQ(f.ySpeed, 0.009999999776482582);
        EXPECT_EQ(f.superShield, 0.699999988079071);
        EXPECT_EQ(f.ROF, 600);
        EXPECT_EQ(f.lastFired, 0) << "may fire at once";
        EXPECT_EQ(f.shotCount, 1);
        EXPECT_EQ(f.desiredY, 400);
        EXPECT_EQ(f.deathY, 500);
        EXPECT_EQ(f.superY, 500 - f.height);
        EXPECT_EQ(f.r + f.g + f.b, 3 * 255);
        EXPECT_EQ(f.shotSpeedMulti, 1.0f);
        EXPECT_EQ(f.bubbleTimeMax, 1000);
    }
    EXPECT_EQ(core.p->width, 30) << "the game's fighter picture is 30 pixels wide";
    // 150 - 30 / 2 gives the started game's fighter x 135.
    EXPECT_EQ(core.p->x, 135.0);
}

TEST_F(PlayerTest, KeysMoveAtSpeedAndTheWallsStopTheFighter)
{
    testbackend::PressKey(KEY_LEFT);
    testbackend::PressKey(KEY_RIGHT);
    fighter->move(20);
    EXPECT_EQ(fighter->x, 100.0) << "both held cancel";
    testbackend::ReleaseKey(KEY_LEFT);
    fighter->move(20);
    EXPECT_EQ(fighter->x, 100.0 + fighter->speed * 20);
    fighter->x = 268.0;
    // 268 + 0.15 × 50 would be 275.5, but the wall holds x at 270, where the fighter's right edge
    // is 300; on the left, 2 - 7.5 stops at 0.
    fighter->move(50);
    EXPECT_EQ(fighter->x, 270.0);
    testbackend::ReleaseKey(KEY_RIGHT);
    testbackend::PressKey(KEY_LEFT);
    fighter->x = 2.0;
    fighter->move(50);
    EXPECT_EQ(fighter->x, 0.0);
}

TEST_F(PlayerTest, HeldFireShootsEvery600msOfFrameTime)
{
    testbackend::PressKey(KEY_UP);
    std::vector<int> firingFrames;
    for (int frame = 1; frame <= 61; ++frame) {
        const int before = core->shotFirstEmpty;
        fighter->move(20);
        if (core->shotFirstEmpty > before) firingFrames.push_back(frame);
    }
    // ROF 600 with 20 ms frames fires in frame 1 and then every 30 frames.
    EXPECT_EQ(firingFrames, (std::vector<int>{1, 31, 61}));
}

TEST_F(PlayerTest, FireIntervalShrinksWithMoreGuns)
{
    struct intervalCase {
        int rof, guns, interval;
    };
    // Three guns halve ROF; two give about 65 percent of it in whole milliseconds, as 600 gives
    // 389.
    const intervalCase cases[] = {{600, 1, 600}, {600, 2, 389}, {600, 3, 300}, {450, 1, 450}, {450, 2, 292},
                                  {450, 3, 225}, {300, 1, 300}, {300, 2, 194}, {300, 3, 150}};
    for (const intervalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rof << " ROF, guns " << c.guns);
        fighter->ROF = c.rof;
        fighter->shotCount = c.guns;
        fighter->shoot();
        EXPECT_EQ(fighter->lastFired, c.interval);
    }
}

TEST_F(PlayerTest, GunsTakeTurnsOneShotPerCall)
{
    // A y of 400.75 shows shots take the fighter's top truncated to 400.
    fighter->y = 400.75;
    fighter->shotCount = 2;
    for (int i = 0; i < 3; ++i) fighter->shoot();
    fighter->shotCount = 3;
    // The gun index carries over when shotCount changes. After the double's 105, 125, 105 the
    // index is 1, the left edge for three guns, so 100, 130, 115, 100 follow.
    for (int i = 0; i < 4; ++i) fighter->shoot();
    const auto shots = shotsInPlay();
    ASSERT_EQ(shots.size(), 7u);
    // Double: 10 px left and right of the centre; triple: centre, left edge, right edge.
    const double guns[] = {105, 125, 105, 100, 130, 115, 100};
    for (size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gunOf(*shots[i]), guns[i]);
        EXPECT_EQ(shots[i]->y, 400.0) << "top edge at the fighter's, truncated";
        EXPECT_EQ(shots[i]->owner, 0);
    }
}

TEST_F(PlayerTest, TripleFireCycleStartsAtTheCentre)
{
    fighter->shotCount = 3;
    for (int i = 0; i < 3; ++i) fighter->shoot();
    const auto shots = shotsInPlay();
    EXPECT_EQ(gunOf(*shots[0]), 115);
    EXPECT_EQ(gunOf(*shots[1]), 100);
    EXPECT_EQ(gunOf(*shots[2]), 130);
    // Three shots bring currentShot back to 0.
    EXPECT_EQ(fighter->currentShot, 0);
}

TEST_F(PlayerTest, MegaShotsWhileAnyAreLeft)
{
    fighter->megaShots = 30;
    fighter->shoot();
    ASSERT_EQ(core->shotFirstEmpty, 1);
    EXPECT_EQ(core->shotArray[0]->set, shotSet::getPMegaShotSet());
    EXPECT_EQ(fighter->megaShots, 30) << "firing does not use them up";
}

TEST_F(PlayerTest, CannonFitted_FireKeyOnlyWarmsIt)
{
    fighter->bCannon = 1;
    const int channel = snd::nextChannel;
    fighter->shoot();
    // With the cannon fitted, shoot only sets lastFired to 100: no shot, no sound.
    EXPECT_EQ(fighter->lastFired, 100);
    EXPECT_EQ(core->shotFirstEmpty, 0);
    EXPECT_EQ(snd::nextChannel, channel) << "no sound";

    fighter->move(30);
    // Warmth rises 1 per millisecond, 30 after a 30 ms frame.
    EXPECT_EQ(fighter->cannonWarmth, 30.0f);
    EXPECT_EQ(fighter->lastFired, 70) << "held at 100 while warming, then counted down";
    fighter->lastFired = 0;
    // With no key held the 30 warmth cools away within 50 ms; once bCannon is cleared, any warmth
    // drops to 0 in one frame.
    fighter->move(50);
    EXPECT_EQ(fighter->cannonWarmth, 0.0f);
    fighter->bCannon = 0;
    fighter->cannonWarmth = 300.0f;
    fighter->move(10);
    EXPECT_EQ(fighter->cannonWarmth, 0.0f);
}

TEST(PlayerTwoPlayers, SharedFireKeysFireBothFighters)
{
    coreType& core = gameHarness::startGame({"-2p"});
    gameHarness::holdWave();
    struct fireCase {
        int key;
        int shotsOne, shotsTwo;
    };
    // Space, Enter and both Control keys fire both fighters; KEY_UP fires only player one and 'W'
    // only player two, each from its own shot set.
    const fireCase cases[] = {{KEY_SPACE, 1, 1},    {KEY_ENTER, 1, 1}, {KEY_LCONTROL, 1, 1},
                              {KEY_RCONTROL, 1, 1}, {KEY_UP, 1, 0},    {'W', 0, 1}};
    for (const fireCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Reset and held again so each key starts from an empty shot pool.
        core.reset();
        gameHarness::holdWave();
        testbackend::PressKey(c.key);
        core.p->move(16);
        core.p2->move(16);
        testbackend::ReleaseKey(c.key);
        int one = 0, two = 0;
        for (int i = 0; i < core.shotFirstEmpty; ++i) {
            const auto& shot = core.shotArray[i];
            if (shot->owner == 0) {
                ++one;
                EXPECT_EQ(shot->set, shotSet::getPShotSet());
            } else {
                ++two;
                EXPECT_EQ(shot->set, shotSet::getP2ShotSet());
            }
        }
        EXPECT_EQ(one, c.shotsOne);
        EXPECT_EQ(two, c.shotsTwo);
    }
}

// One pushDown call: starting y and bubble, the push passed as both amounts, the lose flag, and
// the expected y, shake, bubble health and whether anyBonus drops to 0.
struct pushCase {
    const char* name;
    double y;
    int bubble;
    double bubbleHealth;
    double push;
    int lose;
    double yAfter, shakeAfter, bubbleAfter;
    bool upgradesLost;
};

// Shake per pixel pushed, taken through float so the exact comparisons hold.
const double shakeFactor = static_cast<double>(6.67f);

// A bubble with health above 0 takes a push with lose set: the fighter moves 10 of 30, shakes
// half, and the bubble loses 30 while upgrades stay. Below superY 470 the push is scaled by
// superShield, 30 × 0.7 = 21; at exactly 470 it is not. With lose 0 the bubble takes nothing; with
// lose 1 upgrades go even for no push.
const pushCase pushCases[] = {
    {"monk shot on the line", 400, 0, 0, 30, 1, 430, 30 * shakeFactor, 0, true},
    {"the bubble takes it", 400, 1, 100, 30, 1, 410, 15 * shakeFactor, 70, false},
    {"already below the window", 480, 0, 0, 30, 1, 480 + 30 * static_cast<double>(0.7f), 30 * shakeFactor, 0, true},
    {"exactly at superY", 470, 0, 0, 20, 0, 490, 20 * shakeFactor, 0, false},
    {"no push still costs the upgrades", 400, 0, 0, 0, 1, 400, 0, 0, true},
    {"a spent bubble does not help", 400, 1, 0, 30, 1, 430, 30 * shakeFactor, 0, true},
    {"the bubble ignores recoil", 400, 1, 100, 6, 0, 406, 6 * shakeFactor, 100, false},
};

TEST_F(PlayerTest, PushDownWithAndWithoutBubble)
{
    for (const pushCase& c : pushCases) {
        SCOPED_TRACE(c.name);
        fighter->y = c.y;
        fighter->shake = 0.0;
        fighter->bBubble = c.bubble;
        fighter->bubbleHealth = c.bubbleHealth;
        fighter->anyBonus = 4;
        fighter->pushDown(c.push, c.push, c.lose);
        EXPECT_EQ(fighter->y, c.yAfter);
        EXPECT_EQ(fighter->shake, c.shakeAfter);
        EXPECT_EQ(fighter->bubbleHealth, c.bubbleAfter);
        EXPECT_EQ(fighter->anyBonus == 0, c.upgradesLost);
    }
}

TEST_F(PlayerTest, OnlyTheLowestSlotsEnemyShotHitsPerFrame)
{
    auto own = pShotType::createNorm(fighter->centreX(), fighter->y + 5, 1.0, 0);
    core->addShot(own);
    auto dead = enemyShotOnFighter();
    dead->bLive = 0;
    auto first = enemyShotOnFighter();
    auto second = enemyShotOnFighter();
    testbackend::SetClock(1000);
    // Only the first live enemy shot in slot order hits in one call; the player's shot and the
    // dead one are skipped, and the hit pushes 30 pixels.
    fighter->doCollisions();
    EXPECT_EQ(own->bLive, 1) << "the fighters' own shots never hit";
    EXPECT_EQ(first->bLive, 0);
    EXPECT_EQ(second->bLive, 1);
    EXPECT_EQ(fighter->y, 430.0);
    EXPECT_EQ(snd::lastDamageTime, 1000) << "the hit sound went through";

    // Moved back so the second shot overlaps again on the call 50 ms later.
    fighter->y = 400.0;
    testbackend::SetClock(1050);
    fighter->doCollisions();
    EXPECT_EQ(second->bLive, 0) << "the next frame's hit";
    EXPECT_EQ(snd::lastDamageTime, 1000) << "a second hit within 90 ms is silent";
}

TEST_F(PlayerTest, TouchingShotDoesNotHit)
{
    auto shot = enemyShotOnFighter();
    // A shot top on the fighter's bottom edge only touches, and a hit needs overlap.
    shot->y = fighter->y + fighter->height;
    fighter->doCollisions();
    EXPECT_EQ(shot->bLive, 1);
}

TEST_F(PlayerTest, TheBubbleIsTimedOnlyOnceHurtAndBurstsWhenSpentOrBroken)
{
    struct bubbleCase {
        const char* name;
        double health;
        int frames;  // of 50 ms
        int timeAfter;
        bool bursts;
        double healthAfter;
    };
    // The bubble's time runs only while health is below 99. It bursts when the time reaches 0,
    // setting health to 0, or when health is 0 or less. A burst gives back one upgrade and makes
    // one particle group.
    const bubbleCase cases[] = {
        {"unharmed", 100.0, 1, 1000, false, 100.0},         {"99 counts as unharmed", 99.0, 1, 1000, false, 99.0},
        {"just below 99", 98.9, 1, 950, false, 98.9},       {"one frame short of its time", 70.0, 19, 50, false, 70.0},
        {"its time spent", 70.0, 20, 0, true, 0.0},         {"broken by hits", -5.0, 1, 950, true, -5.0},
        {"worn down to exactly 0", 0.0, 1, 950, true, 0.0},
    };
    for (const bubbleCase& c : cases) {
        SCOPED_TRACE(c.name);
        fighter->x = 100.7;
        fighter->bBubble = 1;
        fighter->bubbleHealth = c.health;
        fighter->bubbleTime = 1000;
        fighter->anyBonus = 2;
        const int groups = core->ptFirstEmpty;
        for (int frame = 0; frame < c.frames; ++frame) fighter->move(50);
        EXPECT_EQ(fighter->bubbleTime, c.timeAfter);
        EXPECT_EQ(fighter->bubbleHealth, c.healthAfter);
        EXPECT_EQ(fighter->bBubble, c.bursts ? 0 : 1);
        EXPECT_EQ(fighter->anyBonus, c.bursts ? 1 : 2);
        ASSERT_EQ(core->ptFirstEmpty, groups + (c.bursts ? 1 : 0)) << "a burst is one particle group";
        if (c.bursts) {
            // From the fighter's corner truncated, at the bubble's offset.
            fighterFixture::expectBurst(*core->ptArray[groups], "partbubble", 74, 380);
        }
    }
}

TEST_F(PlayerTest, AHitBurstsTheAttachmentsWhereItPushedTheFighterTo)
{
    fighter->x = 135.7;
    fighter->bDouble = 1;
    fighter->bBubble = 1;  // spent: it no longer takes hits
    fighter->bubbleHealth = 0.0;
    enemyShotOnFighter();
    const int first = core->ptFirstEmpty;
    fighter->doCollisions();
    ASSERT_EQ(fighter->y, 430.0) << "a monk shot pushes 30 pixels";
    ASSERT_EQ(core->ptFirstEmpty, first + 2);
    // Bursts come after the push, from corner (135, 430): the double's at offset (2, 11), the
    // bubble's at (-26, -20).
    fighterFixture::expectBurst(*core->ptArray[first], "partdouble", 137, 441);
    fighterFixture::expectBurst(*core->ptArray[first + 1], "partbubble", 109, 410);
}

TEST_F(PlayerTest, ClimbsBackToItsLineFromBelowOnly)
{
    fighter->y = 430.0;
    fighter->move(50);
    // Below desiredY the fighter climbs by ySpeed per millisecond, 0.5 in 50 ms; above it nothing
    // moves it down.
    EXPECT_EQ(fighter->y, 430.0 - 0.009999999776482582 * 50);
    fighter->y = 360.0;
    fighter->move(50);
    EXPECT_EQ(fighter->y, 360.0);
    fighter->y = fighter->desiredY;
    fighter->move(50);
    EXPECT_EQ(fighter->y, 400.0) << "exactly on its line it stays";
}

TEST_F(PlayerTest, FighterOutOfTheWindowIsRetiredAndStill)
{
    fighter->y = 500.5;
    testbackend::PressKey(KEY_UP);
    testbackend::PressKey(KEY_RIGHT);
    const double x = fighter->x;
    // Below deathY 500, move retires the fighter, and the held keys neither move nor fire it.
    fighter->move(20);
    EXPECT_EQ(fighter->bLive, 0);
    EXPECT_EQ(fighter->x, x);
    EXPECT_EQ(fighter->y, 500.5);
    EXPECT_EQ(core->shotFirstEmpty, 0);
}

}  // namespace

/*
 * Tests the fighter's cannon, a column as wide as the fighter that fires straight up from it.
 * Holding fire raises cannonWarmth. While time lasts, moveCannon spends cannonTime at half rate
 * below 500 warmth and full rate from 500 on. It also pushes the fighter down by a recoil and
 * keeps the beam sound alive at a volume of warmth / 1000. Above 500 it also kills aliens and
 * clears shots in the column. drawCannon paints the column with an alpha that grows with warmth.
 * Cases that share one fighter reset its y, time, kills and the sound countdown by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "aliens/monkType.h"
#include "base/snd.h"
#include "effects/particleType.h"
#include "fighter/fighterFixture.h"
#include "fighter/playerType.h"
#include "shots/shotType.h"

namespace {

// Recoil per millisecond of frame time once the column fires; taken through float so the exact
// comparisons below can match a float-based result.
const double firingRecoil = static_cast<double>(0.035f);
// Recoil per millisecond while the cannon is still warming, at warmth 500 or less.
const double warmUpRecoil = static_cast<double>(0.01f);

// An alien that stands still and remembers the particle kind it died with.
class targetAlien : public enemyType {
public:
    int move(int) override { return 0; }
    // Records the particle kind instead of exploding, so a test can tell which aliens the column
    // hit; -1 means untouched.
    int explode(int, int, const explosionMap&, int kind) override
    {
        burstKind = kind;
        return 0;
    }
    int burstKind = -1;
};

// A 10 x 10 target in the wave.
std::shared_ptr<targetAlien> addTarget(double x, double y)
{
    // Each target gets its own enemySet and is put into the wave by the harness.
    auto alien = std::make_shared<targetAlien>();
    alien->set = std::make_shared<enemySet>();
    gameHarness::placeAlien(alien, x, y);
    return alien;
}

using fighterFixture::addEnemyShot;

class CannonTest : public fighterFixture::FighterTest {
protected:
    void SetUp() override
    {
        FighterTest::SetUp();
        // Every test starts with the cannon fitted and cannonTime at the boost value, which the
        // first test's total shows to be 3000; anyBonus counts it as one upgrade.
        fighter->bCannon = 1;
        fighter->cannonTime = playerType::cannonTimeBoost;
        fighter->anyBonus = 1;
    }

    // Whether the cannon sound got its keep-alive since the countdown was cleared.
    static bool soundKeptAlive() { return snd::beamWeaponCountdown == snd::beamWeaponCountdownMax; }
    // The test expects moveCannon to set this channel's volume to warmth / 1000, using the warmth
    // after it is clamped.
    static float soundVolume() { return testbackend::QueryChannel(snd::beamWeaponChannel).volume; }
};

TEST_F(CannonTest, OneFramePressWarmsFiresAndCoolsDown)
{
    const double x = fighter->x;
    // A fresh target after every kill marks each frame in which the column fires.
    auto target = addTarget(x + 5.0, 300.0);
    std::vector<float> warmth;
    std::vector<int> firing;
    // Fire is held for frame 1 only; warmth keeps rising by 20 per 20 ms frame without the key.
    gameHarness::runFramesHolding({KEY_UP}, 1, 20);
    warmth.push_back(fighter->cannonWarmth);
    for (int frame = 2; frame <= 60; ++frame) {
        gameHarness::runFrames(1, 20);
        warmth.push_back(fighter->cannonWarmth);
        if (target->bLive == 0) {
            firing.push_back(frame);
            target = addTarget(x + 5.0, 300.0);
        }
        // A power-up caught on the way would change the fighter.
        core->powerUps.reset();
    }
    // warmth[i] is frame i + 1: 480 in frame 24, 500 in frame 25, a peak of 560 in frame 28, then
    // 20 less each frame down to 0 in frame 56.
    EXPECT_EQ(warmth[23], 480.0f);
    EXPECT_EQ(warmth[24], 500.0f) << "500 in frame 25";
    EXPECT_EQ(std::vector<float>(warmth.begin() + 25, warmth.begin() + 31),
              (std::vector<float>{520.0f, 540.0f, 560.0f, 540.0f, 520.0f, 500.0f}));
    // The column fires only while warmth is above 500, so frames 26 to 30 each kill a target and
    // frame 31, back at 500, does not.
    EXPECT_EQ(firing, (std::vector<int>{26, 27, 28, 29, 30}));
    EXPECT_GT(warmth[54], 0.0f);
    EXPECT_EQ(warmth[55], 0.0f) << "cold in frame 56";
    // 48 frames below 500 warmth cost half of 20 ms each, 480 ms, and 7 frames at 500 or more cost
    // 20 ms each, 140 ms, which makes 620.
    EXPECT_EQ(fighter->cannonTime, 3000 - 620);
    EXPECT_EQ(fighter->kills, 5);
    EXPECT_EQ(core->shotFirstEmpty, 0) << "the cannon replaces the gun";
    EXPECT_EQ(fighter->bCannon, 1);
}

TEST_F(CannonTest, WarmthDecidesTimeRecoilSoundAndDamage)
{
    struct warmthCase {
        const char* what;
        float warmth;
        int frameTime;
        float warmthAfter;
        int timeUsed;
        double recoil;
        bool fires;
    };
    // Below 500, half the frame time, rounded down, is spent and the warm-up recoil applies. At
    // exactly 500 the full time is spent but nothing fires. Above 500 the firing recoil applies
    // and the column kills. In each case recoil uses the whole frame time, and warmth above 1000
    // is set back to 1000 before the volume is set.
    const warmthCase cases[] = {
        {"warming, odd frame time halves down", 250.0f, 25, 250.0f, 12, warmUpRecoil * 25, false},
        {"exactly 500: full rate, no column", 500.0f, 20, 500.0f, 20, warmUpRecoil * 20, false},
        {"just above 500 fires", 500.5f, 20, 500.5f, 20, firingRecoil * 20, true},
        {"too warm is set back to the maximum", 1049.0f, 50, 1000.0f, 50, firingRecoil * 50, true},
    };
    for (const warmthCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Recoil, time and kills would otherwise carry over from the previous case.
        fighter->y = 400.0;
        fighter->cannonTime = 3000;
        fighter->cannonWarmth = c.warmth;
        fighter->kills = 0;
        snd::beamWeaponCountdown = 0;
        auto target = addTarget(fighter->x + 5.0, 100.0);

        fighter->moveCannon(c.frameTime);
        EXPECT_EQ(fighter->cannonWarmth, c.warmthAfter);
        EXPECT_EQ(fighter->cannonTime, 3000 - c.timeUsed);
        EXPECT_EQ(fighter->y, 400.0 + c.recoil);
        EXPECT_EQ(fighter->shake, 0.0) << "recoil does not shake the screen";
        EXPECT_TRUE(soundKeptAlive());
        EXPECT_EQ(soundVolume(), c.warmthAfter / 1000.0f);
        EXPECT_EQ(target->bLive == 0, c.fires);
        EXPECT_EQ(fighter->kills, c.fires ? 1 : 0);
        EXPECT_EQ(fighter->bCannon, 1);
        // Killing the target by hand keeps it out of later cases, since the column skips dead
        // aliens.
        target->bLive = 0;
    }
}

TEST_F(CannonTest, RecoilIsNotTakenByTheBubbleAndCostsNoUpgrades)
{
    // Bubble health and the double gun are set so the test can see that recoil neither drains the
    // bubble nor takes an upgrade.
    fighter->bBubble = 1;
    fighter->bubbleHealth = 100.0;
    fighter->bDouble = 1;
    fighter->cannonWarmth = 700.0f;
    fighter->moveCannon(20);
    EXPECT_EQ(fighter->y, 400.0 + firingRecoil * 20);
    EXPECT_EQ(fighter->bubbleHealth, 100.0);
    EXPECT_EQ(fighter->bDouble, 1);
    EXPECT_EQ(fighter->anyBonus, 1);
}

TEST_F(CannonTest, SpentTimeEndsTheCannonWithNothingElseThatFrame)
{
    struct endCase {
        const char* what;
        int timeLeft;
        float warmth;
    };
    // Each case runs out during this call: 20 left at full rate, 10 left at half of 20, and 5 left
    // against a 20 ms frame, which still stops at 0.
    const endCase cases[] = {
        {"firing, full rate", 20, 800.0f}, {"warming, half rate", 10, 300.0f}, {"overdrawn", 5, 900.0f}};
    for (const endCase& c : cases) {
        SCOPED_TRACE(c.what);
        fighter->bCannon = 1;
        fighter->cannonTime = c.timeLeft;
        fighter->cannonWarmth = c.warmth;
        fighter->anyBonus = 2;
        fighter->y = 400.0;
        snd::beamWeaponCountdown = 0;
        auto target = addTarget(fighter->x + 5.0, 100.0);
        auto shot = addEnemyShot(fighter->x + 5.0, 200.0);

        // The call that uses up the time ends the cannon and gives back its upgrade (anyBonus 2 to
        // 1). It gives no recoil, sound, kill or shot clearing in that call.
        fighter->moveCannon(20);
        EXPECT_EQ(fighter->cannonTime, 0);
        EXPECT_EQ(fighter->bCannon, 0);
        EXPECT_EQ(fighter->anyBonus, 1);
        EXPECT_EQ(fighter->y, 400.0) << "no recoil";
        EXPECT_FALSE(soundKeptAlive());
        EXPECT_EQ(target->bLive, 1);
        EXPECT_EQ(shot->bLive, 1);
        target->bLive = 0;
        shot->bLive = 0;
    }

    // The next frame cools the cannon at once and the fire key works the gun again.
    const int shots = core->shotFirstEmpty;
    // lastFired is zeroed so the gun may fire at once; with bCannon now cleared, move drops the
    // leftover 900 warmth straight to 0.
    fighter->lastFired = 0;
    testbackend::PressKey(KEY_UP);
    fighter->move(20);
    EXPECT_EQ(fighter->cannonWarmth, 0.0f);
    EXPECT_EQ(core->shotFirstEmpty, shots + 1);
}

TEST_F(CannonTest, ColumnKillsEveryAlienReachingIntoIt)
{
    // Fighter spans x 100 to 130; aliens are 10 x 10. The recoil comes first,
    // so the column reaches 10 below the fighter's top as pushed.
    const double reach = 400.0 + firingRecoil * 16 + 10.0;
    struct alienCase {
        const char* what;
        double x, y;
        int live;
        bool dies;
    };
    // An alien must overlap the fighter's span strictly: x from 91 to 129 kills, while 90 and 130
    // only touch. It also needs some part inside the window, so y -20, with its bottom at -10,
    // survives.
    const alienCase cases[] = {
        {"one pixel into the left side", 91.0, 200.0, 1, true},
        {"touching the left side", 90.0, 200.0, 1, false},
        {"one pixel into the right side", 129.0, 200.0, 1, true},
        {"touching the right side", 130.0, 200.0, 1, false},
        {"top just above the reach", 110.0, reach - 0.01, 1, true},
        {"top at the reach", 110.0, reach, 1, false},
        {"far up the window", 110.0, 0.0, 1, true},
        {"wholly above the window", 110.0, -20.0, 1, false},
        {"already dead", 110.0, 200.0, 0, false},
    };
    std::vector<std::shared_ptr<targetAlien>> aliens;
    for (const alienCase& c : cases) {
        aliens.push_back(addTarget(c.x, c.y));
        aliens.back()->bLive = c.live;
    }
    fighter->cannonWarmth = 600.0f;
    fighter->moveCannon(16);
    int died = 0;
    for (size_t i = 0; i < aliens.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const bool hit = aliens[i]->burstKind != -1;
        EXPECT_EQ(hit, cases[i].dies);
        if (hit) {
            ++died;
            EXPECT_EQ(aliens[i]->bLive, 0);
            // Column kills explode with FLASH particles.
            EXPECT_EQ(aliens[i]->burstKind, particleType::FLASH);
        }
    }
    EXPECT_EQ(fighter->kills, died);
}

TEST_F(CannonTest, ColumnClearsOnlyShotsWhollyInsideIt)
{
    struct shotCase {
        const char* what;
        double x, y;
        bool cleared;
    };
    // Shots are 4 wide; the column is x 100 to 130.
    const double reach = 400.0 + firingRecoil * 16 + 10.0;
    // A shot must lie wholly inside: x above 100 and x + 4 below 130. So 100.5 and 125.5 are
    // cleared while 100 and 126 touch an edge; vertically the alien rule and reach apply.
    const shotCase cases[] = {
        {"just inside the left edge", 100.5, 200.0, true},
        {"on the left edge", 100.0, 200.0, false},
        {"one pixel over the left edge", 99.0, 200.0, false},
        {"just inside the right edge", 125.5, 200.0, true},
        {"on the right edge", 126.0, 200.0, false},
        {"top just above the reach", 110.0, reach - 0.01, true},
        {"top at the reach", 110.0, reach, false},
        {"wholly above the window", 110.0, -5.0, false},
    };
    std::vector<std::shared_ptr<shotType>> shots;
    for (const shotCase& c : cases) shots.push_back(addEnemyShot(c.x, c.y));
    // A player's shot and a narrowed heart show that the column clears these kinds and owners too.
    auto own = pShotType::createNorm(0.0, 0.0, 1.0, 0);
    own->x = 110.0;
    own->y = 300.0;
    core->addShot(own);
    // Narrower than the game's heart picture, which no column can hold wholly.
    auto heart = shotType::createHeart(0.0, 0.0, 1.0);
    heart->x = 105.0;
    heart->y = 100.0;
    heart->width = 20;
    core->addShot(heart);
    // Saved to prove that clearing makes no particle group and takes no sound channel.
    const int groups = core->ptFirstEmpty;
    const int channel = snd::nextChannel;

    fighter->cannonWarmth = 600.0f;
    fighter->moveCannon(16);
    for (size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(shots[i]->bLive == 0, cases[i].cleared);
    }
    EXPECT_EQ(own->bLive, 0) << "the fighters' own shots go too";
    EXPECT_EQ(heart->bLive, 0);
    EXPECT_EQ(core->ptFirstEmpty, groups) << "no particles";
    EXPECT_EQ(snd::nextChannel, channel) << "no sound";
    // Cleared shots only lose bLive and keep their slots, so shotFirstEmpty still counts the 8
    // cases plus the two extra shots.
    EXPECT_EQ(core->shotFirstEmpty, static_cast<int>(shots.size()) + 2) << "the frame loop takes them out";
}

TEST_F(CannonTest, ShotsAMonkFiresAsTheColumnKillsItAreClearedToo)
{
    // The monk is centred on the column (x 100 to 130), so both of its dying
    // shots come out inside it.
    auto monk = monkType::Create();
    // Centring the monk on x 115 keeps it and both of its dying shots inside the column.
    monk->x = 115.0 - monk->width / 2;
    monk->y = 200.0;
    core->alienList->AddLast(monk);
    const int before = core->shotFirstEmpty;
    fighter->cannonWarmth = 600.0f;
    fighter->moveCannon(16);
    ASSERT_EQ(monk->bLive, 0);
    // The kill adds two shots. Since they end dead in the same moveCannon call, the clearing must
    // run after the kills.
    ASSERT_EQ(core->shotFirstEmpty, before + 2);
    for (int i = before; i < core->shotFirstEmpty; ++i) {
        const shotType& shot = *core->shotArray[i];
        ASSERT_TRUE(shot.x > 100.0 && shot.x + shot.width < 130.0) << "the shot lies inside the column";
        EXPECT_EQ(shot.bLive, 0) << "shot " << i - before;
    }
}

TEST_F(CannonTest, ColumnFadesInAndReachesFromTheWindowTop)
{
    struct drawCase {
        float warmth;
        int xOff, yOff;
        float alpha;
    };
    // Alpha is warmth / 500 capped at 1: 100 gives 0.2, 250 gives 0.5, 500 and 900 give 1. The
    // column spans y 0 to 4 below the shaken fighter top, 400.5 + yOff + 4.
    const drawCase cases[] = {
        {100.0f, 0, 0, 0.2f}, {250.0f, 7, -3, 0.5f}, {500.0f, -10, 12, 1.0f}, {900.0f, 0, 0, 1.0f}};
    fighter->x = 100.25;
    fighter->y = 400.5;
    testbackend::RecordDrawCalls(true);
    for (const drawCase& c : cases) {
        SCOPED_TRACE(c.warmth);
        testbackend::ClearDrawCalls();
        fighter->cannonWarmth = c.warmth;
        fighter->drawCannon(c.xOff, c.yOff);
        // A second fill shows the column's draw leaves full opacity behind it.
        FillRect(0.0f, 0.0f, 1.0f, 1.0f);
        const auto& calls = testbackend::DrawCalls();
        ASSERT_EQ(calls.size(), 2u);
        const auto& column = calls[0];
        EXPECT_EQ(column.kind, testbackend::DrawCall::Rect);
        EXPECT_EQ(column.x, static_cast<float>(100.25 + c.xOff));
        EXPECT_EQ(column.y, 0.0f) << "the top is not shaken";
        EXPECT_EQ(column.w, 30.0f);
        EXPECT_EQ(column.h, static_cast<float>(400.5 + c.yOff + 4.0));
        EXPECT_EQ(column.alpha, c.alpha);
        EXPECT_EQ(calls[1].alpha, 1.0f) << "opaque again afterwards";
    }
    testbackend::RecordDrawCalls(false);
}

TEST_F(CannonTest, InTheFrameTheColumnIsWhiteAndBehindTheFighter)
{
    fighter->cannonWarmth = 800.0f;
    testbackend::RecordDrawCalls(true);
    gameHarness::runFrames(1, 20);
    testbackend::RecordDrawCalls(false);
    const auto& calls = testbackend::DrawCalls();
    int column = -1, ship = -1;
    for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
        const auto& call = calls[i];
        // The first rectangle at y 0 and 30 wide is taken as the column; the ship is the draw of
        // the fighter's image.
        if (call.kind == testbackend::DrawCall::Rect && call.y == 0.0f && call.w == 30.0f && column < 0) column = i;
        if (call.kind == testbackend::DrawCall::Image && call.image == fighter->image) ship = i;
    }
    ASSERT_GE(column, 0);
    ASSERT_GE(ship, 0);
    EXPECT_LT(column, ship);
    // r + g + b of 765 means every channel is 255, white.
    EXPECT_EQ(calls[column].r + calls[column].g + calls[column].b, 3 * 255);
    EXPECT_EQ(calls[column].alpha, 1.0f);
    // In the frame loop the column is shifted by the core's shake offset.
    EXPECT_EQ(calls[column].x, static_cast<float>(fighter->x + core->shakeOffset));
}

// Kills by player two's column count for player two only.
TEST(CannonTwoPlayers, PlayerTwosColumnCreditsPlayerTwo)
{
    coreType& core = gameHarness::startGame({"-2p"});
    gameHarness::holdWave();
    playerType& two = *core.p2;
    two.x = 200.0;
    two.bCannon = 1;
    two.cannonTime = 3000;
    two.cannonWarmth = 800.0f;
    auto alien = addTarget(205.0, 100.0);
    two.moveCannon(20);
    EXPECT_EQ(alien->bLive, 0);
    EXPECT_EQ(two.kills, 1);
    EXPECT_EQ(core.p->kills, 0);
}

}  // namespace

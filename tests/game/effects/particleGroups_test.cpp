/*
 * Checks particle groups and the core's pool of them. A group's alpha starts at 1 and drops each
 * pass by particleDrain times the kind's factor times the frame time; addParticle fills the
 * group's fixed array. doParticles makes one pass over the groups in play. It drops dead groups
 * while fpsAlertLevel is zero, then fades each group and steps, slows and pushes each particle
 * away from nearby shots in the core's sorted shot pool. It plots each particle shifted right by
 * the shake. The tests also pin the pool's overflow slot, the speed-test pass and sortBasePtArray.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "effects/particleGroupType.h"
#include "gameHarness.h"
#include "shots/shotType.h"

namespace {

class ParticleGroupTest : public gameHarness::GameTest {
protected:
    void SetUp() override
    {
        // Every test starts at a good frame rate, where dead groups leave the pool, and with the
        // default drain, which a few tests change.
        GameTest::SetUp();
        core->fpsAlertLevel = 0;
        core->particleDrain = coreType::defaultParticleDrain;
    }

    // A group of one particle that stands still unless a shot pushes it.
    std::shared_ptr<particleGroupType> restingGroup(double x = 50, double y = 60, uint32_t argb = 0xFFFF0000u)
    {
        auto group = core->createParticleGroup(particleType::IMPLODE);
        group->addParticle(x, y, argb, particleType::IMPLODE, 0.5f, 0.5f);
        return group;
    }

    // A live fighter's shot flying up at 0.3 pixels per millisecond, in the core's pool.
    void addRisingShot(double x, double y, int width, int height)
    {
        auto shot = std::make_shared<shotType>();
        shot->x = x;
        shot->y = y;
        shot->width = width;
        shot->height = height;
        // Negative speed is upward; the push rule uses -speed * 16 as the shot's reach in one 16
        // ms frame.
        shot->speed = -0.3;
        shot->bLive = 1;
        core->addShot(shot);
    }

    static int plotsDrawn()
    {
        // Counts only the Plot calls among the recorded draw calls.
        const auto& calls = testbackend::DrawCalls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const testbackend::DrawCall& c) {
            return c.kind == testbackend::DrawCall::Plot;
        }));
    }
};

TEST_F(ParticleGroupTest, CreateChoosesTheFadeFactorByKind)
{
    // SCATTER fades twice as fast as the others and FASTSCATTER 3.5 times; an unknown kind such as
    // 99 gets factor 1.
    const std::pair<int, double> cases[] = {{particleType::SCATTER, 2.0},
                                            {particleType::FLASH, 1.0},
                                            {particleType::SPIN, 1.0},
                                            {particleType::IMPLODE, 1.0},
                                            {particleType::SMALLSCATTER, 1.0},
                                            {particleType::FASTSCATTER, 3.5},
                                            {99, 1.0}};
    for (const auto& [kind, factor] : cases) {
        SCOPED_TRACE(kind);
        const auto group = particleGroupType::Create(kind);
        EXPECT_EQ(group->normalAlphaDrain, factor);
        EXPECT_EQ(group->alpha, 1.0);
        EXPECT_EQ(group->bLive, 1);
        EXPECT_EQ(group->core, core);
        EXPECT_EQ(group->ptFirstEmpty, 0);
    }
}

TEST_F(ParticleGroupTest, ScatterGroupLivesFor105MovesAndLeavesAtThe107th)
{
    auto group = core->createParticleGroup(particleType::SCATTER);
    // Four scripted reals, all zero, fix the random draws that addParticle makes for a scatter
    // particle.
    testbackend::ScriptRandomReals({0.0, 0.0, 0.0, 0.0});
    group->addParticle(50, 60, 0xFFFF0000u, particleType::SCATTER, 0, 0);
    ASSERT_EQ(group->ptFirstEmpty, 1);
    testbackend::RecordDrawCalls(true);

    // Each 16 ms pass drains 2 × 0.0003 × 16 = 0.0096, so 104 passes leave 1 - 0.9984 = 0.0016.
    for (int pass = 1; pass <= 104; ++pass) core->doParticles(16, 0);
    EXPECT_NEAR(group->alpha, 0.0016, 1e-6);

    testbackend::ClearDrawCalls();
    const uint32_t before = testbackend::ReadPixel(50, 60);
    // The 105th pass takes alpha to -0.008. The group still lives and plots once with negative
    // alpha, which leaves the pixel unchanged.
    core->doParticles(16, 0);
    EXPECT_NEAR(group->alpha, -0.008, 1e-6);
    EXPECT_EQ(group->bLive, 1);
    ASSERT_EQ(plotsDrawn(), 1);
    EXPECT_LT(testbackend::DrawCalls()[0].alpha, 0.0f);
    EXPECT_EQ(testbackend::ReadPixel(50, 60), before);  // drawn at 0: invisible

    testbackend::ClearDrawCalls();
    // The next pass finds the alpha below zero. It kills the group and its particle and draws
    // nothing, but the group keeps its slot.
    core->doParticles(16, 0);
    EXPECT_EQ(group->bLive, 0);
    EXPECT_EQ(group->ptArray[0].bLive, 0);
    EXPECT_EQ(plotsDrawn(), 0);
    EXPECT_EQ(core->ptFirstEmpty, 1);

    // The pass after that removes the group, emptying its slot.
    core->doParticles(16, 0);
    EXPECT_EQ(core->ptFirstEmpty, 0);
    EXPECT_EQ(core->ptArray[0], nullptr);
}

TEST_F(ParticleGroupTest, FadeIsWorkedOutInDoublePrecision)
{
    // The rate reaches the group as a float; the product and the alpha are doubles.
    core->particleDrain = 0.0027000001282431185;
    // The drain as the group sees it: rounded to float, then widened back to double.
    const double rate = static_cast<double>(static_cast<float>(core->particleDrain));
    auto group = core->createParticleGroup(particleType::FASTSCATTER);
    double expected = 1.0;
    for (int frameTime : {17, 33, 7}) {
        core->doParticles(frameTime, 0);
        // The same sum in double; exact equality would fail if any step were rounded to float.
        expected -= rate * 3.5 * frameTime;
        EXPECT_EQ(group->alpha, expected) << frameTime << " ms, off by " << group->alpha - expected;
    }
}

TEST_F(ParticleGroupTest, FrameTimeZeroKeepsTheAlphaButParticlesStillStep)
{
    auto group = core->createParticleGroup(particleType::SCATTER);
    testbackend::ScriptRandomReals({0.5, 0.5, 0.25, 0.5});
    group->addParticle(50, 60, 0xFFFF0000u, particleType::SCATTER, 0, 0);
    // A 0 ms pass drains no alpha yet still moves the particle one step: 0.25 across and 0.125
    // down with these scripted reals.
    core->doParticles(0, 0);
    EXPECT_EQ(group->alpha, 1.0);
    EXPECT_EQ(group->ptArray[0].x, 50.25);
    EXPECT_EQ(group->ptArray[0].y, 60.125);
}

// A pass draws each particle where that pass's step has put it, not where
// the previous one left it; a shot's push shows only a pass later.
TEST_F(ParticleGroupTest, EachPassDrawsTheParticlesWhereThatPassMovedThem)
{
    auto group = core->createParticleGroup(particleType::SPIN);
    group->addParticle(50, 60, 0xFFFF0000u, particleType::SPIN, 0.0f, 0.0f);  // leftmost column: 1 pixel a frame
    addRisingShot(48, 40, 6, 12);  // centre 51: the particle passes it after its first step and is pushed right
    testbackend::RecordDrawCalls(true);

    // Friction 0.98, a push of 0.0009 per ms over 16 ms, and a start speed of 0.2 × 5, all as
    // floats widened to double.
    const double friction = static_cast<double>(0.98f);
    const double push = static_cast<double>(0.0009f) * 16;
    const double v0 = static_cast<double>(0.2f) * 5.0;
    // Each pass moves by the current speed, then applies friction, then adds the push. x1 is just
    // over 51, right of the shot centre, so the push goes right and first shows in x2.
    const double x1 = 50 + v0, v1 = v0 * friction + push;
    const double x2 = x1 + v1, v2 = v1 * friction + push;
    const double expected[] = {x1, x2, x2 + v2};
    for (int pass = 0; pass < 3; ++pass) {
        testbackend::ClearDrawCalls();
        core->doParticles(16, 3);
        ASSERT_EQ(plotsDrawn(), 1);
        // The drawn x is the moved position plus the shake of 3; y gets no shake.
        EXPECT_EQ(testbackend::DrawCalls()[0].x, static_cast<float>(expected[pass] + 3)) << "pass " << pass + 1;
        EXPECT_EQ(testbackend::DrawCalls()[0].y, 60.0f);
    }
}

TEST_F(ParticleGroupTest, AddParticleTruncatesAndKeepsAtMost2500)
{
    auto group = core->createParticleGroup(particleType::FLASH);
    // Coordinates are truncated toward zero: 10.9 gives 10 and -0.7 gives 0.
    group->addParticle(10.9, -0.7, 0xFF00FF00u, particleType::FLASH, 0, 0);
    group->addParticle(11, 1, 0x00FFFFFFu, particleType::FLASH, 0, 0);  // alpha 0: no particle
    ASSERT_EQ(group->ptFirstEmpty, 1);
    EXPECT_EQ(group->ptArray[0].x, 10.0);
    EXPECT_EQ(group->ptArray[0].y, 0.0);

    // Fills the rest of the array up to maxParticles, 2500.
    for (int i = 1; i < particleGroupType::maxParticles; ++i) group->addParticle(i % 300, i / 300, ~0u, 1, 0, 0);
    EXPECT_EQ(group->ptFirstEmpty, 2500);
    // One more is left out, and draws no random numbers for it.
    testbackend::ScriptRandomReals({0.125});
    group->addParticle(5, 5, ~0u, particleType::FASTSCATTER, 0, 0);
    EXPECT_EQ(group->ptFirstEmpty, 2500);
    // The scripted 0.125 is still unread, so the refused particle drew no random numbers.
    EXPECT_EQ(RandomReal(0, 1), 0.125);
}

TEST_F(ParticleGroupTest, FullPoolKeepsTheNewestGroupOutsidePlay)
{
    testbackend::ClearDebugLog();
    std::vector<std::shared_ptr<particleGroupType>> inPlay;
    // 59 groups fill the in-play part without an overload message.
    for (int i = 0; i < 59; ++i) inPlay.push_back(restingGroup());
    EXPECT_EQ(core->ptFirstEmpty, 59);
    EXPECT_TRUE(testbackend::DebugLog().empty());

    const auto outside = restingGroup();
    // The sixtieth group lands in slot 59, outside play. It logs once yet still takes its
    // particle.
    EXPECT_EQ(core->ptFirstEmpty, 59);
    EXPECT_EQ(core->ptArray[59], outside);
    EXPECT_EQ(testbackend::DebugLog(), std::vector<std::string>{"OVERLOAD: particle Groups"});
    EXPECT_EQ(outside->ptFirstEmpty, 1);  // filled all the same

    core->doParticles(16, 0);
    EXPECT_LT(inPlay[58]->alpha, 1.0);
    EXPECT_EQ(outside->alpha, 1.0);  // never moved

    // The next overflowing group replaces it in slot 59.
    const auto replacing = restingGroup();
    EXPECT_EQ(core->ptArray[59], replacing);
    EXPECT_EQ(core->ptFirstEmpty, 59);

    inPlay[0]->bLive = 0;
    // The pass removes the dead group from slot 0, moving the last in-play group there. The new
    // group then takes slot 58, and the overflow slot keeps its group.
    core->doParticles(16, 0);
    EXPECT_EQ(core->ptFirstEmpty, 58);
    const auto back = restingGroup();
    EXPECT_EQ(core->ptArray[58], back);
    EXPECT_EQ(core->ptFirstEmpty, 59);
    EXPECT_EQ(core->ptArray[59], replacing);
}

TEST_F(ParticleGroupTest, DeadGroupsLeaveOnlyWhileTheFrameRateIsGood)
{
    std::vector<std::shared_ptr<particleGroupType>> groups;
    for (int i = 0; i < 10; ++i) groups.push_back(restingGroup());

    // A hole in the middle takes the last group, which the same pass then moves.
    groups[3]->bLive = 0;
    core->doParticles(16, 0);
    EXPECT_EQ(core->ptFirstEmpty, 9);
    // Slot 3 now holds the former last group, and the last in-play slot is cleared.
    EXPECT_EQ(core->ptArray[3], groups[9]);
    EXPECT_EQ(core->ptArray[9], nullptr);
    EXPECT_EQ(groups[9]->alpha, groups[0]->alpha);  // moved once, like the rest

    // The last group in play just goes.
    groups[8]->bLive = 0;
    core->doParticles(16, 0);
    EXPECT_EQ(core->ptFirstEmpty, 8);
    EXPECT_EQ(core->ptArray[8], nullptr);

    // At a poor frame rate the dead stay and are skipped, until it is good again.
    groups[0]->bLive = 0;
    const double alphaBefore = groups[0]->alpha;
    // Alert levels 1 to 3 each keep the dead group in its slot and skip it, so its alpha stays the
    // same.
    for (int level : {1, 2, 3}) {
        core->fpsAlertLevel = level;
        core->doParticles(16, 0);
        EXPECT_EQ(core->ptFirstEmpty, 8);
        EXPECT_EQ(core->ptArray[0], groups[0]);
    }
    EXPECT_EQ(groups[0]->alpha, alphaBefore);
    core->fpsAlertLevel = 0;
    // Back at level 0 the dead group goes and another group takes slot 0.
    core->doParticles(16, 0);
    EXPECT_EQ(core->ptFirstEmpty, 7);
    EXPECT_NE(core->ptArray[0], groups[0]);
}

TEST_F(ParticleGroupTest, GroupWithoutParticlesFadesDiesAndLeaves)
{
    auto group = core->createParticleGroup(particleType::FLASH);
    // All four colours have alpha byte 0, so the group stays empty.
    for (int i = 0; i < 4; ++i) group->addParticle(i, 0, 0x00FFFFFFu, particleType::FLASH, 0, 0);
    EXPECT_EQ(group->ptFirstEmpty, 0);

    core->particleDrain = 0.006;  // 0.3 per 50 ms pass
    for (int pass = 1; pass <= 4; ++pass) core->doParticles(50, 0);
    // After four passes alpha is 1 - 1.2 = -0.2, but the group dies only on the fifth pass and
    // leaves the pool on the sixth.
    EXPECT_EQ(group->bLive, 1);
    EXPECT_LT(group->alpha, 0.0);
    core->doParticles(50, 0);
    EXPECT_EQ(group->bLive, 0);
    EXPECT_EQ(core->ptFirstEmpty, 1);
    core->doParticles(50, 0);
    EXPECT_EQ(core->ptFirstEmpty, 0);
}

TEST_F(ParticleGroupTest, PassLeavesWhiteAtFullAlphaAndDrawsWithTheShake)
{
    testbackend::RecordDrawCalls(true);
    for (bool withGroup : {false, true}) {
        SCOPED_TRACE(withGroup);
        if (withGroup) restingGroup(10, 20, 0xFF112233u);
        // The draw colour and alpha are set to other values to show that the pass resets them.
        SetDrawColor(1, 2, 3);
        SetDrawAlpha(0.5f);
        testbackend::ClearDrawCalls();
        core->doParticles(16, 7);
        // Plotted after the pass to record the draw state it left behind.
        PlotPixel(0, 0);
        const auto& calls = testbackend::DrawCalls();
        ASSERT_EQ(calls.size(), withGroup ? 2u : 1u);
        if (withGroup) {
            // A shake of 7 shifts x from 10 to 17, y stays 20, and the colour is the low three
            // bytes of the ARGB value.
            EXPECT_EQ(calls[0].x, 17.0f);
            EXPECT_EQ(calls[0].y, 20.0f);
            EXPECT_EQ((std::array<int, 3>{calls[0].r, calls[0].g, calls[0].b}), (std::array<int, 3>{0x11, 0x22, 0x33}));
        }
        EXPECT_EQ((std::array<int, 3>{calls.back().r, calls.back().g, calls.back().b}),
                  (std::array<int, 3>{255, 255, 255}));
        EXPECT_EQ(calls.back().alpha, 1.0f);
    }
}

TEST_F(ParticleGroupTest, PixelsOfAlphaOneAreOpaqueAndOfAlphaZeroAbsent)
{
    SetDrawColor(255, 255, 255);
    FillRect(30, 20, 20, 20);
    const uint32_t untouched = testbackend::ReadPixel(41, 30);
    auto group = core->createParticleGroup(particleType::IMPLODE);
    // Alpha byte 0x01 still lands as pure red on the white square, alpha 0 adds no particle, and
    // 0xFF black covers the pixel fully.
    group->addParticle(40, 30, 0x01FF0000u, particleType::IMPLODE, 0.5f, 0.5f);
    group->addParticle(41, 30, 0x0000FF00u, particleType::IMPLODE, 0.5f, 0.5f);
    group->addParticle(42, 30, 0xFF000000u, particleType::IMPLODE, 0.5f, 0.5f);
    // A 0 ms pass draws without fading.
    core->doParticles(0, 0);
    EXPECT_EQ(testbackend::ReadPixel(40, 30) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(testbackend::ReadPixel(41, 30), untouched);
    EXPECT_EQ(testbackend::ReadPixel(42, 30) & 0xFFFFFFu, 0x000000u);
}

TEST_F(ParticleGroupTest, ShotsInTheCoresPoolPushTheParticles)
{
    auto group = restingGroup(100, 200);
    addRisingShot(96, 190, 4, 8);  // centre 98: the particle lies right of it
    core->doParticles(16, 0);
    // The first pass adds one push of 0.0009f × 16 to xV, to the right; x changes only on the next
    // pass.
    EXPECT_EQ(group->ptArray[0].xV, static_cast<double>(0.0009f) * 16);
    core->doParticles(16, 0);
    EXPECT_GT(group->ptArray[0].x, 100.0);
}

// The pass files the shots by window cell; every particle, inside the cells or
// beyond them, must end exactly where the plain rule puts it.
TEST_F(ParticleGroupTest, GroupMoveMatchesThePlainRuleForEveryParticle)
{
    // With a fixed seed, 49 random shots fill the in-play part; some are dead, some fall at 0.25,
    // and many lie outside the window.
    SeedRandom(99);
    for (int s = 0; s < 49; ++s) {
        auto shot = std::make_shared<shotType>();
        shot->width = RandomInt(2, 12);
        shot->height = RandomInt(4, 16);
        shot->x = RandomInt(-130, 420);
        shot->y = RandomReal(-200, 700);
        shot->speed = RandomInt(0, 3) == 0 ? 0.25 : -0.3;
        shot->bLive = RandomInt(0, 9) == 0 ? 0 : 1;
        core->addShot(shot);
    }
    // The pass reads the pool in sorted order, and the plain rule's scan below needs that order
    // too.
    core->sortShotArray(0, core->shotFirstEmpty - 1);
    const auto& pool = core->shotArray;
    const int shots = core->shotFirstEmpty;

    const struct {
        int kind, left, top;
    } groups[] = {
        {particleType::SCATTER, 80, 150}, {particleType::FASTSCATTER, 250, -120}, {particleType::SCATTER, -90, 500}};
    for (const auto& g : groups) {
        SCOPED_TRACE(g.left);
        const int kind = g.kind;
        auto group = core->createParticleGroup(kind);
        for (int i = 0; i < 40; ++i) {
            for (int j = 0; j < 40; ++j) group->addParticle(g.left + i, g.top + 5 * j, ~0u, kind, i / 40.0f, j / 40.0f);
        }
        // A copy that is moved by the plain rule alongside the real pass.
        std::vector<particleType> plain(group->ptArray.begin(), group->ptArray.end());
        for (int frame = 0; frame < 40; ++frame) {
            core->doParticles(16, 0);
            for (particleType& p : plain) {
                p.x += p.xV;
                p.y += p.yV;
                p.xV *= 0.98000001907348633;
                p.yV *= 0.98000001907348633;
                // Push per pass: 0.0009 per ms as a float, four times as much for FASTSCATTER,
                // over 16 ms.
                const double amount = 0.00089999998454004526 * (kind == particleType::FASTSCATTER ? 4.0 : 1.0) * 16;
                int i = 0;
                while (i < shots && pool[i]->y + 50 < p.y) ++i;
                for (; i < shots && !(pool[i]->y > p.y + 1); ++i) {
                    const shotType& s = *pool[i];
                    // A shot pushes only if it is live, within 1.8 widths of the particle
                    // horizontally, and no further below it than one frame's travel. A falling
                    // shot's reach is -4, so it must be at least 4 above the particle.
                    if (s.bLive == 0 || std::abs(s.centreX() - p.x) >= static_cast<double>(1.8f) * s.width ||
                        s.y - p.y > -s.speed * 16)
                        continue;
                    // The push is away from the shot's centre; a particle exactly at the centre
                    // goes right.
                    p.xV += p.x - s.centreX() < 0 ? -amount : amount;
                }
            }
            for (size_t n = 0; n < plain.size(); ++n) {
                const particleType& got = group->ptArray[n];
                // All four values must match exactly, so the cell lookup must give results
                // identical to the plain scan.
                ASSERT_TRUE(got.x == plain[n].x && got.y == plain[n].y && got.xV == plain[n].xV &&
                            got.yV == plain[n].yV)
                    << "frame " << frame << " particle " << n;
            }
        }
    }
}

TEST_F(ParticleGroupTest, TheFrameMovesAndDrawsTheGroups)
{
    testbackend::RecordDrawCalls(true);
    auto group = restingGroup(120, 30, 0xFF0000FFu);
    gameHarness::runFrames(1, 16);
    // One 16 ms frame fades an IMPLODE group by the default drain, 0.0003 per ms as a float, times
    // 16.
    EXPECT_DOUBLE_EQ(group->alpha, 1.0 - static_cast<double>(0.0003f) * 16);
    const auto& calls = testbackend::DrawCalls();
    // The particle is drawn in its blue at 120, 30, with no shift from its place.
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const testbackend::DrawCall& c) {
        return c.kind == testbackend::DrawCall::Plot && c.x == 120.0f && c.y == 30.0f && c.b == 255 && c.r == 0;
    }));
}

TEST_F(ParticleGroupTest, SpeedTestOnlyPushesAndSaysSo)
{
    auto group = restingGroup(100, 200);
    addRisingShot(96, 201, 4, 8);
    group->ptArray[0].yV = 1.0;

    // The speed test notifies, fades the group and applies only the push, 0.0005 × 16 in float; it
    // neither moves nor slows the particle.
    core->doParticlesSpeedTest(16, 0, 1);
    EXPECT_EQ(testbackend::Notifications(), std::vector<std::string>{"You called the speed test! Don't!"});
    EXPECT_LT(group->alpha, 1.0);
    EXPECT_EQ(group->ptArray[0].y, 200.0);  // no motion
    EXPECT_EQ(group->ptArray[0].yV, 1.0);   // no friction
    EXPECT_EQ(group->ptArray[0].xV, static_cast<double>(0.0005f * 16.0f));

    // A group found faded out only dies; its particles are left as they were.
    group->alpha = -0.01;
    core->doParticlesSpeedTest(16, 0, 2);
    EXPECT_EQ(group->bLive, 0);
    EXPECT_EQ(group->alpha, -0.01);
    EXPECT_EQ(group->ptArray[0].bLive, 1);
}

TEST_F(ParticleGroupTest, SortBasePtArraySortsByHeightAfterItsWarning)
{
    auto at = [](double y, int live) {
        auto s = std::make_shared<shotType>();
        s->y = y;
        s->bLive = live;
        return std::static_pointer_cast<drawable>(s);
    };
    // A live shot at 30, a dead one, an empty slot, and live shots at 10 and 20.
    std::vector<std::shared_ptr<drawable>> slots = {at(30, 1), at(12, 0), nullptr, at(10, 1), at(20, 1)};
    const auto dead = slots[1];
    // After notifying, it sorts by the shot key: the dead shot first at -51, the null at -2, then
    // the live shots by height.
    core->sortBasePtArray(0, 4, slots.data());
    EXPECT_EQ(testbackend::Notifications(), std::vector<std::string>{"Don't!"});
    EXPECT_EQ(slots[0], dead);
    EXPECT_EQ(dead->y, -51.0);
    EXPECT_EQ(slots[1], nullptr);
    EXPECT_EQ((std::array<double, 3>{slots[2]->y, slots[3]->y, slots[4]->y}), (std::array<double, 3>{10, 20, 30}));
}

}  // namespace

/*
 * Checks the core's shot pool. addShot puts shots into a fixed array whose in-play part ends at
 * shotFirstEmpty, and one extra slot past it takes each overflowing shot. sortShotArray orders an
 * in-play range by the key from shotGetY: dead shots at -51 (their y is set to it), empty slots at
 * -2, live shots by y, so smaller y sorts first. The tests show that the sort is not stable and
 * that its tie order decides which of two overlapping shots collides first. They also show that
 * the generic heightSort works on any array of shared drawable references.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "aliens/quopType.h"
#include "base/heightSort.h"
#include "fighter/playerType.h"
#include "gameHarness.h"
#include "shots/shotType.h"

namespace {

// Builds a shot that is in no pool, at height y; live 0 makes it dead.
std::shared_ptr<shotType> shotAt(double y, int live = 1)
{
    auto shot = std::make_shared<shotType>();
    shot->y = y;
    shot->bLive = live;
    return shot;
}

class ShotPoolTest : public gameHarness::GameTest {
protected:
    // Adds the shots in order through addShot, so they fill the pool from shotFirstEmpty upward.
    void fill(const std::vector<std::shared_ptr<shotType>>& shots)
    {
        for (const auto& shot : shots) core->addShot(shot);
    }
};

TEST_F(ShotPoolTest, FullPoolKeepsTheNewcomerOutsidePlayUntilReplaced)
{
    gameHarness::holdWave();
    // 49 shots fill slots 0 to 48, the whole in-play part, without an overload message.
    for (int i = 0; i < 49; ++i) core->addShot(shotAt(i));
    EXPECT_EQ(core->shotFirstEmpty, 49);
    EXPECT_EQ(std::count(testbackend::DebugLog().begin(), testbackend::DebugLog().end(), "OVERLOAD: shots"), 0);

    const auto first = shotAt(100);
    // The fiftieth shot goes into slot 49 but shotFirstEmpty stays 49, so the shot is outside
    // play. Each such add logs one overload line, hence the count of 2 after two adds.
    core->addShot(first);
    EXPECT_EQ(core->shotFirstEmpty, 49);
    EXPECT_EQ(core->shotArray[49], first);
    const auto second = shotAt(101);
    // A later overflowing shot replaces the one in slot 49 instead of waiting for room.
    core->addShot(second);
    EXPECT_EQ(core->shotArray[49], second);
    EXPECT_EQ(std::count(testbackend::DebugLog().begin(), testbackend::DebugLog().end(), "OVERLOAD: shots"), 2);

    // The frame never moves the shot outside play.
    gameHarness::runFrames(1, 20);
    EXPECT_EQ(second->y, 101.0);

    // Once a removal frees a slot the next shot is in play again; a new game leaves slot 49 alone.
    core->shotArray[0]->bLive = 0;
    // With the alert level cleared, the frame takes the dead shot out of play. That leaves 48 in
    // play and slot 48 free for the next add.
    core->fpsAlertLevel = 0;
    gameHarness::runFrames(1, 20);
    EXPECT_EQ(core->shotFirstEmpty, 48);
    const auto third = shotAt(102);
    core->addShot(third);
    EXPECT_EQ(core->shotArray[48], third);
    // reset empties the in-play part, including slot 0, while the overflow slot keeps the shot put
    // there.
    core->reset();
    EXPECT_EQ(core->shotFirstEmpty, 0);
    EXPECT_EQ(core->shotArray[0], nullptr);
    EXPECT_EQ(core->shotArray[49], second);
}

TEST_F(ShotPoolTest, KeyOfEmptyDeadAndLiveSlots)
{
    // An empty slot's key is -2 and a live shot's key is its y. A dead shot's key is -51, and
    // reading it also writes -51 into the shot's y.
    EXPECT_EQ(coreType::shotGetY(nullptr), -2.0);
    const auto live = shotAt(123.5);
    EXPECT_EQ(coreType::shotGetY(live.get()), 123.5);
    const auto dead = shotAt(123.5, 0);
    EXPECT_EQ(coreType::shotGetY(dead.get()), -51.0);
    EXPECT_EQ(dead->y, -51.0);
}

TEST_F(ShotPoolTest, SortOfNoneOneAndTwo)
{
    // An empty range, with the last index below the first, must return without touching the array.
    core->sortShotArray(0, -1);

    const auto lone = shotAt(300, 0);
    fill({lone});
    // A range of one still computes the key, so the lone dead shot's y becomes -51.
    core->sortShotArray(0, 0);
    EXPECT_EQ(core->shotArray[0], lone);
    EXPECT_EQ(lone->y, -51.0);

    // Two at the same height keep their slots; a strictly lower first one is exchanged.
    const auto a = shotAt(200), b = shotAt(200);
    core->shotArray[0] = a;
    core->shotArray[1] = b;
    core->sortShotArray(0, 1);
    EXPECT_EQ(core->shotArray[0], a);
    EXPECT_EQ(core->shotArray[1], b);
    // Lowering b to 150 makes it the smaller key, so it moves to slot 0.
    b->y = 150;
    core->sortShotArray(0, 1);
    EXPECT_EQ(core->shotArray[0], b);
    EXPECT_EQ(core->shotArray[1], a);
}

TEST_F(ShotPoolTest, EqualHeightsFollowThePivotExchanges)
{
    // The middle shot is the pivot: it goes to the end and comes back to the last place.
    const auto a = shotAt(5), b = shotAt(5), c = shotAt(5);
    fill({a, b, c});
    // Equal keys therefore do not keep their order: c overtakes b.
    core->sortShotArray(0, 2);
    EXPECT_EQ(core->shotArray[0], a);
    EXPECT_EQ(core->shotArray[1], c);
    EXPECT_EQ(core->shotArray[2], b);
}

class TwoPlayerShotPoolTest : public ShotPoolTest {
protected:
    // Two players are needed so that a shot can belong to player two.
    std::vector<std::string> args() const override { return {"-2p"}; }
};

TEST_F(TwoPlayerShotPoolTest, TheSortsTieOrderDecidesWhoseShotTakesTheKill)
{
    // Player one's shot and player two's at one height over a quop, a dead
    // shot between them. The dead pivot goes first and player one's shot
    // goes to the end, so player two's is the first that hits.
    gameHarness::holdWave();
    auto q = quopType::Create();
    q->x = 100.0;
    q->y = 100.0;
    auto shotOf = [&](int owner, int live) {
        // The owner is set again, and position and life are forced, so all three shots overlap the
        // quop at 100, 100.
        auto shot = pShotType::createNorm(0.0, 0.0, 1.0, owner);
        shot->owner = owner;
        shot->x = 101.0;
        shot->y = 101.0;
        shot->bLive = live;
        return shot;
    };
    const auto one = shotOf(0, 1), dead = shotOf(0, 0), two = shotOf(1, 1);
    // Checked so that the three shots land in slots 0 to 2.
    ASSERT_EQ(core->shotFirstEmpty, 0);
    fill({one, dead, two});
    core->sortShotArray(0, 2);
    std::vector<std::string> order;
    for (int k = 0; k < 3; ++k) {
        const auto& slot = core->shotArray[k];
        order.push_back(slot == one ? "one" : slot == two ? "two" : slot == dead ? "dead" : "?");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"dead", "two", "one"}));

    // doCollisions meets the live shots in array order. So two, now ahead of one, takes the kill
    // and dies, while one stays live.
    q->doCollisions();
    EXPECT_EQ(core->p2->kills, 1);
    EXPECT_EQ(core->p->kills, 0);
    EXPECT_EQ(two->bLive, 0);
    EXPECT_EQ(one->bLive, 1);
}

TEST_F(ShotPoolTest, SortsAnyMixHighestFirstWithTheDeadInFront)
{
    // A fixed seed makes the 200 mixes repeatable.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        core->reset();
        // At most 49 shots, the size of the in-play part, so every shot added is in play and
        // inPlay equals count.
        const int count = static_cast<int>(random() % 50);
        std::vector<std::shared_ptr<shotType>> shots;
        for (int i = 0; i < count; ++i) {
            // Few distinct heights, so equal keys are common.
            shots.push_back(shotAt(static_cast<double>(random() % 12) * 40.0 - 60.0, random() % 5 != 0));
        }
        fill(shots);
        const int inPlay = core->shotFirstEmpty;
        core->sortShotArray(0, inPlay - 1);

        for (const auto& shot : shots) {
            if (shot->bLive == 0) {
                EXPECT_EQ(shot->y, -51.0);
            }
        }
        // Comparing y directly stands in for the key because each dead shot's y was set to -51 and
        // the range has no empty slots.
        for (int i = 1; i < inPlay; ++i) ASSERT_LE(core->shotArray[i - 1]->y, core->shotArray[i]->y);
        std::vector<std::shared_ptr<shotType>> sorted(core->shotArray.begin(), core->shotArray.begin() + inPlay);
        std::vector<std::shared_ptr<shotType>> added(shots.begin(), shots.begin() + inPlay);
        std::sort(sorted.begin(), sorted.end());
        std::sort(added.begin(), added.end());
        // Both lists are sorted by pointer value, so equality means the same shots, each exactly
        // once.
        ASSERT_EQ(sorted, added) << "the sort only moves shots";
    }
}

TEST_F(ShotPoolTest, SortServesAnyPoolOfSharedReferences)
{
    // A null in the first and last slots, with a live drawable at -10 between them.
    std::vector<std::shared_ptr<drawable>> slots{nullptr, std::make_shared<drawable>(), nullptr};
    slots[1]->bLive = 1;
    slots[1]->y = -10.0;
    // With the shot key, the live one at -10 sorts ahead of both nulls, which key at -2.
    heightSort(slots.data(), 0, 2, [](const std::shared_ptr<drawable>& d) { return coreType::shotGetY(d.get()); });
    EXPECT_EQ(slots[0]->y, -10.0);
    EXPECT_EQ(slots[1], nullptr);
    EXPECT_EQ(slots[2], nullptr);
}

}  // namespace

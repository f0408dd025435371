/*
 * Tests the power-ups that fall from destroyed sources: the chance roll that decides a drop, where
 * a drop starts and how it falls, how a random type is drawn, which picture each type shows, and
 * the doubly linked chain headed by core->powerUps. New power-ups are linked right after the head,
 * the head draws the rest before itself, and one move of the head moves the chain and unlinks the
 * dead, which are freed once nothing else holds them. The tests script the backend's random
 * numbers so each roll is fixed, and they also check pickups by one or two fighters and the
 * chain's release on a new game.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fighter/playerType.h"
#include "gameHarness.h"
#include "play/messageType.h"
#include "play/powerUp.h"

namespace {

using gameHarness::runFrames;

// Fixture with the wave held and the fighter parked in a corner, plus helpers to spawn drops and
// walk the chain.
class PowerUpTest : public gameHarness::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        gameHarness::holdWave();
        // Far from every falling power-up unless a test puts it in the way.
        core->p->x = 0.0;
        core->p->y = 470.0;
    }

    // A drop from a 30 x 20 source, of the type given.
    std::shared_ptr<powerUp> drop(double x, double y, int type)
    {
        drawable source;
        source.x = x;
        source.y = y;
        source.width = 30;
        source.height = 20;
        // Chance 1 with a scripted real of 0 forces a drop, and the scripted int becomes its type.
        core->powerUpChance = 1.0f;
        testbackend::ScriptRandomReals({0.0});
        testbackend::ScriptRandomInts({type});
        // The head from before the spawn: a newcomer is linked right after it, so it is found as
        // before->nextP; if the chain was empty, the newcomer is the new head.
        const std::shared_ptr<powerUp> before = core->powerUps;
        core->trySpawnPowerUp(source);
        if (!before) return core->powerUps;
        return before->nextP;
    }

    // The chain from the head, checking every back link on the way.
    std::vector<powerUp*> chain() const
    {
        std::vector<powerUp*> nodes;
        powerUp* prev = nullptr;
        for (powerUp* p = core->powerUps.get(); p; p = p->nextP.get()) {
            // Each node's prevP must be the node walked just before it, and null for the head.
            EXPECT_EQ(p->prevP, prev);
            nodes.push_back(p);
            prev = p;
        }
        return nodes;
    }

    // The head is held while it moves, as the frame does.
    void moveChain(int frameTime)
    {
        // A move can unlink the head from core->powerUps, and this local owner keeps it alive
        // until move returns.
        if (const std::shared_ptr<powerUp> head = core->powerUps) head->move(frameTime);
    }

    std::vector<std::string> messageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : *core->messageList) texts.push_back(m->text);
        return texts;
    }
};

TEST_F(PowerUpTest, DropsOnlyWhenTheDrawIsBelowTheChance)
{
    struct dropCase {
        float chance;
        double draw;
        bool drops;
    };
    // The draw must be strictly below the chance: 0.069 drops, while 0.071 and the float 0.07f
    // itself don't; chance 0 never drops, not even with a draw of 0.
    const dropCase cases[] = {
        {0.07f, 0.069, true}, {0.07f, 0.071, false}, {0.07f, static_cast<double>(0.07f), false},
        {0.0f, 0.0, false},   {1.0f, 0.9999, true},
    };
    // A default drawable is enough as the source, since only the roll is checked here.
    drawable source;
    for (const dropCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chance << " " << c.draw);
        core->powerUps.reset();
        core->powerUpChance = c.chance;
        testbackend::ClearRandomScripts();
        testbackend::ScriptRandomReals({c.draw});
        testbackend::ScriptRandomInts({0});
        core->trySpawnPowerUp(source);
        EXPECT_EQ(core->powerUps != nullptr, c.drops);
    }
}

TEST_F(PowerUpTest, ADropFallsFromAboveTheSourcesCentre)
{
    const std::shared_ptr<powerUp> p = drop(100.0, 200.0, powerUp::CANNON);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->width, 20);
    ASSERT_EQ(p->height, 20);
    // The source's centre x is 100 + 30 / 2 = 115, less half the 20-pixel width gives 105.
    EXPECT_EQ(p->x, 115.0 - 10);
    EXPECT_EQ(p->y, 210.0 - 30) << "the top 30 pixels above the source's centre";
    EXPECT_EQ(p->powerType, powerUp::CANNON);
    EXPECT_EQ(p->image, powerUpImages[powerUp::CANNON]);
    EXPECT_EQ(p->xV, 0.0f);
    EXPECT_EQ(p->yV, 0.07f);
    EXPECT_EQ(p->bLive, 1);

    moveChain(20);
    // With xV 0 only y changes: 0.07 per ms over 20 ms adds 1.4.
    EXPECT_EQ(p->y, 180.0 + static_cast<double>(0.07f) * 20);
}

TEST_F(PowerUpTest, ARandomPowerUpIsNeverRepellers)
{
    // Draws are taken in order: 2 and 2 are redrawn and 5 gives CANNON; then 2 is redrawn and 0
    // gives DOUBLEFIRE.
    testbackend::ScriptRandomInts({2, 2, 5, 2, 0});
    EXPECT_EQ(powerUp::Create(-1)->powerType, powerUp::CANNON) << "redrawn while it is repellers";
    EXPECT_EQ(powerUp::Create(-1)->powerType, powerUp::DOUBLEFIRE);

    // Type 9 has no picture, so its size stays 0 and it sits at (150, 250).
    const std::shared_ptr<powerUp> odd = powerUp::Create(9);
    EXPECT_EQ(odd->powerType, 9);
    EXPECT_EQ(odd->image, nullptr);
    EXPECT_EQ(odd->width + odd->height, 0);
    EXPECT_EQ(odd->x, 150.0);
    EXPECT_EQ(odd->y, 250.0);
}

// The pictures are loaded in another order than the power types run.
TEST_F(PowerUpTest, EachTypeShowsItsOwnPicture)
{
    // Listed by type number, so files[type] names the picture that type must show.
    const char* const files[powerUp::powerTypes] = {"pwrdouble", "pwrrapid",  "pwrspike", "pwrheight",
                                                    "pwrmega",   "pwrcannon", "pwrfast",  "pwrbubble"};
    // White at full alpha, so drawn pixels can be compared directly with the file.
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(1.0f);
    for (int type = 0; type < powerUp::powerTypes; ++type) {
        SCOPED_TRACE(files[type]);
        const TPixmapPtr expected = ReadPixmapFile(std::string("resources\\gfx\\") + files[type] + ".png");
        ASSERT_TRUE(expected);
        const std::shared_ptr<powerUp> p = powerUp::Create(type);
        ASSERT_TRUE(p->image);
        EXPECT_EQ(p->width, expected->width);
        EXPECT_EQ(p->height, expected->height);
        ClearBackBuffer();
        p->x = 0.0;
        p->y = 0.0;
        // drawable::draw draws only this node, while powerUp's own draw walks the chain.
        p->drawable::draw(0, 0);
        int mismatches = 0;
        for (int x = 0; x < expected->width; ++x) {
            for (int y = 0; y < expected->height; ++y) {
                const uint32_t want = expected->ReadPixel(x, y);
                // Only fully opaque pixels are compared, and only on their colour bits, since
                // others blend with the cleared back buffer.
                if (want >> 24 != 0xFF) continue;
                if ((testbackend::ReadPixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF)) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(PowerUpTest, NewcomersGoRightAfterTheHeadAndTheHeadIsDrawnLast)
{
    const std::shared_ptr<powerUp> first = drop(0.0, 100.0, 0);
    const std::shared_ptr<powerUp> second = drop(100.0, 100.0, 1);
    const std::shared_ptr<powerUp> third = drop(200.0, 100.0, 3);
    // The first drop becomes the head; each later drop goes straight after the head, so the third
    // stands before the second.
    EXPECT_EQ(chain(), (std::vector<powerUp*>{first.get(), third.get(), second.get()}));

    testbackend::RecordDrawCalls(true);
    testbackend::ClearDrawCalls();
    // Drawing from the head with an x offset of 7 draws the rest of the chain first and the head
    // last: second, third, first.
    core->powerUps->draw(7, 0);
    std::vector<float> drawnX;
    for (const auto& call : testbackend::DrawCalls()) drawnX.push_back(call.x);
    testbackend::RecordDrawCalls(false);
    EXPECT_EQ(drawnX, (std::vector<float>{static_cast<float>(second->x + 7), static_cast<float>(third->x + 7),
                                          static_cast<float>(first->x + 7)}));
}

TEST_F(PowerUpTest, DeadPowerUpsLeaveTheChainWhereverTheyStand)
{
    // Every choice of dead power-ups among three, head first.
    for (int dead = 0; dead < 8; ++dead) {
        SCOPED_TRACE(dead);
        core->powerUps.reset();
        std::vector<std::shared_ptr<powerUp>> order;
        // All at the same spot, far from the fighter, so only bLive decides who leaves.
        for (int i = 0; i < 3; ++i) order.push_back(drop(100.0, 100.0, 0));
        // Read from the head: the first, then the newest.
        std::swap(order[1], order[2]);
        std::vector<powerUp*> alive;
        std::vector<std::weak_ptr<powerUp>> gone;
        for (int i = 0; i < 3; ++i) {
            if (dead & (1 << i)) {
                order[i]->bLive = 0;
                gone.push_back(order[i]);
            } else {
                alive.push_back(order[i].get());
            }
        }
        // Only the chain holds them now, as in play.
        order.clear();
        // One move of the head unlinks every dead node, the head included, and keeps the living in
        // order.
        moveChain(16);
        EXPECT_EQ(chain(), alive);
        for (const auto& weak : gone) EXPECT_TRUE(weak.expired()) << "nothing keeps an unlinked power-up";
    }
}

TEST_F(PowerUpTest, LeavingTheWindowKillsAtTheEdgeNotBefore)
{
    struct edgeCase {
        double y;
        float yV;
        bool lives;
    };
    // 499.9 falls 0.07 * 16 = 1.12 to 501.02 and dies; a still one at 500 lives; a top at -20 with
    // height 20 puts the bottom at 0 and lives; -20.5 puts it at -0.5 and dies.
    const edgeCase cases[] = {
        {499.9, 0.07f, false},
        {500.0, 0.0f, true},
        {-20.0, 0.0f, true},
        {-20.5, 0.0f, false},
    };
    for (const edgeCase& c : cases) {
        SCOPED_TRACE(c.y);
        // Each case sets it as the chain's only node, so its death must empty core->powerUps.
        core->powerUps = powerUp::Create(powerUp::BUBBLE);
        const std::shared_ptr<powerUp> p = core->powerUps;
        ASSERT_EQ(p->height, 20);
        p->y = c.y;
        p->yV = c.yV;
        moveChain(16);
        EXPECT_EQ(p->bLive == 1, c.lives);
        EXPECT_EQ(core->powerUps != nullptr, c.lives) << "the only one leaves the chain in the same move";
    }
}

TEST_F(PowerUpTest, OneDroppedAtTheTopEdgeDiesUnseen)
{
    // The source's top edge above the window.
    const std::weak_ptr<powerUp> p = drop(100.0, -5.0, 0);
    // The source's centre y is -5 + 10 = 5, so the drop's top is 5 - 30 = -25 and its bottom is
    // -5, already above the window.
    ASSERT_LT(p.lock()->y + p.lock()->height, 0.0);
    testbackend::RecordDrawCalls(true);
    testbackend::ClearDrawCalls();
    // One frame kills and unlinks it before anything draws its picture.
    runFrames(1, 16);
    bool drawn = false;
    for (const auto& call : testbackend::DrawCalls()) drawn = drawn || call.image == powerUpImages[0];
    testbackend::RecordDrawCalls(false);
    EXPECT_FALSE(drawn);
    EXPECT_EQ(core->powerUps, nullptr);
    EXPECT_TRUE(p.expired());
}

TEST_F(PowerUpTest, PickingUpTheHeadMakesTheNewestTheHead)
{
    // The chain reads head, newest, older, because each newcomer goes straight after the head.
    const std::shared_ptr<powerUp> head = drop(0.0, 100.0, powerUp::DOUBLEFIRE);
    const std::shared_ptr<powerUp> older = drop(200.0, 100.0, 0);
    const std::shared_ptr<powerUp> newest = drop(200.0, 150.0, 0);
    // The fighter stands over the head only, 5 pixels below its top.
    core->p->x = head->x;
    core->p->y = head->y + 5;
    runFrames(1, 16);
    EXPECT_EQ(head->bLive, 0);
    // Taking the head makes its next node, the newest, the head.
    EXPECT_EQ(chain(), (std::vector<powerUp*>{newest.get(), older.get()}));
    // DOUBLEFIRE raises shotCount to 2, sets anyBonus and adds "Double fire" to the end of the
    // message list.
    EXPECT_EQ(core->p->shotCount, 2);
    EXPECT_EQ(core->p->anyBonus, 1);
    EXPECT_EQ(messageTexts().back(), "Double fire");
}

TEST_F(PowerUpTest, ANewGameDropsTheWholeChain)
{
    std::vector<std::weak_ptr<powerUp>> all;
    for (int i = 0; i < 4; ++i) all.push_back(drop(50.0 * i, 100.0, 0));
    // reset releases every node; the weak pointers show none survive.
    core->reset();
    for (const auto& weak : all) EXPECT_TRUE(weak.expired());
}

class TwoPlayerPowerUpTest : public PowerUpTest {
protected:
    // Starts the game with "-2p", so core->p2 is in play.
    std::vector<std::string> args() const override { return {"-2p"}; }
};

TEST_F(TwoPlayerPowerUpTest, PlayerOneWinsAPowerUpBothTouch)
{
    core->powerUps = powerUp::Create(powerUp::RAPIDFIRE);
    core->powerUps->x = 150.0;
    core->powerUps->y = 405.0;
    // Both fighters stand on the same spot over the power-up.
    core->p->x = core->p2->x = 145.0;
    core->p->y = core->p2->y = 400.0;
    runFrames(1, 16);
    // Only player one gets RAPIDFIRE's ROF of 450; player two keeps 600 with no bonus, and the
    // power-up is gone after the first pickup.
    EXPECT_EQ(core->p->ROF, 450);
    EXPECT_EQ(core->p2->ROF, 600);
    EXPECT_EQ(core->p2->anyBonus, 0);
    EXPECT_EQ(core->powerUps, nullptr);
}

}  // namespace

/*
 * Checks the fighter's power-up handling in a started game held on one still alien. It covers
 * three paths: upgrade(kind) raising a stat, posting a message and playing the power-up sound;
 * loseUpgrades() restoring defaults and bursting each worn attachment into a particle group; and
 * draw() layering attachment pictures under and over the ship. UpgradeTest clears the message list
 * after set-up, so lastMessage() sees only what the test caused. flags() returns the eight b-flags
 * in the order the tests index by powerUp kind. UpgradeDrawTest records backend draw calls and
 * builds the expected calls from the fighter's position plus the draw offset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/snd.h"
#include "effects/particleGroupType.h"
#include "effects/particleType.h"
#include "fighter/fighterFixture.h"
#include "fighter/playerType.h"
#include "fighter/powerUpAttachment.h"
#include "gameHarness.h"
#include "play/messageType.h"
#include "play/powerUp.h"
#include "sourcePicture.h"

namespace {

using fighterFixture::expectBurst;

class UpgradeTest : public gameHarness::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Holding the wave keeps levels and aliens from changing the game while the tests poke at
        // the fighter.
        gameHarness::holdWave();
        fighter = core->p.get();
        // Start-up may already have posted messages, so the list is emptied; lastMessage() and the
        // row checks then count only the test's own messages.
        core->messageList->Clear();
    }

    // Walks the whole list and keeps its final element. Returns null on an empty list, which
    // callers guard with ASSERT_TRUE before reading it.
    std::shared_ptr<messageType> lastMessage() const
    {
        std::shared_ptr<messageType> last;
        for (const auto& m : *core->messageList) last = m;
        return last;
    }

    // Counts the set channels whose current sound is the fighter's power-up sound. Each pick-up is
    // expected to take a fresh channel, so after n pick-ups this is n.
    int channelsWithPowerUpSound() const
    {
        int count = 0;
        for (const auto& channel : snd::channels) {
            // The comparison yields a bool, which adds 0 or 1 to the count.
            count += channel && testbackend::QueryChannel(channel).sound == fighter->powerUpSound;
        }
        return count;
    }

    // The order must match the powerUp kind values, because flags()[run.kind] is taken as that
    // kind's flag. The values are ints so the vector compares directly with std::vector<int>(8,
    // 0).
    std::vector<int> flags() const
    {
        const playerType& f = *fighter;
        return {f.bDouble, f.bRapid, f.bSpike, f.bHeight, f.bMega, f.bCannon, f.bSpeed, f.bBubble};
    }

    playerType* fighter = nullptr;
};

// One pick-up's expected message text and the stat value it should leave.
struct upgradeStep {
    std::string text;
    double value;
};

// A kind, the stat that kind changes, and the steps expected from a fresh fighter picking it up
// again and again.
struct upgradeRun {
    int kind;
    std::function<double(const playerType&)> value;
    std::vector<upgradeStep> steps;
};

const double fastest = 1.5 * static_cast<double>(0.15f);

// Some stats keep moving after the message stops changing. Rapid fire goes from a fresh 600 to 450
// and then 300, then stays. Spirit shots go 30 then 60 even under "Upgrade not needed". The cannon
// time doubles, 3000 to 6000, with a recharged message.
const upgradeRun upgradeRuns[] = {
    {powerUp::DOUBLEFIRE,
     [](const playerType& f) { return f.shotCount; },
     {{"Double fire", 2}, {"Triple fire", 3}, {"Upgrade not needed", 3}}},
    {powerUp::RAPIDFIRE,
     [](const playerType& f) { return f.ROF; },
     {{"Firing rate increased", 450}, {"Maximum firing rate", 300}, {"Upgrade not needed", 300}}},
    {powerUp::SPIKEWINGS,
     [](const playerType& f) { return f.bSpike; },
     {{"Projectile Repellers", 1}, {"Upgrade not needed", 1}}},
    {powerUp::HEIGHTBOOST,
     [](const playerType& f) { return f.desiredY; },
     {{"Height increase", 360}, {"Upgrade not needed", 360}}},
    {powerUp::MEGASHOT,
     [](const playerType& f) { return f.megaShots; },
     {{"Spirit Shots", 30}, {"Upgrade not needed", 60}}},
    {powerUp::CANNON,
     [](const playerType& f) { return f.cannonTime; },
     {{"Lightwave Cannon (limited use)", 3000}, {"Lightwave Cannon recharged", 6000}}},
    {powerUp::FASTMOVE,
     [](const playerType& f) { return f.speed; },
     {{"Maximum speed", fastest}, {"Upgrade not needed", fastest}}},
    {powerUp::BUBBLE,
     [](const playerType& f) { return f.bubbleHealth; },
     {{"Safety Bubble", 100.0}, {"Upgrade not needed", 100.0}}},
};

TEST_F(UpgradeTest, RepeatedPickUpsUpgradeUntilNotNeeded)
{
    for (const upgradeRun& run : upgradeRuns) {
        SCOPED_TRACE(run.kind);
        // A new fighter for each kind keeps stats and flags from earlier kinds out of this run.
        core->p = playerType::Create();
        fighter = core->p.get();
        core->messageList->Clear();
        int count = 0;
        for (const upgradeStep& step : run.steps) {
            SCOPED_TRACE(step.text);
            fighter->upgrade(run.kind);
            ++count;
            EXPECT_EQ(run.value(*fighter), step.value);
            EXPECT_EQ(flags()[run.kind], 1);
            // anyBonus counts every pick-up, including one that only says "Upgrade not needed".
            EXPECT_EQ(fighter->anyBonus, count) << "counted even when nothing changes";
            EXPECT_EQ(channelsWithPowerUpSound(), count) << "each pick-up plays on the next channel";
            const auto m = lastMessage();
            ASSERT_TRUE(m);
            EXPECT_EQ(m->text, step.text);
            // The first message takes row 13, and earlier ones still hold their rows, so the third
            // pick-up's message is on row 15.
            EXPECT_EQ(m->row, 12 + count) << "row 13, or the next free one";
            // The expected drain is written as a float expression, so it compares exactly with the
            // float the game stores.
            EXPECT_EQ(m->alphaDrain, 0.0002f * 2.0f);
        }
    }
}

TEST_F(UpgradeTest, SpeedGrowsToOneAndAHalfTimesTheBase)
{
    struct speedCase {
        double defaultSpeed, speed, after;
        const char* text;
    };
    // 0.01 as a float, widened, is slightly under 0.01. So 1.5 - tolerance is slightly above 1.49.
    const double tolerance = static_cast<double>(0.01f);
    // A speed within the tolerance below the maximum is left alone as "not needed", while 1.5 -
    // 0.0100001 is just outside it and is raised to the full 1.5. 0.6 goes to 1.1, 1.1 is capped
    // at 1.5, and 1.7, above the maximum, is kept as it is.
    const speedCase cases[] = {
        {1.0, 0.6, 1.1, "Speed increased"},
        {1.0, 1.1, 1.5, "Maximum speed"},
        {1.0, 1.0, 1.5, "Maximum speed"},
        {1.0, 1.5 - tolerance, 1.5 - tolerance, "Upgrade not needed"},
        {1.0, 1.5 - 0.0100001, 1.5, "Maximum speed"},
        {1.0, 1.7, 1.7, "Upgrade not needed"},
    };
    for (const speedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed);
        fighter->defaultSpeed = c.defaultSpeed;
        fighter->speed = c.speed;
        fighter->upgrade(powerUp::FASTMOVE);
        EXPECT_EQ(fighter->speed, c.after);
        EXPECT_EQ(fighter->bSpeed, 1);
        EXPECT_EQ(lastMessage()->text, c.text);
    }
}

TEST_F(UpgradeTest, ABubbleIsRenewedEvenWhenFull)
{
    struct bubbleCase {
        int up;
        double health;
        const char* text;
    };
    // "Upgrade not needed" appears only when the bubble flag is already set and health is already
    // 100. Either way health returns to 100 and the timer, set to 3 beforehand, returns to
    // bubbleTimeMax.
    const bubbleCase cases[] = {
        {0, 0.0, "Safety Bubble"},
        {1, 50.0, "Safety Bubble"},
        {1, 100.0, "Upgrade not needed"},
        {0, 100.0, "Safety Bubble"},
    };
    for (const bubbleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.up << " " << c.health);
        fighter->bBubble = c.up;
        fighter->bubbleHealth = c.health;
        fighter->bubbleTime = 3;
        fighter->upgrade(powerUp::BUBBLE);
        EXPECT_EQ(lastMessage()->text, c.text);
        EXPECT_EQ(fighter->bBubble, 1);
        EXPECT_EQ(fighter->bubbleHealth, 100.0);
        EXPECT_EQ(fighter->bubbleTime, fighter->bubbleTimeMax);
    }
}

TEST_F(UpgradeTest, AnUnknownKindOnlyAsksAndCounts)
{
    // 8 is one past the last of the eight kinds and -1 is below the first. Both should only raise
    // a notification, count a bonus and post an empty message on row 13.
    for (int kind : {8, -1}) {
        SCOPED_TRACE(kind);
        core->p = playerType::Create();
        fighter = core->p.get();
        // A full copy taken before the call lets each stat be compared with its own starting
        // value.
        const playerType before = *fighter;
        core->messageList->Clear();
        const size_t asked = testbackend::Notifications().size();
        fighter->upgrade(kind);
        ASSERT_EQ(testbackend::Notifications().size(), asked + 1);
        EXPECT_EQ(testbackend::Notifications().back(), "Player got unrecognised upgrade, " + std::to_string(kind));
        EXPECT_EQ(fighter->anyBonus, 1);
        EXPECT_EQ(flags(), std::vector<int>(8, 0));
        EXPECT_EQ(fighter->shotCount, before.shotCount);
        EXPECT_EQ(fighter->ROF, before.ROF);
        EXPECT_EQ(fighter->speed, before.speed);
        EXPECT_EQ(fighter->desiredY, before.desiredY);
        ASSERT_TRUE(lastMessage());
        EXPECT_EQ(lastMessage()->text, "");
        EXPECT_EQ(lastMessage()->row, 13);
    }
}

TEST_F(UpgradeTest, LosingTheUpgradesRestoresEveryDefault)
{
    // Runs once with no flags set and once with all eight set. Stats are reset in both runs, but
    // bursts should appear only for worn attachments.
    for (bool worn : {false, true}) {
        SCOPED_TRACE(worn);
        fighter->shotCount = 3;
        fighter->ROF = 300;
        fighter->shotSpeedMulti = 2.0f;
        fighter->speed = 0.9;
        fighter->desiredY = 360;
        fighter->megaShots = 60;
        fighter->cannonTime = 500;
        fighter->cannonWarmth = 40.0f;
        fighter->bubbleHealth = 30.0;
        fighter->bubbleTime = 200;
        fighter->anyBonus = 5;
        if (worn) {
            fighter->bDouble = fighter->bRapid = fighter->bSpike = fighter->bHeight = 1;
            fighter->bMega = fighter->bCannon = fighter->bSpeed = fighter->bBubble = 1;
        }
        // ptFirstEmpty is read before and after, and the difference is the number of particle
        // groups added.
        const int groups = core->ptFirstEmpty;
        fighter->loseUpgrades();
        EXPECT_EQ(core->ptFirstEmpty - groups, worn ? 8 : 0) << "one burst per worn attachment";
        EXPECT_EQ(fighter->shotCount, 1);
        EXPECT_EQ(fighter->ROF, 600);
        EXPECT_EQ(fighter->shotSpeedMulti, 1.0f);
        // Speed returns to defaultSpeed, whatever it was, rather than to a fixed number.
        EXPECT_EQ(fighter->speed, fighter->defaultSpeed);
        EXPECT_EQ(fighter->desiredY, 400);
        EXPECT_EQ(fighter->megaShots, 0);
        EXPECT_EQ(fighter->cannonTime, 0);
        EXPECT_EQ(fighter->cannonWarmth, 0.0f);
        EXPECT_EQ(fighter->bubbleHealth, 0.0);
        EXPECT_EQ(fighter->bubbleTime, 0);
        EXPECT_EQ(flags(), std::vector<int>(8, 0));
        EXPECT_EQ(fighter->anyBonus, 0);
        EXPECT_EQ(fighter->bLive, 1);
    }
}

TEST_F(UpgradeTest, WornAttachmentsBurstFromWhereTheyAreDrawn)
{
    fighter->x = 135.7;
    fighter->y = 400.0;
    fighter->bDouble = 1;
    fighter->bRapid = 1;
    // A raised frame-rate alert level must not stop the bursts.
    core->fpsAlertLevel = 3;
    const int first = core->ptFirstEmpty;
    fighter->loseUpgrades();
    ASSERT_EQ(core->ptFirstEmpty, first + 2) << "bursts whatever the frame rate";
    // A burst starts at the fighter's position plus the attachment's offset, cut to whole pixels:
    // (135.7 + 2, 400 + 11) gives (137, 411). For the rapid-fire part, 135.7 - 3 gives 132 and 400
    // + 22 gives 422.
    expectBurst(*core->ptArray[first], "partdouble", 137, 411);
    expectBurst(*core->ptArray[first + 1], "partrapid", 132, 422);
}

TEST_F(UpgradeTest, AttachmentsHoldTheirPicturesAndOffsets)
{
    struct attachmentCase {
        const char* file;
        int xOff, yOff;
        // Member pointer, so each case can reach its own image field on the fighter through
        // fighter->*picture.
        TImagePtr playerType::*picture;  // the fighter's drawn copy
    };
    const attachmentCase cases[powerUp::powerTypes] = {
        {"partdouble", 2, 11, &playerType::doubleImage},  {"partrapid", -3, 22, &playerType::rapidImage},
        {"partspikes", -19, 16, &playerType::spikeImage}, {"partheight", 0, 45, &playerType::heightImage},
        {"partmega", -1, 35, &playerType::megaImage},     {"partcannon", 4, 1, &playerType::cannonImage},
        {"partfast", 4, 25, &playerType::fastImage},      {"partbubble", -26, -20, &playerType::bubbleImage},
    };
    for (int type = 0; type < powerUp::powerTypes; ++type) {
        SCOPED_TRACE(cases[type].file);
        const std::string path = std::string("resources\\gfx\\") + cases[type].file + ".png";
        // Pointers cannot show which file a picture came from, so the picture is drawn and
        // compared pixel by pixel with the file.
        EXPECT_TRUE(gameHarness::drawsAsFile(fighter->*cases[type].picture, path));
        const PowerUpAttachment* part = PowerUpAttachment::get(type);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->xOff, cases[type].xOff);
        EXPECT_EQ(part->yOff, cases[type].yOff);
        // The attachment's pixmap must match the burst map taken from the same source file; an
        // empty string means no difference.
        EXPECT_EQ(mapDifference(part->pixmap, sourceExplosionMap(cases[type].file)), "");
    }

    // Replacing the mega-shot attachment with an unreadable file leaves a pixmap of width 0.
    // Losing that upgrade still adds one particle group, but the group holds no particles.
    PowerUpAttachment::createInstance(powerUp::MEGASHOT, "resources\\gfx\\missing.png", 1, 2);
    EXPECT_EQ(PowerUpAttachment::get(powerUp::MEGASHOT)->pixmap.width, 0);
    fighter->bMega = 1;
    const int groups = core->ptFirstEmpty;
    fighter->loseUpgrades();
    ASSERT_EQ(core->ptFirstEmpty, groups + 1);
    EXPECT_TRUE(core->ptArray[groups]->ptArray.empty()) << "an unreadable picture bursts into nothing";
}

class UpgradeDrawTest : public UpgradeTest {
protected:
    void SetUp() override
    {
        UpgradeTest::SetUp();
        // Fractional coordinates check that the float draw positions keep the fraction.
        fighter->x = 100.25;
        fighter->y = 380.5;
        testbackend::RecordDrawCalls(true);
        testbackend::ClearDrawCalls();
    }
    void TearDown() override { testbackend::RecordDrawCalls(false); }

    // A draw call reduced to picture and position. It has == for EXPECT_EQ and operator<< so
    // failures print readably.
    struct drawn {
        TImagePtr image;
        float x, y;
        bool operator==(const drawn&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const drawn& d)
        {
            return out << d.image.get() << " at " << d.x << ", " << d.y;
        }
    };

    std::vector<drawn> draws() const
    {
        std::vector<drawn> all;
        for (const auto& call : testbackend::DrawCalls()) all.push_back({call.image, call.x, call.y});
        return all;
    }

    // The expected call for draw(3, -2): the fighter's position plus that offset plus the
    // attachment's offset. For example, doubleImage with (2, 11) lands at (100.25 + 3 + 2, 380.5 -
    // 2 + 11) = (105.25, 389.5).
    drawn at(const TImagePtr& image, int dx, int dy) const
    {
        return {image, static_cast<float>(fighter->x + 3 + dx), static_cast<float>(fighter->y - 2 + dy)};
    }
};

TEST_F(UpgradeDrawTest, AttachmentsLieUnderAndOverTheShip)
{
    for (int playerType::*flag :
         {&playerType::bDouble, &playerType::bRapid, &playerType::bSpike, &playerType::bHeight, &playerType::bMega,
          &playerType::bCannon, &playerType::bSpeed, &playerType::bBubble}) {
        fighter->*flag = 1;
    }
    fighter->draw(3, -2);
    const playerType& f = *fighter;
    // Six attachments are drawn before the ship, which puts them underneath it. Speed and bubble
    // come after the ship, in kind order.
    const std::vector<drawn> expected{
        at(f.doubleImage, 2, 11), at(f.rapidImage, -3, 22), at(f.spikeImage, -19, 16),
        at(f.heightImage, 0, 45), at(f.megaImage, -1, 35),  at(f.cannonImage, 4, 1),
        at(f.image, 0, 0),        at(f.fastImage, 4, 25),   at(f.bubbleImage, -26, -20),
    };
    EXPECT_EQ(draws(), expected);

    testbackend::ClearDrawCalls();
    // Clearing four flags should drop exactly those four draws and keep the rest in the same
    // order.
    fighter->bDouble = fighter->bSpike = fighter->bMega = fighter->bSpeed = 0;
    fighter->draw(3, -2);
    EXPECT_EQ(draws(), (std::vector<drawn>{at(f.rapidImage, -3, 22), at(f.heightImage, 0, 45), at(f.cannonImage, 4, 1),
                                           at(f.image, 0, 0), at(f.bubbleImage, -26, -20)}));
}

TEST_F(UpgradeDrawTest, TheCannonColumnGoesFirstAndOnlyWhileWarm)
{
    fighter->bCannon = 1;
    fighter->cannonWarmth = 0.0f;
    fighter->draw(3, -2);
    // When cold, no column is drawn; only the cannon attachment and the ship are.
    EXPECT_EQ(draws(), (std::vector<drawn>{at(fighter->cannonImage, 4, 1), at(fighter->image, 0, 0)}));

    fighter->cannonWarmth = 300.0f;
    testbackend::ClearDrawCalls();
    fighter->drawCannon(3, -2);
    // drawCannon's own output becomes the expected prefix, so this test does not depend on what
    // the column looks like. The column only has to come before everything else.
    std::vector<drawn> expected = draws();
    expected.push_back(at(fighter->cannonImage, 4, 1));
    expected.push_back(at(fighter->image, 0, 0));
    testbackend::ClearDrawCalls();
    fighter->draw(3, -2);
    EXPECT_EQ(draws(), expected);

    testbackend::ClearDrawCalls();
    // With the fighter dead, nothing may be drawn, even though the cannon is still warm.
    fighter->bLive = 0;
    fighter->draw(3, -2);
    EXPECT_TRUE(draws().empty()) << "a dead fighter draws nothing, not even a warm column";
}

}  // namespace

/*
 * Checks how the game places, fades and draws on-screen text and picture messages: which row a new
 * message takes when brighter messages already hold rows, how text is centred by its length, how
 * alpha drains per millisecond by a factor, when a faded message dies and leaves the list, and
 * which lines a lost game adds. Every test works on core->messageList through the MessageTest
 * fixture, which empties the list after the harness starts, adds messages at a chosen row and
 * brightness, and reads back recorded draw calls. From the cases, a text row's y is 16 times the
 * row plus 242, and its x is 150 less 4 per character.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fighter/playerType.h"
#include "gameHarness.h"
#include "play/messageType.h"

namespace {

// Fixture over the started game that starts each test with no messages and offers helpers to fill
// and read the list.
class MessageTest : public gameHarness::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        core->messageList->Clear();  // the first level's own texts
    }

    // A message standing in a row at a given brightness.
    void place(int row, float alpha)
    {
        // Factor 0 gives the placed message no drain, so the alpha set by hand stays put for as
        // long as the test needs.
        auto m = messageType::Create("taken", 0, row);
        m->alpha = alpha;
        core->messageList->AddLast(m);
    }

    std::vector<std::shared_ptr<messageType>> messages() const
    {
        // A copy of the list, so tests can index it and compare it after the list itself changes.
        return {core->messageList->begin(), core->messageList->end()};
    }

    static std::vector<testbackend::DrawCall> textsDrawn(const std::string& text)
    {
        // Only text calls of exactly this string count; the list is empty unless the test turned
        // recording on first.
        std::vector<testbackend::DrawCall> found;
        for (const auto& call : testbackend::DrawCalls()) {
            if (call.kind == testbackend::DrawCall::Text && call.text == text) found.push_back(call);
        }
        return found;
    }
};

TEST_F(MessageTest, BrightRowsPushTheNewMessageDownInAnyListOrder)
{
    // The rows start sorted so next_permutation visits all six orders, and the result can't depend
    // on which message the list holds first: rows 0, 1 and 2 are all taken, so a message asked for
    // row 0 ends on row 3.
    std::array<int, 3> rows = {0, 1, 2};
    do {
        SCOPED_TRACE(::testing::Message() << rows[0] << rows[1] << rows[2]);
        core->messageList->Clear();
        for (int row : rows) place(row, 1.0f);
        EXPECT_EQ(core->createMessage("new", 0, 1.0f)->row, 3);
    } while (std::next_permutation(rows.begin(), rows.end()));
}

TEST_F(MessageTest, OnlyAMessageBrighterThanHalfTakesItsRow)
{
    const struct {
        float alpha;
        int row;
    } cases[] = {{0.0f, 4}, {0.5f, 4}, {std::nextafter(0.5f, 1.0f), 5}, {1.0f, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        core->messageList->Clear();
        place(4, c.alpha);
        EXPECT_EQ(core->createMessage("new", 4, 1.0f)->row, c.row);
    }

    // A picture made for a row holds none.
    core->messageList->Clear();
    const auto picture = core->createMessageImg("resources\\gfx\\keys.png", 4);
    // A picture gets row -99, so it blocks no text row and the next text message keeps row 4.
    EXPECT_EQ(picture->row, -99);
    EXPECT_EQ(core->createMessage("new", 4, 1.0f)->row, 4);
}

TEST_F(MessageTest, TextIsCentredByItsLengthInItsRow)
{
    const auto prompt = core->createMessage("Press Enter to restart", 10, 0.0f);
    // "Press Enter to restart" has 22 characters: 150 - 4 * 22 = 62; row 10 gives 16 * 10 + 242 =
    // 402.
    EXPECT_EQ(prompt->x, 62.0);
    EXPECT_EQ(prompt->y, 402.0);
    EXPECT_EQ(prompt->bLive, 1);
    // 10000 moves of 50 ms is 500 s of play with no loss of alpha.
    for (int i = 0; i < 10000; ++i) prompt->move(50);
    EXPECT_EQ(prompt->alpha, 1.0f);  // factor 0 never fades
    EXPECT_EQ(prompt->bLive, 1);

    const auto high = core->createMessage("Player 1", -4, 1.0f);
    // "Player 1" has 8 characters: 150 - 32 = 118; negative rows are allowed, and row -4 gives 16
    // * -4 + 242 = 178.
    EXPECT_EQ(high->x, 118.0);
    EXPECT_EQ(high->y, 178.0);
    // Factor 1 gives the base drain of 0.0002 per ms.
    EXPECT_EQ(high->alphaDrain, 0.0002f);
}

TEST_F(MessageTest, UpgradeNamesTakeTheNextRowWhileTheFirstIsBright)
{
    // Factor 2 doubles the drain to 0.0004 per ms; row 13 gives y 450.
    const auto first = core->createMessage("Double fire", 13, 2.0f);
    EXPECT_EQ(first->y, 450.0);
    EXPECT_EQ(first->alphaDrain, 0.0002f * 2.0f);
    // After 100 ms the first has alpha 1 - 0.04 = 0.96, still above half, so the next goes down to
    // row 14 at y 466.
    gameHarness::runFrames(2, 50);
    const auto second = core->createMessage("Rapid fire", 13, 2.0f);
    EXPECT_EQ(second->row, 14);
    EXPECT_EQ(second->y, 466.0);
    gameHarness::runFrames(38, 50);  // 2 s after the first
    // At 2000 ms the first has alpha 1 - 0.0004 * 2000 = 0.2, not above half, so row 13 is free
    // again even though that message still lives.
    EXPECT_EQ(core->createMessage("Speed", 13, 2.0f)->row, 13);
}

TEST_F(MessageTest, MessageDiesInTheFrameItsAlphaGoesNegativeAndIsNotDrawn)
{
    // Dead messages leave the list whatever the frame rate.
    for (int alertLevel : {0, 2}) {
        SCOPED_TRACE(alertLevel);
        core->messageList->Clear();
        testbackend::ClearDrawCalls();
        testbackend::RecordDrawCalls(true);
        // This one starts at 0.0002, so one 5 ms frame leaves it at -0.0008: below zero, so it
        // dies and that frame draws no "Fading".
        const auto dying = core->createMessage("Fading", 3, 1.0f);
        core->createMessage("Staying", 4, 1.0f);
        const auto atZero = core->createMessage("Zero", 5, 1.0f);
        dying->alpha = 0.0002f;
        atZero->alpha = 0.625f;  // 0.125 per ms reaches exactly 0
        atZero->alphaDrain = 0.125f;
        // Both alert levels must give the same outcome.
        core->fpsAlertLevel = alertLevel;
        gameHarness::runFrames(1, 5);  // the default drain loses 0.001
        testbackend::RecordDrawCalls(false);

        EXPECT_EQ(dying->bLive, 0);
        EXPECT_TRUE(textsDrawn("Fading").empty());
        EXPECT_EQ(atZero->alpha, 0.0f);
        EXPECT_EQ(atZero->bLive, 1) << "alpha 0 is not below 0";
        EXPECT_EQ(textsDrawn("Zero").size(), 1u);
        std::vector<std::string> listed;
        for (const auto& m : messages()) listed.push_back(m->text);
        EXPECT_EQ(listed, (std::vector<std::string>{"Staying", "Zero"})) << "only the dead one left the list";

        const auto drawn = textsDrawn("Staying");
        ASSERT_EQ(drawn.size(), 1u);
        // "Staying" has 7 characters, giving x 122; row 4 gives y 306; after 5 ms at the base
        // drain its alpha is 0.999, and it is drawn in white.
        EXPECT_EQ(drawn[0].x, 150.0f - 4 * 7);
        EXPECT_EQ(drawn[0].y, 16.0f * 4 + 242);
        EXPECT_EQ(drawn[0].alpha, 1.0f - 0.0002f * 5.0f);
        EXPECT_EQ((std::array<int, 3>{drawn[0].r, drawn[0].g, drawn[0].b}), (std::array<int, 3>{255, 255, 255}));
    }
}

TEST_F(MessageTest, PictureMessageIsCentredOnItsPointOrDrawsNothingWithoutAPicture)
{
    testbackend::RecordDrawCalls(true);
    const auto keys = core->createMessageImg("resources\\gfx\\keys.png", 5);
    ASSERT_TRUE(keys->image) << "the key-help picture is generated beside the tests";
    // A picture is centred on x 150 by half its width rather than by a character count.
    EXPECT_EQ(keys->x, 150 - keys->image->width / 2);
    EXPECT_EQ(keys->y, 330.0);
    EXPECT_EQ(keys->alphaDrain, 0.0002f);
    // With no picture there is no width to centre by, so x stays at 150.
    const auto missing = core->createMessageImg("resources\\gfx\\nothing-here.png", 5);
    EXPECT_EQ(missing->image, nullptr);
    EXPECT_EQ(missing->x, 150.0);

    testbackend::ClearDrawCalls();
    keys->alpha = 0.75f;
    // Only the message with a picture records a call; the one without draws nothing.
    keys->draw(0, 0);
    missing->draw(0, 0);
    const auto& calls = testbackend::DrawCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, testbackend::DrawCall::Image);
    EXPECT_EQ(calls[0].x, static_cast<float>(keys->x));
    EXPECT_EQ(calls[0].y, 330.0f);
    // The draw call carries the message's current alpha unchanged.
    EXPECT_EQ(calls[0].alpha, 0.75f);
}

TEST_F(MessageTest, LossLinesNameTheRankAndTheLevel)
{
    core->level = 10;
    core->p->kills = 4;
    // The given text is followed by a rank line and a level line, on rows 7 to 9 in that order;
    // with 4 kills the rank reads Ensign.
    core->createDeathMessage("You are destroyed!");
    const auto lines = messages();
    ASSERT_EQ(lines.size(), 3u);
    const struct {
        std::string text;
        int row;
        float drain;
    } expected[] = {
        {"You are destroyed!", 7, 0.0002f * 0.02f},
        {"Rank: Ensign", 8, 0.0002f * 0.01f},
        {"Level: 10", 9, 0.0002f * 0.01f},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(lines[i]->text, expected[i].text);
        EXPECT_EQ(lines[i]->row, expected[i].row);
        EXPECT_EQ(lines[i]->y, 16.0 * expected[i].row + 242);
        EXPECT_EQ(lines[i]->x, 150.0 - 4.0 * expected[i].text.size());
        // The first line drains at factor 0.02 and the other two at 0.01, so they fade 50 and 100
        // times slower than an ordinary message.
        EXPECT_EQ(lines[i]->alphaDrain, expected[i].drain);
    }
}

}  // namespace

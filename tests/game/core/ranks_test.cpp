/*
 * Pins the rank title that getHighScoreRank gives for a level and a kill count. It also checks
 * that a two-player game's getRank combines the current level with player one's kills.
 */
#include <string>

#include "fighter/playerType.h"
#include "gameHarness.h"

namespace {

// Titles change at multiples of three. Levels 0 to 2 share the first title, 3 to 5 the second, and
// so on up to 48. Both 48 and 1000 give the last title. The table also pins what levels at and
// below zero give.
TEST(RankTitles, StepEveryThreeLevelsWithKills)
{
    const struct {
        int level;
        const char* title;
    } cases[] = {
        {1, "Not Fit For Service"},
        {2, "Not Fit For Service"},
        {3, "Conscript"},
        {5, "Conscript"},
        {6, "Private"},
        {11, "Ensign"},
        {12, "Sub Lieutenant"},
        {17, "Lieutenant"},
        {18, "Lieutenant Commander"},
        {21, "Commander"},
        {24, "Captain"},
        {29, "Commodore"},
        {30, "Rear Admiral"},
        {33, "Vice Admiral"},
        {36, "Admiral"},
        {41, "Fleet Admiral"},
        {42, "Emperor"},
        {45, "Emperor of Two Worlds"},
        {47, "Emperor of Two Worlds"},
        {48, "Emperor of Many Worlds"},
        {1000, "Emperor of Many Worlds"},
        {0, "Not Fit For Service"},
        {-1, "Not Fit For Service"},
        {-2, "Not Fit For Service"},
        {-3, "Emperor of Many Worlds"},
        {-100, "Emperor of Many Worlds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // A kill count of 1 keeps every case off the Pacifist title, so only the level decides.
        EXPECT_EQ(coreType::getHighScoreRank(c.level, 1), c.title);
    }
}

TEST(RankTitles, NoKillsMakeAPacifistAtAnyLevel)
{
    // Exactly zero kills overrides the level, even a negative one.
    for (int level : {-5, 1, 30, 48}) EXPECT_EQ(coreType::getHighScoreRank(level, 0), "Pacifist");
    EXPECT_EQ(coreType::getHighScoreRank(30, -1), "Rear Admiral");  // only exactly none
}

class TwoPlayerRankTest : public gameHarness::GameTest {
protected:
    // The -2p argument starts a game with a second player, which the test needs for p2.
    std::vector<std::string> args() const override { return {"-2p"}; }
};

TEST_F(TwoPlayerRankTest, GameInProgressCountsPlayerOnesKillsOnly)
{
    core->level = 30;
    core->p2->kills = 12;
    // Player two's twelve kills are ignored: with player one at zero kills the rank is Pacifist,
    // though level 30 alone gives Rear Admiral.
    EXPECT_EQ(core->getRank(), "Pacifist");
    core->p->kills = 1;
    EXPECT_EQ(core->getRank(), "Rear Admiral");
}

}  // namespace

/*
 * Tests the high-score table: reading the score file from the working directory, inserting a lost
 * game's level and kills, writing the file back, and drawing the table. fileOf builds the expected
 * bytes as the game lays out records: level and kills as 4-byte little-endian ints, then the name,
 * then CR LF. Each test plays in a ScratchFolder with the resources linked in and returns home in
 * TearDown. offer() calls addScore directly, while loseAndWaitForTable goes through the frame
 * loop. The cases with a directory, a write-only file, a FIFO or a full disk expect the table
 * still to show and a debug-log line to appear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fighter/playerType.h"
#include "gameHarness.h"
#include "platform/blocking_guards.h"
#include "platform/scratch_folder.h"
#include "play/highScores.h"

namespace {

using Bytes = std::vector<unsigned char>;
using gameHarness::runFrames;

struct record {
    int level;
    int kills;
    std::string name;
};

// Writes the low byte first. 12 becomes 0C 00 00 00, and a negative such as -2 goes through
// uint32_t as FE FF FF FF.
void appendInt(Bytes& bytes, int value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

// Records as the game writes them, padded with empty ones to seven when asked.
Bytes fileOf(std::vector<record> records, bool padToSeven = true)
{
    while (padToSeven && records.size() < HighScores::scoreCount) records.push_back({0, 0, ""});
    // A record is 8 bytes plus the name plus 2. One "You" record is 13 bytes and six empty ones
    // are 10 each, 73 in all.
    Bytes bytes;
    for (const record& r : records) {
        appendInt(bytes, r.level);
        appendInt(bytes, r.kills);
        bytes.insert(bytes.end(), r.name.begin(), r.name.end());
        bytes.push_back(0x0D);
        bytes.push_back(0x0A);
    }
    return bytes;
}

std::vector<record> entriesOf(const HighScores& table)
{
    std::vector<record> entries;
    for (int i = 0; i < HighScores::scoreCount; ++i) entries.push_back({table.level[i], table.kills[i], table.name[i]});
    return entries;
}

bool operator==(const record& a, const record& b)
{
    return a.level == b.level && a.kills == b.kills && a.name == b.name;
}

void PrintTo(const record& r, std::ostream* out)
{
    *out << "{" << r.level << ", " << r.kills << ", \"" << r.name << "\"}";
}

// The score files are written to the working directory, so every test plays
// in a folder of its own, with the program's resources linked in, and goes back.
class HighScoresTest : public gameHarness::GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        gameHarness::holdWave();
        home = std::filesystem::current_path();
        // The resources are linked into the scratch folder before changing into it, so the game
        // still finds its files there.
        std::filesystem::create_directory_symlink(home / "resources", folder.path("resources"));
        std::filesystem::current_path(folder.path(""));
    }
    // Goes back to where the harness left the test, so the next test starts from the same folder.
    void TearDown() override { std::filesystem::current_path(home); }

    static const char* fileName() { return "highscores1p.txt"; }
    void writeFile(const Bytes& bytes) const { folder.write(fileName(), bytes); }
    Bytes readFile() const { return folder.read(fileName()); }
    bool fileExists(const std::string& name) const { return std::filesystem::exists(folder.path(name)); }

    // The result of a game lost at this level with these kills, offered to the table on disk.
    std::shared_ptr<HighScores> offer(int level, int kills)
    {
        // Create reads the table from the file on disk, then addScore inserts the result and
        // saves. The level comes from the core and the kills from the fighter.
        auto table = HighScores::Create();
        core->level = level;
        core->p->kills = kills;
        table->addScore(*core->p);
        return table;
    }

    // Loses the game and plays on until the table has been shown.
    void loseAndWaitForTable()
    {
        // Moving the fighter to y 600 ends the game within one frame, as the assertion requires.
        core->p->y = 600.0;
        runFrames(1, 16);
        ASSERT_EQ(core->bLost, 1);
        while (!core->scoreTable) runFrames(1, 16);
    }

    ScratchFolder folder;
    std::filesystem::path home;
};

TEST_F(HighScoresTest, FirstLostGameCreatesTheFileWithOneEntryAndSixEmptyOnes)
{
    core->level = 4;
    core->p->kills = 12;
    ASSERT_FALSE(fileExists(fileName()));
    loseAndWaitForTable();

    const Bytes expected = fileOf({{4, 12, "You"}});
    ASSERT_EQ(expected.size(), 73u);
    EXPECT_EQ(readFile(), expected);
    EXPECT_FALSE(fileExists("highscores2p.txt"));

    const HighScores& table = *core->scoreTable;
    EXPECT_EQ(table.bLive, 1);
    EXPECT_EQ(table.dataFileString, "highscores1p.txt");
    EXPECT_EQ(table.rank[0], "Conscript");
    EXPECT_EQ(table.newScore[0], 1);
    // Rows the file did not reach get no rank text.
    EXPECT_EQ(table.rank[1], "") << "entries the file did not reach have no title";

    testbackend::RecordDrawCalls(true);
    runFrames(1, 16);
    testbackend::RecordDrawCalls(false);
    // The messages are drawn before the table; only texts follow it in a one-player frame.
    std::vector<std::string> drawn;
    for (const auto& call : testbackend::DrawCalls()) {
        // Texts before "High Scores" belong to the messages and are skipped. From the title on,
        // every text is kept with its position.
        if (call.kind != testbackend::DrawCall::Text || (drawn.empty() && call.text != "High Scores")) continue;
        drawn.push_back(call.text + " @" + std::to_string(int(call.x)) + "," + std::to_string(int(call.y)));
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"High Scores @20,30", "> @10,60", "< @220,60", "Level: 4 @30,60",
                                               "Kills: 12 @110,60", "Rank: Conscript @30,72"}));
}

TEST_F(HighScoresTest, RestartHeldAsTheTableAppearsStillSavesTheScore)
{
    core->level = 7;
    core->p->kills = 3;
    core->p->y = 600.0;
    runFrames(1, 16);
    const int lostTick = core->lostTick;
    testbackend::PressKey(KEY_ENTER);
    while (core->bLost == 1 && core->tick < lostTick + 4000) runFrames(1, 16);
    testbackend::ReleaseKey(KEY_ENTER);
    EXPECT_EQ(core->bLost, 0) << "a new game began";
    EXPECT_EQ(core->level, 1);
    EXPECT_EQ(core->scoreTable, nullptr);
    EXPECT_EQ(readFile(), fileOf({{7, 3, "You"}}));
}

struct insertion {
    const char* what;
    std::vector<record> before;
    int level, kills;
    std::vector<record> after;
};

const std::vector<record> fullTable = {{20, 9, "Ann"}, {15, 4, "Bob"}, {12, 30, "Cy"}, {12, 2, "Di"},
                                       {9, 9, "Ed"},   {6, 1, "Flo"},  {3, 1, "Gus"}};

// Higher level wins, and more kills break a level tie. An exact tie goes below the equal entries.
// "Beating nothing" offers (3, 1), which ties Gus at the bottom of a full table, lands eighth and
// is dropped. Entries are not re-sorted: Neg at -2 stays above Nil at 0, and level 1 goes above
// both.
const insertion insertions[] = {
    {"a tie goes below the equal entry",
     {{10, 5, "A"}, {8, 3, "B"}, {8, 3, "C"}, {6, 1, "D"}},
     8,
     3,
     {{10, 5, "A"}, {8, 3, "B"}, {8, 3, "C"}, {8, 3, "You"}, {6, 1, "D"}}},
    {"a higher level beats more kills",
     fullTable,
     13,
     0,
     {{20, 9, "Ann"}, {15, 4, "Bob"}, {13, 0, "You"}, {12, 30, "Cy"}, {12, 2, "Di"}, {9, 9, "Ed"}, {6, 1, "Flo"}}},
    {"more kills at the same level; the last entry drops out",
     fullTable,
     12,
     3,
     {{20, 9, "Ann"}, {15, 4, "Bob"}, {12, 30, "Cy"}, {12, 3, "You"}, {12, 2, "Di"}, {9, 9, "Ed"}, {6, 1, "Flo"}}},
    {"beating nothing changes nothing", fullTable, 3, 1, fullTable},
    {"entries of level 0 or less are beaten by any higher level",
     {{-2, 0, "Neg"}, {0, 4, "Nil"}},
     1,
     0,
     {{1, 0, "You"}, {-2, 0, "Neg"}, {0, 4, "Nil"}}},
    {"into an empty table", {}, 2, 1, {{2, 1, "You"}}},
};

TEST_F(HighScoresTest, ResultGoesInAboveTheFirstEntryItBeatsAndTheFileFollows)
{
    for (const insertion& c : insertions) {
        SCOPED_TRACE(c.what);
        writeFile(fileOf(c.before));
        const auto table = offer(c.level, c.kills);
        std::vector<record> expected = c.after;
        // The table always has seven rows; missing ones are {0, 0, ""}.
        expected.resize(HighScores::scoreCount, {0, 0, ""});
        EXPECT_EQ(entriesOf(*table), expected);
        EXPECT_EQ(readFile(), fileOf(c.after));
        for (int i = 0; i < HighScores::scoreCount; ++i) {
            // Only the inserted row is marked new.
            const bool added = expected[i].name == "You";
            EXPECT_EQ(table->newScore[i], added ? 1 : 0) << i;
            // Ranks are checked only for rows that hold a record.
            if (i < static_cast<int>(c.after.size())) {
                EXPECT_EQ(table->rank[i], coreType::getHighScoreRank(expected[i].level, expected[i].kills)) << i;
            }
        }
    }
}

TEST_F(HighScoresTest, NamesAreWrittenBackAsTheyWereRead)
{
    Bytes bytes = fileOf({{5, 1, "Bob"}, {4, 1, "A\rB"}, {3, 1, "\xE9t\xE9"}});
    writeFile(bytes);
    const auto table = offer(1, 0);
    EXPECT_EQ(table->name[0], "Bob");
    // The bytes above 0x7F in the third name come back unchanged.
    EXPECT_EQ(table->name[1], "AB") << "a CR inside a name is lost on reading";
    EXPECT_EQ(table->name[2], "\xE9t\xE9");
    EXPECT_EQ(readFile(), fileOf({{5, 1, "Bob"}, {4, 1, "AB"}, {3, 1, "\xE9t\xE9"}, {1, 0, "You"}}));
}

TEST_F(HighScoresTest, OnlySevenRecordsAreReadAndALongerFileKeepsItsTail)
{
    std::vector<record> nine;
    // Nine records with three-letter names, so each is as long as a "You" record.
    for (int i = 0; i < 9; ++i) nine.push_back({90 - i, 1, "Abc"});
    writeFile(fileOf(nine, false));
    const auto table = offer(95, 1);
    // Only the first seven, levels 90 to 84, are read. 95 goes on top and 84 falls off, leaving 85
    // last.
    EXPECT_EQ(table->level[6], 85);

    std::vector<record> seven = {{95, 1, "You"}};
    seven.insert(seven.end(), nine.begin(), nine.begin() + 6);
    Bytes expected = fileOf(seven);
    // The new seven overwrite the first seven old ones in place. The bytes of the eighth and ninth
    // records (levels 83 and 82) stay after them.
    const Bytes tail = fileOf({nine[7], nine[8]}, false);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(readFile(), expected) << "the new records are as long as the old ones";
}

TEST_F(HighScoresTest, ShortCutOrEmptyFilesGiveWhatTheyHoldAndAreMadeWhole)
{
    const Bytes first = fileOf({{6, 2, "Ann"}}, false);
    // Appends the given bytes to the one-record file, giving a second record cut at a chosen
    // point.
    auto cut = [&](const Bytes& tail) {
        Bytes bytes = first;
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    // A level or kills field cut short drops its record. A record ending right after its kills
    // keeps an empty name. A cut name keeps what it has, and a 0 byte ends the name.
    const struct {
        const char* what;
        Bytes file;
        std::vector<record> kept;
    } cases[] = {
        {"empty", {}, {}},
        {"one record", first, {{6, 2, "Ann"}}},
        {"cut inside a level", cut({5, 0}), {{6, 2, "Ann"}}},
        {"cut inside the kills", cut({5, 0, 0, 0, 9}), {{6, 2, "Ann"}}},
        {"ended right after the kills", cut({5, 0, 0, 0, 9, 0, 0, 0}), {{6, 2, "Ann"}, {5, 9, ""}}},
        {"cut inside a name", cut({5, 0, 0, 0, 9, 0, 0, 0, 'B', 'o'}), {{6, 2, "Ann"}, {5, 9, "Bo"}}},
        {"a name ended by a 0 byte", cut({5, 0, 0, 0, 9, 0, 0, 0, 'C', 0}), {{6, 2, "Ann"}, {5, 9, "C"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.file);
        const auto table = HighScores::Create();
        std::vector<record> expected = c.kept;
        expected.resize(HighScores::scoreCount, {0, 0, ""});
        EXPECT_EQ(entriesOf(*table), expected);
        EXPECT_EQ(readFile(), c.file) << "reading alone does not write";

        core->level = 1;
        core->p->kills = 0;
        table->addScore(*core->p);
        std::vector<record> saved = c.kept;
        saved.push_back({1, 0, "You"});
        // Saving writes the full seven-record form, whatever the file held before.
        EXPECT_EQ(readFile(), fileOf(saved));
        std::filesystem::remove(folder.path(fileName()));
    }
}

TEST_F(HighScoresTest, MissingFileGivesAnEmptyTableAndIsCreatedOnlyBySaving)
{
    const auto table = HighScores::Create();
    EXPECT_EQ(entriesOf(*table), std::vector<record>(HighScores::scoreCount, record{0, 0, ""}));
    // A new table starts at full alpha with the pulse falling.
    EXPECT_EQ(table->alpha, 1.0f);
    EXPECT_EQ(table->alphaCycle, -0.001f);
    EXPECT_FALSE(fileExists(fileName()));
    core->level = 2;
    core->p->kills = 0;
    table->addScore(*core->p);
    EXPECT_EQ(readFile(), fileOf({{2, 0, "You"}}));
}

TEST_F(HighScoresTest, PathThatCannotBeOpenedIsLeftAloneAndTheTableStillShows)
{
    // A directory where the file should be cannot be opened as a file. It must survive, and the
    // save failure must be logged.
    std::filesystem::create_directory(folder.path(fileName()));
    const auto table = offer(3, 2);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path(fileName())));
    EXPECT_EQ(table->level[0], 3);
    const auto& log = testbackend::DebugLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Cannot save the high scores to highscores1p.txt"), log.end());

    testbackend::RecordDrawCalls(true);
    table->draw(0, 0);
    testbackend::RecordDrawCalls(false);
    EXPECT_FALSE(testbackend::DrawCalls().empty());
}

// Root may read any file, so a file that only its owner may write is tried
// as that owner: the folder and the file are handed to an ordinary user, who
// plays while this lives.
class ordinaryUser {
public:
    ordinaryUser(const std::string& folder, const std::string& file)
    {
        if (geteuid() != 0) return;
        if (chown(folder.c_str(), nobody, nobody) != 0 || chown(file.c_str(), nobody, nobody) != 0) return;
        switched = seteuid(nobody) == 0;
    }
    ~ordinaryUser()
    {
        // Failing to get root back would leave the rest of the process running as the other user,
        // so the process aborts instead.
        if (switched && seteuid(0) != 0) std::abort();
    }

private:
    static constexpr uid_t nobody = 65534;
    bool switched = false;
};

TEST_F(HighScoresTest, FileThatCanOnlyBeWrittenIsNeitherReadNorReplaced)
{
    const Bytes old = fileOf({{9, 4, "Old"}});
    writeFile(old);
    // Owner write only, so the reader cannot read the file but could still replace it.
    ASSERT_EQ(chmod(folder.path(fileName()).c_str(), S_IWUSR), 0);
    {
        const ordinaryUser user(folder.path(""), folder.path(fileName()));
        ASSERT_EQ(faccessat(AT_FDCWD, fileName(), R_OK, AT_EACCESS), -1) << "the file must not be readable";
        const auto table = offer(3, 2);
        EXPECT_EQ(table->level[0], 3) << "an unreadable file gives an empty table";
        EXPECT_EQ(table->level[1], 0);
    }
    // Read permission is restored so readFile can check that the old bytes are still there.
    ASSERT_EQ(chmod(folder.path(fileName()).c_str(), S_IRUSR | S_IWUSR), 0);
    EXPECT_EQ(readFile(), old) << "the file was replaced";
    const auto& log = testbackend::DebugLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Cannot save the high scores to highscores1p.txt"), log.end());
}

TEST_F(HighScoresTest, FifoInPlaceOfTheFileNeitherHangsTheGameNorIsTouched)
{
    // A FIFO in place of the file would block an ordinary open until a reader or writer appears.
    // blocked() reports whether the game waited on it.
    const FifoGuard fifo(folder.path(fileName()));
    ASSERT_TRUE(fifo.made());
    core->level = 4;
    loseAndWaitForTable();
    EXPECT_FALSE(fifo.blocked()) << "the game waited for the FIFO's other end";
    EXPECT_TRUE(fifo.stillAFifo());
    EXPECT_EQ(core->scoreTable->level[0], 4);
    const auto& log = testbackend::DebugLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Cannot save the high scores to highscores1p.txt"), log.end());
}

TEST_F(HighScoresTest, FullDiskLeavesTheFileAsItWasOrNoFileAtAll)
{
    // The old file holds one record of 13 bytes, and the new save needs 73.
    const Bytes old = fileOf({{6, 2, "Ann"}}, false);  // one record: the new seven are longer
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "a shorter file" : "no file");
        if (existed) {
            writeFile(old);
        } else {
            std::filesystem::remove(folder.path(fileName()));
        }
        // Cleared so the log check sees only this run's message.
        testbackend::ClearDebugLog();
        {
            // The size limit is the old file's size, or 0 when there is none, so the longer save
            // fails. Either the old bytes remain or no file appears.
            const FileSizeLimit fullDisk(existed ? old.size() : 0);
            ASSERT_TRUE(fullDisk.set());
            const auto table = offer(9, 1);
            EXPECT_EQ(table->level[0], 9) << "the table in memory is still shown";
        }
        if (existed) {
            EXPECT_EQ(readFile(), old) << "a failed save cut the file";
        } else {
            EXPECT_FALSE(fileExists(fileName())) << "an empty file was left behind";
        }
        const auto& log = testbackend::DebugLog();
        EXPECT_NE(std::find(log.begin(), log.end(), "Cannot save the high scores to highscores1p.txt"), log.end());
    }
}

TEST_F(HighScoresTest, RowsKeepTheirPlacesAndOnlyNewOnesPulse)
{
    writeFile(fileOf({{9, 4, "Old"}, {0, 5, "Nil"}, {-1, 1, "Neg"}, {3, 0, "Pac"}}));
    // 8 beats Nil at level 0, so the table becomes Old, You, Nil, Neg, Pac. Pac is at index 4.
    const auto table = offer(8, 1);  // goes in at index 1
    table->alpha = 0.25f;

    testbackend::RecordDrawCalls(true);
    table->draw(0, 0);
    DrawString("after", 0, 0);
    testbackend::RecordDrawCalls(false);
    std::vector<std::string> drawn;
    for (const auto& call : testbackend::DrawCalls()) {
        drawn.push_back(call.text + " @" + std::to_string(int(call.x)) + "," + std::to_string(int(call.y)) + " " +
                        std::to_string(call.alpha).substr(0, 4));
    }
    // Row i sits at y = 60 + 30 * i, with its rank 12 below; Pac at index 4 is at 180. Only the
    // new row uses the pulsing alpha and gets the > < marks. "after" at 1.00 shows the table
    // restores full alpha when it finishes.
    EXPECT_EQ(drawn, (std::vector<std::string>{
                         "High Scores @20,30 1.00",
                         "Level: 9 @30,60 1.00",
                         "Kills: 4 @110,60 1.00",
                         "Rank: Ensign @30,72 1.00",
                         "> @10,90 0.25",
                         "< @220,90 0.25",
                         "Level: 8 @30,90 0.25",
                         "Kills: 1 @110,90 0.25",
                         "Rank: Private @30,102 0.25",
                         // rows 2 and 3 (levels 0 and -1) stay blank
                         "Level: 3 @30,180 1.00",
                         "Kills: 0 @110,180 1.00",
                         "Rank: Pacifist @30,192 1.00",
                         "after @0,0 1.00",
                     }));
    // Rows that are not drawn still get a rank.
    EXPECT_EQ(table->rank[2], "Not Fit For Service");

    table->bLive = 0;
    testbackend::ClearDrawCalls();
    testbackend::RecordDrawCalls(true);
    table->draw(0, 0);
    testbackend::RecordDrawCalls(false);
    EXPECT_TRUE(testbackend::DrawCalls().empty());
}

TEST_F(HighScoresTest, MarksPulseOnceEveryTwoSeconds)
{
    const auto table = HighScores::Create();
    int ms = 0;
    float lowest = 1.0f;
    while (ms < 1500) {
        // The alpha changes by 0.001 per ms: it falls from 1 to 0 in 1000 ms and then rises. After
        // 94 steps (1504 ms) it is about 0.5 and rising.
        table->move(16);
        ms += 16;
        lowest = std::min(lowest, table->alpha);
    }
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(table->alphaCycle, 0.001f);
    EXPECT_NEAR(table->alpha, 0.5f, 0.02f);

    // 600 more ms would take it past 1. It is held at 1 and the direction turns down again.
    table->move(600);
    EXPECT_EQ(table->alpha, 1.0f) << "clamped at the top";
    EXPECT_EQ(table->alphaCycle, -0.001f);
}

class TwoPlayerHighScoresTest : public HighScoresTest {
protected:
    // "-2p" starts a two-player game, which the table files as highscores2p.txt.
    std::vector<std::string> args() const override { return {"-2p"}; }
};

TEST_F(TwoPlayerHighScoresTest, EachFighterIsEnteredInTurnIntoTheTwoPlayerFile)
{
    const struct {
        int kills1, kills2;
        std::vector<record> rows;
        std::vector<std::string> ranks;
    } cases[] = {
        {5, 0, {{9, 5, "You"}, {9, 0, "You"}}, {"Ensign", "Pacifist"}},
        {5, 5, {{9, 5, "You"}, {9, 5, "You"}}, {"Ensign", "Ensign"}},
        {5, 7, {{9, 7, "You"}, {9, 5, "You"}}, {"Ensign", "Ensign"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kills1 << " and " << c.kills2);
        // A relative path works because the working directory is the scratch folder.
        std::filesystem::remove("highscores2p.txt");
        core->level = 9;
        core->p->kills = c.kills1;
        core->p2->kills = c.kills2;
        const auto table = HighScores::Create();
        EXPECT_EQ(table->dataFileString, "highscores2p.txt");
        table->addScore(*core->p);
        table->addScore(*core->p2);
        EXPECT_EQ(folder.read("highscores2p.txt"), fileOf(c.rows));
        EXPECT_EQ(table->rank[0], c.ranks[0]);
        EXPECT_EQ(table->rank[1], c.ranks[1]);
    }
    EXPECT_FALSE(fileExists("highscores1p.txt"));

    // Lost by the frame loop: both fighters are entered, player two above
    // with more kills at the same level.
    std::filesystem::remove("highscores2p.txt");
    core->level = 9;
    core->p->kills = 5;
    core->p2->kills = 7;
    core->p->y = 600.0;
    core->p2->y = 600.0;
    runFrames(1, 16);
    ASSERT_EQ(core->bLost, 1);
    while (!core->scoreTable) runFrames(1, 16);
    EXPECT_EQ(folder.read("highscores2p.txt"), fileOf({{9, 7, "You"}, {9, 5, "You"}}));

    testbackend::RecordDrawCalls(true);
    HighScores::Create()->draw(0, 0);
    testbackend::RecordDrawCalls(false);
    ASSERT_FALSE(testbackend::DrawCalls().empty());
    // The two-player table's title is the first text drawn.
    EXPECT_EQ(testbackend::DrawCalls().front().text, "2 Player High Scores");
}

}  // namespace

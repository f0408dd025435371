/*
 * Tests of the test backend and of platform helpers. testbackend captures debug log lines and
 * notifications separately and drives a manual millisecond clock, and Enable empties both captures
 * and resets the clock. resolvePath turns backslashes into slashes. StartPlatform records the
 * arguments and changes the current folder. TList lets an enumeration pass remove elements as it
 * goes.
 */
#include "internal.h"
#include "platform.h"
#include "testing.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class SystemTest : public testing::Test {
protected:
    // Enable before every test gives each one empty captures and a clock at 0, as the checks after
    // the later Enable calls show.
    void SetUp() override { testbackend::Enable(); }
};

TEST_F(SystemTest, DebugLogAndNotificationsAreCaptured)
{
    WriteDebugLog("OVERLOAD: shots");
    WriteDebugLog("Played null sound!");
    TSystemDriver::Notify("Unknown upgrade");
    EXPECT_EQ(testbackend::DebugLog(), (std::vector<std::string>{"OVERLOAD: shots", "Played null sound!"}));
    EXPECT_EQ(testbackend::Notifications(), std::vector<std::string>{"Unknown upgrade"});

    testbackend::ClearDebugLog();
    EXPECT_TRUE(testbackend::DebugLog().empty());

    WriteDebugLog("again");
    testbackend::Enable();
    // Enable also discards lines logged before it.
    EXPECT_TRUE(testbackend::DebugLog().empty());
    EXPECT_TRUE(testbackend::Notifications().empty());
}

TEST_F(SystemTest, ManualClockWrapsLikeA32BitClock)
{
    EXPECT_EQ(MillisecondClock(), 0);
    testbackend::AdvanceClock(16);
    testbackend::AdvanceClock(17);
    EXPECT_EQ(MillisecondClock(), 33);
    // Reading the clock does not advance it.
    EXPECT_EQ(MillisecondClock(), 33);
    testbackend::SetClock(INT_MAX);
    testbackend::AdvanceClock(1);
    // INT_MAX plus 1 ms reads as INT_MIN, the wrap of a 32-bit counter.
    EXPECT_EQ(MillisecondClock(), INT_MIN);
    testbackend::Enable();
    EXPECT_EQ(MillisecondClock(), 0);
}

TEST_F(SystemTest, BackslashesBecomeFolderSeparators)
{
    using platform_internal::resolvePath;
    EXPECT_EQ(resolvePath("resources\\snd\\Orlenkamp\\new_radio9.wav"), "resources/snd/Orlenkamp/new_radio9.wav");
    EXPECT_EQ(resolvePath("highscores1p.txt"), "highscores1p.txt");
    EXPECT_EQ(resolvePath("a/b\\c"), "a/b/c");
    EXPECT_EQ(resolvePath(""), "");
}

TEST_F(SystemTest, StartPlatformMovesToTheProgramsFolderAndKeepsArguments)
{
    char name[] = "zarnivox_tests";
    char twoPlayer[] = "-2p";
    char* argv[] = {name, twoPlayer, nullptr};
    StartPlatform(2, argv);

    const std::vector<std::string>& args = ProgramArguments();
    ASSERT_EQ(args.size(), 2u);
    // args[0] holds the absolute path of the running program, not the bare name passed in argv.
    const std::filesystem::path program = args[0];
    EXPECT_TRUE(program.is_absolute());
    EXPECT_TRUE(std::filesystem::exists(program));
    // The current folder becomes the one holding the program.
    EXPECT_EQ(std::filesystem::current_path(), program.parent_path());
    EXPECT_EQ(args[1], "-2p");
}

TEST(ListTest, PassMayRemoveTheCurrentElement)
{
    TList<int> list;
    for (int i = 1; i <= 6; ++i) list.AddLast(std::make_shared<int>(i));

    std::vector<int> visited;
    for (TListEnum<int> pass = list.ObjectEnumerator(); pass.HasNext();) {
        std::shared_ptr<int> item = pass.NextObject();
        visited.push_back(*item);
        // Removes 1, 2, 4 and 6, so the first, a middle and the last element, while the pass still
        // visits all six.
        if (*item % 2 == 0 || *item == 1) list.Remove(item);  // includes the first and the last element
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    std::vector<int> left;
    for (const std::shared_ptr<int>& item : list) left.push_back(*item);
    EXPECT_EQ(left, (std::vector<int>{3, 5}));

    // Removing each element as it is returned empties the list.
    for (TListEnum<int> pass = list.ObjectEnumerator(); pass.HasNext();) list.Remove(pass.NextObject());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.ObjectEnumerator().HasNext());
}

TEST(ListTest, RemoveTakesOnlyTheFirstLinkOfThatObject)
{
    TList<int> list;
    auto shared = std::make_shared<int>(1);
    list.AddLast(shared);
    list.AddLast(std::make_shared<int>(2));
    list.AddLast(shared);
    // Only the first of the two links to shared goes, leaving 2 and then shared.
    list.Remove(shared);
    list.Remove(std::make_shared<int>(2));  // an equal value is not the same object
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(**list.begin(), 2);
    EXPECT_EQ(*std::next(list.begin()), shared);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace

#include "platform.h"
#include "testing.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace {

class RandomTest : public testing::Test {
protected:
    void SetUp() override { testbackend::Enable(); }
};

TEST_F(RandomTest, IntsIncludeBothBoundsInEitherOrder)
{
    struct Case {
        int a, b;
    };
    const Case cases[] = {{1, 3}, {3, 1}, {-2, 2}, {5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        const int low = std::min(c.a, c.b);
        const int high = std::max(c.a, c.b);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = RandomInt(c.a, c.b);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            seen.insert(value);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), high - low + 1);
    }
}

TEST_F(RandomTest, IntsSpanTheWholeRangeWithoutOverflow)
{
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        const int value = RandomInt(INT_MAX, INT_MIN);
        negative |= value < 0;
        positive |= value > 0;
    }
    EXPECT_TRUE(negative && positive);
    EXPECT_EQ(RandomInt(INT_MAX, INT_MAX), INT_MAX);
}

TEST_F(RandomTest, RealsExcludeTheLargerBoundInEitherOrder)
{
    struct Case {
        double a, b;
    };
    const Case cases[] = {{0.0, 1.0}, {2.0, -2.0}, {-0.5, -0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        const double low = std::min(c.a, c.b);
        const double high = std::max(c.a, c.b);
        double smallest = high, largest = low;
        for (int i = 0; i < 5000; ++i) {
            const double value = RandomReal(c.a, c.b);
            ASSERT_GE(value, low);
            ASSERT_LT(value, high);
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
        EXPECT_LT(smallest, low + (high - low) * 0.01);
        EXPECT_GT(largest, high - (high - low) * 0.01);
    }
}

TEST_F(RandomTest, RealsNeverRoundUpToTheLargerBound)
{
    const double next = std::nextafter(1.0, 2.0);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(RandomReal(next, 1.0), 1.0);
    EXPECT_EQ(RandomReal(3.5, 3.5), 3.5);
}

TEST_F(RandomTest, ScriptsAnswerFirstThenTheGeneratorTakesOver)
{
    testbackend::ScriptRandomInts({7, -3});
    testbackend::ScriptRandomInts({9});
    testbackend::ScriptRandomReals({0.25});
    EXPECT_EQ(RandomInt(0, 1), 7);
    EXPECT_DOUBLE_EQ(RandomReal(5.0, 6.0), 0.25);  // ints and reals have scripts of their own
    EXPECT_EQ(RandomInt(0, 1), -3);
    EXPECT_EQ(RandomInt(0, 1), 9);
    for (int i = 0; i < 20; ++i) {
        const int value = RandomInt(10, 11);
        ASSERT_TRUE(value == 10 || value == 11);
        const double real = RandomReal(5.0, 6.0);
        ASSERT_TRUE(real >= 5.0 && real < 6.0);
    }

    testbackend::ScriptRandomInts({42});
    testbackend::ScriptRandomReals({42.0});
    testbackend::ClearRandomScripts();
    EXPECT_NE(RandomInt(0, 1), 42);
    EXPECT_NE(RandomReal(0.0, 1.0), 42.0);

    testbackend::ScriptRandomInts({42});
    testbackend::Enable();
    EXPECT_NE(RandomInt(0, 1), 42);
}

TEST_F(RandomTest, SameSeedGivesTheSameSequence)
{
    auto draw = [](int seed) {
        SeedRandom(seed);
        std::vector<double> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(RandomInt(0, 1000000));
            values.push_back(RandomReal(0.0, 1.0));
        }
        return values;
    };
    const std::vector<double> first = draw(1234);
    EXPECT_EQ(draw(1234), first);
    EXPECT_NE(draw(1235), first);
    EXPECT_EQ(draw(-1), draw(-1));
}

}  // namespace

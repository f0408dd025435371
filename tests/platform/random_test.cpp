/*
 * Tests RandomInt and RandomReal. Both take their bounds in either order; RandomInt includes both
 * ends and RandomReal excludes the larger. The test backend can script values that calls return
 * first, in order, with separate queues for ints and reals, before the seeded generator takes
 * over. A scripted value outside a call's bounds raises a non-fatal test failure naming the call.
 * Draws can be recorded with their bounds, value and origin, and SeedRandom makes generated
 * sequences repeatable.
 */
#include "platform.h"
#include "testing.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <tuple>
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
        // 2000 draws over at most 5 values should show every value, so a missing bound shows up as
        // a smaller set.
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
        // high - low here is 2^32 - 1, more than an int holds; 200 draws must still give both
        // signs.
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
        // Over 5000 draws the values must stay in [low, high) and come within 1% of each end, so
        // the whole range is used.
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
    // With bounds one representable step apart, 1.0 is the only value in [1.0, next), so every
    // draw must equal it exactly.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(RandomReal(next, 1.0), 1.0);
    EXPECT_EQ(RandomReal(3.5, 3.5), 3.5);
}

TEST_F(RandomTest, ScriptsAnswerFirstThenTheGeneratorTakesOver)
{
    // Int scripts queue end to end, giving 7, -3 and then 9, while the real script is consumed on
    // its own. Once the queues are empty, the generator answers within bounds.
    testbackend::ScriptRandomInts({7, -3});
    testbackend::ScriptRandomInts({9});
    testbackend::ScriptRandomReals({0.25});
    EXPECT_EQ(RandomInt(-10, 10), 7);
    EXPECT_DOUBLE_EQ(RandomReal(0.0, 1.0), 0.25);  // ints and reals have scripts of their own
    EXPECT_EQ(RandomInt(-10, 10), -3);
    EXPECT_EQ(RandomInt(10, -10), 9);
    for (int i = 0; i < 20; ++i) {
        const int value = RandomInt(10, 11);
        ASSERT_TRUE(value == 10 || value == 11);
        const double real = RandomReal(5.0, 6.0);
        ASSERT_TRUE(real >= 5.0 && real < 6.0);
    }

    testbackend::ScriptRandomInts({42});
    testbackend::ScriptRandomReals({42.0});
    // Drops both pending 42s. Neither range can produce 42, so an inequality shows the script is
    // gone.
    testbackend::ClearRandomScripts();
    EXPECT_NE(RandomInt(0, 1), 42);
    EXPECT_NE(RandomReal(0.0, 1.0), 42.0);

    testbackend::ScriptRandomInts({42});
    // Enable also drops a pending script.
    testbackend::Enable();
    EXPECT_NE(RandomInt(0, 1), 42);
}

TEST_F(RandomTest, AScriptedValueOutsideTheCallsBoundsFailsTheTest)
{
    // 0.7f widened, as the scatter bursts pass it.
    const double wide = static_cast<double>(0.7f);
    struct Case {
        bool isInt;
        double a, b, value;
        const char* message;
    };
    const Case outside[] = {
        {true, 0, 6, 7, "RandomInt(0, 6) was scripted 7, outside [0, 6]"},
        {true, 6, 0, -1, "RandomInt(6, 0) was scripted -1, outside [0, 6]"},
        {false, 0.0, 1.0, 1.0, "RandomReal(0, 1) was scripted 1, outside [0, 1)"},
        {false, -wide, wide, -0.7,
         "RandomReal(-0.69999998807907104, 0.69999998807907104) was scripted -0.69999999999999996"},
    };
    for (const Case& c : outside) {
        // The expected message puts the bounds in order, [low, high] for ints and [low, high) for
        // reals, and prints reals at full precision, which is why the widened float shows its
        // extra digits.
        EXPECT_NONFATAL_FAILURE(
            {
                if (c.isInt) {
                    testbackend::ScriptRandomInts({static_cast<int>(c.value)});
                    RandomInt(static_cast<int>(c.a), static_cast<int>(c.b));
                } else {
                    testbackend::ScriptRandomReals({c.value});
                    RandomReal(c.a, c.b);
                }
            },
            c.message);
    }

    // On the bounds, in either order: no failure, and the value comes back.
    testbackend::ScriptRandomInts({0, 6, 6, 0, 3});
    // Values on either bound, including wide - 1e-9 just under the widened float bound, are
    // accepted and returned unchanged.
    testbackend::ScriptRandomReals({0.0, 0.999, -wide, wide - 1e-9, 2.5});
    EXPECT_EQ(RandomInt(0, 6), 0);
    EXPECT_EQ(RandomInt(0, 6), 6);
    EXPECT_EQ(RandomInt(6, 0), 6);
    EXPECT_EQ(RandomInt(6, 0), 0);
    EXPECT_EQ(RandomInt(3, 3), 3);
    EXPECT_EQ(RandomReal(0.0, 1.0), 0.0);
    EXPECT_EQ(RandomReal(1.0, 0.0), 0.999);
    EXPECT_EQ(RandomReal(wide, -wide), -wide);
    EXPECT_EQ(RandomReal(-wide, wide), wide - 1e-9);
    EXPECT_EQ(RandomReal(2.5, 2.5), 2.5) << "an empty range still gives its bound";
}

TEST_F(RandomTest, DrawsAreRecordedWhileAsked)
{
    RandomInt(0, 1);
    EXPECT_TRUE(testbackend::RandomDraws().empty()) << "recording is off by default";

    // From here, each draw is logged with its kind, the bounds as passed, its value and whether a
    // script supplied it.
    testbackend::RecordRandomDraws(true);
    testbackend::ScriptRandomInts({5});
    testbackend::ScriptRandomReals({-0.25});
    RandomInt(7, 1);
    RandomReal(0.5, -0.5);
    // No script is left, so this draw is generated and recorded with scripted false and the value
    // returned.
    const int generated = RandomInt(-130, 130);
    using testbackend::RandomDraw;
    using Seen = std::tuple<RandomDraw::Kind, double, double, double, bool>;
    std::vector<Seen> seen;
    for (const RandomDraw& d : testbackend::RandomDraws()) {
        seen.emplace_back(d.kind, d.a, d.b, d.value, d.scripted);
    }
    EXPECT_EQ(seen, (std::vector<Seen>{{RandomDraw::Int, 7, 1, 5, true},
                                       {RandomDraw::Real, 0.5, -0.5, -0.25, true},
                                       {RandomDraw::Int, -130, 130, generated, false}}));

    testbackend::Enable();
    RandomInt(0, 1);
    EXPECT_TRUE(testbackend::RandomDraws().empty()) << "Enable clears the record and stops recording";
}

TEST_F(RandomTest, SameSeedGivesTheSameSequence)
{
    // Reseeds and then takes 40 values, ints and reals alternating, from the generator.
    auto draw = [](int seed) {
        SeedRandom(seed);
        std::vector<double> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(RandomInt(0, 1000000));
            values.push_back(RandomReal(0.0, 1.0));
        }
        return values;
    };
    // The same seed twice must give equal runs, a neighbouring seed a different one, and a
    // negative seed must be repeatable too.
    const std::vector<double> first = draw(1234);
    EXPECT_EQ(draw(1234), first);
    EXPECT_NE(draw(1235), first);
    EXPECT_EQ(draw(-1), draw(-1));
}

}  // namespace

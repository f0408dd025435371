/*
 * Tests how particles are made and moved. Create turns one ARGB pixel into a particle, or into
 * nothing when alpha is zero, with a colour and velocity chosen by its kind. move adds the
 * velocity, applies friction and lets nearby shots push the particle sideways through a
 * particleShots view gathered from a shot pool sorted by height. Random draws are scripted through
 * testbackend so the scatter velocities can be checked exactly. A script must be used up or
 * cleared before the next draw is meant to come from the seeded generator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "effects/particleType.h"
#include "shots/shotType.h"
#include "testing.h"

namespace {

// Expected values use these float constants widened to double, so EXPECT_EQ can compare exactly
// against the particle code's float arithmetic; for example, a 16 ms push is pushPerMs * 16.
constexpr double pushPerMs = 0.00089999998454004526;  // 0.0009 as a float
constexpr double friction = 0.98000001907348633;

class ParticleTest : public ::testing::Test {
protected:
    // Every test runs on the test backend, which the scripted random values, the debug log and the
    // draw-call records below rely on.
    void SetUp() override { testbackend::Enable(); }

    // A particle at rest that keeps its place, so only the pushes move xV.
    static particleType resting(double x, double y, int kind = particleType::FLASH)
    {
        // Four zero draws cover the four velocity draws a scatter kind takes, so any kind starts
        // at rest; clearing afterwards stops unused values leaking into the test.
        testbackend::ScriptRandomReals({0.0, 0.0, 0.0, 0.0});
        // An opaque pixel, so Create returns a particle; its place is overwritten just below.
        particleType p = *particleType::Create(0, 0, 0xFF808080u, kind, 0, 0);
        testbackend::ClearRandomScripts();
        p.x = x;
        p.y = y;
        return p;
    }

    // A shot given by its centre line and its top edge.
    static std::shared_ptr<shotType> shot(double centreX, double top, double speed, int live = 1, int width = 4)
    {
        auto s = std::make_shared<shotType>();
        s->width = width;
        s->height = 8;
        // The stored x is the left edge; width / 2 is integer division, so the default width of 4
        // puts the left edge at centre - 2.
        s->x = centreX - width / 2;
        s->y = top;
        s->speed = speed;
        s->bLive = live;
        return s;
    }

    // One move of the particle against a pool already sorted by height.
    static void moveAgainst(particleType& p, const std::vector<std::shared_ptr<shotType>>& pool, int frameTime)
    {
        // gather builds the view for this frame time from the pool, which must already be sorted
        // by height because the scan in move stops once it is past the particle.
        particleShots view;
        view.gather(pool.data(), static_cast<int>(pool.size()), frameTime);
        p.move(frameTime, 1, view);
    }
};

TEST_F(ParticleTest, AlphaDecidesWhetherAPixelBecomesAParticle)
{
    // Zero alpha yields no particle whatever the colour, while alpha 1 below is already enough.
    EXPECT_FALSE(particleType::Create(1, 2, 0x00FF0000u, particleType::FLASH, 0, 0));

    const auto faint = particleType::Create(1, 2, 0x01123456u, particleType::IMPLODE, 0.5f, 0.5f);
    ASSERT_TRUE(faint);
    EXPECT_EQ(faint->bLive, 1);
    // IMPLODE keeps the pixel's colour channels, and every particle is one pixel square at the
    // pixel's place.
    EXPECT_EQ((std::array<int, 3>{faint->r, faint->g, faint->b}), (std::array<int, 3>{0x12, 0x34, 0x56}));
    EXPECT_EQ(faint->x, 1.0);
    EXPECT_EQ(faint->y, 2.0);
    EXPECT_EQ(faint->width, 1);
    EXPECT_EQ(faint->height, 1);

    // Opaque black still becomes a particle: only alpha decides, not the colour.
    const auto black = particleType::Create(0, 0, 0xFF000000u, particleType::IMPLODE, 0.5f, 0.5f);
    ASSERT_TRUE(black);
    EXPECT_EQ(black->r + black->g + black->b, 0);
}

TEST_F(ParticleTest, GetRGBSplitsThePixel)
{
    int a = 0, r = 0, g = 0, b = 0;
    // The high byte is alpha, then red, green and blue.
    particleType::GetRGB(0x80FF0102u, a, r, g, b);
    EXPECT_EQ((std::array<int, 4>{a, r, g, b}), (std::array<int, 4>{0x80, 0xFF, 0x01, 0x02}));
}

// The scripted draws go in the order xV bounded, xV unit, yV bounded, yV unit.
TEST_F(ParticleTest, RandomKindsTakeTheirDrawsInOrder)
{
    // 0.2 as a float widened to double. SMALLSCATTER scales both components by it; the other two
    // kinds take bounded draw times unit draw as they are, e.g. xV = 0.4 * 0.25 = 0.1 and yV =
    // -0.3 * 0.75 = -0.225.
    const double speed = 0.20000000298023224;
    struct Case {
        int kind;
        double xV, yV;
    } cases[] = {
        {particleType::SCATTER, 0.4 * 0.25, -0.3 * 0.75},
        {particleType::SMALLSCATTER, 0.4 * speed * 0.25, -0.3 * speed * 0.75},
        {particleType::FASTSCATTER, 0.4 * 0.25, -0.3 * 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        testbackend::ScriptRandomReals({0.4, 0.25, -0.3, 0.75, 0.9});
        // Place and relative position play no part in a random kind's velocity.
        const auto p = particleType::Create(10, 20, 0xFF102030u, c.kind, 0.1f, 0.2f);
        ASSERT_TRUE(p);
        EXPECT_DOUBLE_EQ(p->xV, c.xV);
        EXPECT_DOUBLE_EQ(p->yV, c.yV);
        EXPECT_EQ(p->expType, c.kind);
        EXPECT_EQ((std::array<int, 3>{p->r, p->g, p->b}), (std::array<int, 3>{0x10, 0x20, 0x30}));
        // Exactly four draws: the fifth value is still waiting.
        EXPECT_EQ(RandomReal(0, 1), 0.9);
    }
}

TEST_F(ParticleTest, RandomKindsStayWithinTheirBounds)
{
    // A fixed seed makes the 2000 draws per kind repeatable.
    SeedRandom(7);
    struct Case {
        int kind;
        double bound;
    } cases[] = {{particleType::SCATTER, 0.7}, {particleType::SMALLSCATTER, 0.1}, {particleType::FASTSCATTER, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        double largest = 0.0;
        for (int i = 0; i < 2000; ++i) {
            const auto p = particleType::Create(0, 0, 0xFFFFFFFFu, c.kind, 0, 0);
            largest = std::max({largest, std::abs(p->xV), std::abs(p->yV)});
        }
        // The largest component must stay under the bound yet come within 80% of it, so the range
        // is neither exceeded nor much narrower.
        EXPECT_LT(largest, c.bound);
        EXPECT_GT(largest, 0.8 * c.bound);
    }
}

TEST_F(ParticleTest, FlashAndUnknownKindsStandStill)
{
    // FLASH turns the particle white and still, whatever its relative position.
    const auto flash = particleType::Create(0, 0, 0xFF102030u, particleType::FLASH, 0.1f, 0.9f);
    EXPECT_EQ((std::array<int, 3>{flash->r, flash->g, flash->b}), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(flash->xV, 0.0);
    EXPECT_EQ(flash->yV, 0.0);

    // An unrecognised kind still yields a particle, black and at rest, and writes exactly one
    // debug line.
    const auto odd = particleType::Create(0, 0, 0xFF102030u, 261, 0.1f, 0.9f);
    ASSERT_TRUE(odd);
    EXPECT_EQ((std::array<int, 3>{odd->r, odd->g, odd->b}), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(odd->xV, 0.0);
    EXPECT_EQ(odd->yV, 0.0);
    EXPECT_EQ(odd->expType, 5);  // the low 8 bits of the kind
    EXPECT_EQ(testbackend::DebugLog(), std::vector<std::string>{"Invalid particle type"});
}

// The expected values fit xV = 1 - 2 * relX for SPIN, with yV 0 at both relY tried, and 0.4 * (1 -
// 2 * rel) on each axis for IMPLODE; e.g. relY 7/8 gives 0.4 * -0.75 = -0.3. The 1e-12 tolerance
// absorbs the float rounding.
TEST_F(ParticleTest, SpinAndImplodeTakeTheirVelocityFromThePixelsPlace)
{
    // Columns of a picture 20 pixels wide, rows of one 8 pixels high.
    struct Case {
        int kind;
        float relX, relY;
        double xV, yV;
    } cases[] = {
        {particleType::SPIN, 0.0f, 0.0f, 1.0000000149011612, 0.0},
        {particleType::SPIN, 10 / 20.0f, 0.5f, 0.0, 0.0},
        {particleType::SPIN, 19 / 20.0f, 0.0f, -0.8999999895691868, 0.0},
        {particleType::IMPLODE, 0.0f, 7 / 8.0f, 0.40000000596046448, -0.30000000447034836},
        {particleType::IMPLODE, 0.75f, 0.5f, -0.20000000298023224, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relX);
        const auto p = particleType::Create(0, 0, 0xFF000001u, c.kind, c.relX, c.relY);
        EXPECT_NEAR(p->xV, c.xV, 1e-12);
        EXPECT_NEAR(p->yV, c.yV, 1e-12);
    }
}

TEST_F(ParticleTest, MotionIsPerFrameAndSlowsByFriction)
{
    // An empty view, so no shot pushes and only velocity and friction act.
    const particleShots none;
    // The step is per frame: frame times 0, 16 and 50 must give identical paths.
    for (int frameTime : {0, 16, 50}) {
        SCOPED_TRACE(frameTime);
        // These FASTSCATTER draws give xV = 1.0 * 0.5 = 0.5 and yV = -1.0 * 0.25 = -0.25.
        testbackend::ScriptRandomReals({1.0, 0.5, -1.0, 0.25});
        particleType p = *particleType::Create(100, 200, 0xFFFFFFFFu, particleType::FASTSCATTER, 0, 0);
        // The step uses the velocity before friction, so x gains the full 0.5 and xV is then 0.5 *
        // friction.
        p.move(frameTime, 1, none);
        EXPECT_EQ(p.x, 100.5);
        EXPECT_EQ(p.y, 199.75);
        EXPECT_EQ(p.xV, 0.5 * friction);
        for (int i = 1; i < 300; ++i) p.move(frameTime, 1, none);
        // A geometric series: about 50 times the starting speed in all.
        EXPECT_NEAR(p.x - 100.0, 0.5 * (1 - std::pow(friction, 300)) / (1 - friction), 1e-9);
        EXPECT_NEAR(p.y - 200.0, -0.25 * (1 - std::pow(friction, 300)) / (1 - friction), 1e-9);
    }
}

// One shot, one resting particle at (100, 200), 16 ms frames unless given;
// once more far right of the window, where no cell of the pass reaches.
TEST_F(ParticleTest, ShotPushesAtTheExactBoundaries)
{
    for (const double px : {100.0, 1100.0}) {
        SCOPED_TRACE(px);
        const double py = 200.0;
        // The reach is 1.8 shot widths computed in float: a shot centred exactly that far off does
        // not push, one a step nearer does.
        const double reach = static_cast<double>(1.8f) * 4;  // shot width 4
        const double amount = pushPerMs * 16;
        // Negative speed rises, positive falls; for a falling shot the case table expects its top
        // to lie at least a frame's flight, 16 * 0.25 = 4 px, above the particle.
        const double up = -0.30000001192092896, down = 0.25;
        struct Case {
            const char* what;
            double centreX, top, speed;
            int live, kind, frameTime;
            double xV;
        } cases[] = {
            {"right of the particle pushes left", px + 3, py - 20, up, 1, particleType::FLASH, 16, -amount},
            {"left of the particle pushes right", px - 3, py - 20, up, 1, particleType::FLASH, 16, amount},
            {"on the centre line pushes right", px, py - 20, up, 1, particleType::FLASH, 16, amount},
            {"fast scatter is pushed four times as hard", px - 3, py - 20, up, 1, particleType::FASTSCATTER, 16,
             4 * amount},
            {"at exactly 1.8 widths nothing", px + reach, py, up, 1, particleType::FLASH, 16, 0.0},
            {"a little nearer pushes", std::nextafter(px + reach, px), py, up, 1, particleType::FLASH, 16, -amount},
            {"top at the bottom edge pushes", px, py + 1, up, 1, particleType::FLASH, 16, amount},
            {"top below the bottom edge nothing", px, std::nextafter(py + 1, 500.0), up, 1, particleType::FLASH, 16,
             0.0},
            {"top exactly 50 above pushes", px, py - 50, up, 1, particleType::FLASH, 16, amount},
            {"top more than 50 above nothing", px, std::nextafter(py - 50, 0.0), up, 1, particleType::FLASH, 16, 0.0},
            {"dead shot nothing", px, py - 20, up, 0, particleType::FLASH, 16, 0.0},
            {"frame time 0 nothing", px, py - 20, up, 1, particleType::FLASH, 0, 0.0},
            {"falling shot a frame's flight above pushes", px, py - 16 * down, down, 1, particleType::FLASH, 16,
             amount},
            {"falling shot nearer than its flight nothing", px, std::nextafter(py - 16 * down, py), down, 1,
             particleType::FLASH, 16, 0.0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Each case starts from a fresh resting particle of its own kind, so pushes never
            // carry over between cases.
            particleType p = resting(px, py, c.kind);
            moveAgainst(p, {shot(c.centreX, c.top, c.speed, c.live)}, c.frameTime);
            EXPECT_EQ(p.xV, c.xV);
            EXPECT_EQ(p.x, px);  // the push shows only in the next frame's step
        }
    }
}

TEST_F(ParticleTest, PushesAddUpAndTheScanStopsBelowTheParticle)
{
    const double amount = pushPerMs * 16;
    // Sorted by height as the pool is before the particles move; the dead
    // shots stand first at -51.
    const std::vector<std::shared_ptr<shotType>> pool = {
        shot(100, -51, -0.3, 0), shot(100, 100, -0.3), shot(97, 160, -0.3),
        shot(103, 190, -0.3),    shot(98, 195, -0.3),  shot(100, 201.5, -0.3),
    };
    // The shots with tops 160, 190 and 195 lie within 50 above, centred left, right and left: +1 -
    // 1 + 1 gives one push to the right.
    particleType p = resting(100, 200);
    moveAgainst(p, pool, 16);
    EXPECT_DOUBLE_EQ(p.xV, amount);  // +1 -1 +1; the shot below it is not reached

    // Its bottom edge is 100.5, so the top at 100 lies inside the window, and the shots from 160
    // down lie below it.
    particleType higher = resting(100, 99.5);
    moveAgainst(higher, pool, 16);  // only the shot at 100 reaches it
    EXPECT_EQ(higher.xV, amount);
}

// The result is the first index in [first, last] whose top is at least y - 50, or last + 1 if none
// is; y 110 gives a threshold of 60 and index 3, y 350.5 a threshold of 300.5 and index 8.
TEST_F(ParticleTest, FirstNearbyShotIsTheFirstWithin50PixelsAbove)
{
    const std::vector<std::shared_ptr<shotType>> pool = {
        shot(0, -51, 0),   shot(0, -51, 0), shot(0, 10, 0),  shot(0, 60, 0),
        shot(0, 149.5, 0), shot(0, 150, 0), shot(0, 150, 0), shot(0, 300, 0),
    };
    particleShots view;
    view.gather(pool.data(), static_cast<int>(pool.size()), 16);
    // All eight shots are in the view, so 8 means that no shot qualifies.
    ASSERT_EQ(view.count, 8);
    struct Case {
        double y;
        int first;
    } cases[] = {{-100, 0}, {-1, 0}, {-0.5, 2}, {110, 3}, {199.5, 4}, {200, 5}, {350, 7}, {350.5, 8}, {1000, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        particleType p = resting(0, 0);
        p.y = c.y;
        EXPECT_EQ(p.findFirstNearbyShot(view.slot.data(), 0, view.count - 1), c.first);
        // Every prefix of the pool: the answer never lies past its end.
        for (int last = -1; last < view.count; ++last) {
            EXPECT_EQ(p.findFirstNearbyShot(view.slot.data(), 0, last), std::min(c.first, last + 1));
        }
    }
}

TEST_F(ParticleTest, SpeedTestsPushUpToThreeTimesWithoutMoving)
{
    // The speed tests push by 0.0005 per ms in float, not by pushPerMs.
    const double amount = static_cast<double>(0.0005f * 16.0f);
    // Upward shot of height 8 flying 4.8 pixels in 16 ms.
    struct Case {
        double top;
        double pushes;
    } cases[] = {{196, 3}, {197, 2}, {200.5, 2}, {201, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        const std::vector<std::shared_ptr<shotType>> pool = {shot(95, c.top, -0.3)};
        particleShots view;
        view.gather(pool.data(), 1, 16);
        particleType p = resting(100, 200);
        // A starting xV of 0.25 shows that pushes add to the velocity, while x stays put.
        p.xV = 0.25;
        p.moveSpeedTest1(16, 1, view);
        EXPECT_DOUBLE_EQ(p.xV, 0.25 + c.pushes * amount);
        EXPECT_EQ(p.x, 100.0);
    }

    // Variant 2 looks at every slot, also at a shot far above.
    const std::vector<std::shared_ptr<shotType>> pool = {shot(95, 0, -0.3), shot(95, 480, -0.3)};
    particleShots view;
    view.gather(pool.data(), 2, 16);
    particleType first = resting(100, 200), every = resting(100, 200);
    first.moveSpeedTest1(16, 1, view);
    every.moveSpeedTest2(16, 1, view);
    // Neither shot is near the particle, so variant 1 gives nothing, yet variant 2 still pushes
    // three times in all.
    EXPECT_EQ(first.xV, 0.0);
    EXPECT_DOUBLE_EQ(every.xV, 3 * amount);
}

TEST_F(ParticleTest, DrawPlotsItsColourAtTheOffsetPosition)
{
    testbackend::RecordDrawCalls(true);
    particleType p = *particleType::Create(10, 20, 0xFF405060u, particleType::IMPLODE, 0.5f, 0.5f);
    p.x = 10.25;
    // The offset is added to the place: 10.25 + 7 = 17.25 and 20 - 3 = 17.
    p.draw(7, -3);
    ASSERT_EQ(testbackend::DrawCalls().size(), 1u);
    const auto& call = testbackend::DrawCalls()[0];
    EXPECT_EQ(call.kind, testbackend::DrawCall::Plot);
    EXPECT_EQ(call.x, 17.25f);
    EXPECT_EQ(call.y, 17.0f);
    EXPECT_EQ((std::array<int, 3>{call.r, call.g, call.b}), (std::array<int, 3>{0x40, 0x50, 0x60}));
}

}  // namespace

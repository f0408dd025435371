/*
 * Builds one-pixel particles from a picture's pixels and lets shots push them sideways.
 * particleShots::gather copies the shot pool into a view each pass and, when that view is sorted
 * by height, drops dead shots and files the rest into grid cells that a particle can test on their
 * own. reactToWholePool instead scans from findFirstNearbyShot to the first shot lower than the
 * particle.
 */
#include "effects/particleType.h"

#include <algorithm>
#include <cmath>

#include "shots/shotType.h"

namespace {

// Applied per unit of frameTime: a frameTime of 16 gives each push 0.008.
constexpr float speedTestPushRate = 0.0005f;

// The bounded draw comes first, then the draw from 0 to 1; the two make
// small speeds likelier than large ones.
double randomVelocity(double bound, double scale)
{
    // SCATTER's bound of 0.7 keeps its speed under 0.7 in either direction.
    const double v = RandomReal(-bound, bound);
    const double unit = RandomReal(0.0, 1.0);
    return v * scale * unit;
}

// Leftmost column +1, centre column 0, rightmost column nearly -1.
double foldVelocity(float rel, double factor)
{
    // A rel of 0.25 gives +0.5 times speed times factor.
    return -(static_cast<double>(rel) * 2.0f - 1.0f) * particleType::speed * factor;
}

}  // namespace

void particleShots::gather(const std::shared_ptr<shotType>* shots, int shotCount, int frameTime)
{
    // A negative count gives an empty view; a count above maxShots is cut to maxShots.
    count = std::min(std::max(shotCount, 0), coreType::maxShots);
    for (int i = 0; i < count; ++i) {
        particleShot& view = slot[i];
        const shotType* s = shots[i].get();
        if (!s) {
            // A hole in the pool pushes nothing; -2.0 is where the sort puts one.
            view = particleShot{};
            view.y = -2.0;
            view.reachUp = view.y + coreType::maxShotHeight;
            continue;
        }
        view.y = s->y;
        view.reachUp = s->y + coreType::maxShotHeight;
        view.centreX = s->centreX();
        view.reach = static_cast<double>(1.8f) * s->width;
        // flight is how far the shot travels this pass, positive when its speed is negative.
        view.flight = -s->speed * frameTime;
        view.height = s->height;
        view.bLive = s->bLive;
    }

    cellsReady = false;
    // Any pair out of order, or a NaN height, leaves the view unfiled, with dead shots included
    // and cellsReady false.
    for (int i = 1; i < count; ++i) {
        if (!(slot[i].y >= slot[i - 1].y)) return;
    }
    // Sorted, a dead shot is one that pushes nothing.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (slot[i].bLive != 0) slot[kept++] = slot[i];
    }
    count = kept;
    if (count > 0) file();
}

void particleShots::file()
{
    // The cells of a shot: every place of a particle that the shot can push
    // with a pixel to spare. Each particle then tests its cell's shots by the
    // full rule, so filing a shot too widely costs time, never a push.
    struct span {
        int first, last;
    };
    auto cellsOf = [](double from, double to, int origin, int n) {
        const double first = std::floor((from - origin) / cellSize);
        const double last = std::floor((to - origin) / cellSize);
        // A span wholly off the grid gives first 0 and last -1, so the loops file nothing;
        // otherwise the span is clipped, so -1 to 3 on three columns becomes 0 to 2.
        if (!(last >= 0.0 && first < n)) return span{0, -1};
        return span{first < 0.0 ? 0 : static_cast<int>(first), last >= n ? n - 1 : static_cast<int>(last)};
    };
    std::array<span, coreType::maxShots> across{}, down{};
    std::array<uint16_t, cells> filedHere{};
    for (int i = 0; i < count; ++i) {
        const particleShot& s = slot[i];
        // A non-finite height or centre abandons the filing with cellsReady false.
        if (!std::isfinite(s.y) || !std::isfinite(s.centreX)) return;
        across[i] = cellsOf(s.centreX - s.reach - 1.0, s.centreX + s.reach + 1.0, gridLeft, columns);
        down[i] = cellsOf(s.y - 2.0, s.y + coreType::maxShotHeight + 1.0, gridTop, rows);
        for (int row = down[i].first; row <= down[i].last; ++row) {
            for (int column = across[i].first; column <= across[i].last; ++column) ++filedHere[row * columns + column];
        }
    }
    // Prefix sums: counts of 2, 0 and 3 give starts of 0, 2, 2 and 5; a total beyond filing's size
    // abandons the filing.
    cellStart[0] = 0;
    for (int cell = 0; cell < cells; ++cell) {
        const int length = filedHere[cell];
        if (cellStart[cell] + length > static_cast<int>(filing.size())) return;
        cellStart[cell + 1] = static_cast<uint16_t>(cellStart[cell] + length);
    }
    // In pool order, so each cell lists its shots in that order too.
    std::array<uint16_t, cells> next{};
    // Each cell's write position begins at its own start and moves on by one with each shot
    // placed.
    std::copy(cellStart.begin(), cellStart.end() - 1, next.begin());
    for (int i = 0; i < count; ++i) {
        for (int row = down[i].first; row <= down[i].last; ++row) {
            for (int column = across[i].first; column <= across[i].last; ++column) {
                filing[next[row * columns + column]++] = static_cast<uint8_t>(i);
            }
        }
    }
    cellsReady = true;
}

std::optional<particleType> particleType::Create(int x, int y, uint32_t argb, int kind, float relX, float relY)
{
    int a = 0, r = 0, g = 0, b = 0;
    GetRGB(argb, a, r, g, b);
    // A fully clear pixel makes no particle, and addParticle skips it; other alpha values are not
    // stored here.
    if (a == 0) return std::nullopt;

    particleType p;
    p.x = x;
    p.y = y;
    p.width = 1;
    p.height = 1;
    p.expType = static_cast<uint8_t>(kind);
    p.bLive = 1;
    p.r = static_cast<uint8_t>(r);
    p.g = static_cast<uint8_t>(g);
    p.b = static_cast<uint8_t>(b);
    switch (kind) {
    case SCATTER: {
        const double bound = static_cast<double>(0.7f);
        p.xV = randomVelocity(bound, 1.0);
        p.yV = randomVelocity(bound, 1.0);
        break;
    }
    case FLASH: p.r = p.g = p.b = 255; break;
    case SPIN: p.xV = foldVelocity(relX, 5.0); break;
    case IMPLODE:
        p.xV = foldVelocity(relX, 2.0);
        p.yV = foldVelocity(relY, 2.0);
        break;
    case SMALLSCATTER:
        p.xV = randomVelocity(0.5, speed);
        p.yV = randomVelocity(0.5, speed);
        break;
    case FASTSCATTER:
        p.xV = randomVelocity(1.5, 1.0);
        p.yV = randomVelocity(1.5, 1.0);
        break;
    default:
        WriteDebugLog("Invalid particle type");
        // An unknown kind is logged and drawn black, with no velocity set here.
        p.r = p.g = p.b = 0;
        break;
    }
    return p;
}

// 0x80FF0000 gives a 128, r 255, g 0 and b 0.
int particleType::GetRGB(uint32_t argb, int& a, int& r, int& g, int& b)
{
    a = static_cast<int>((argb >> 24) & 0xFFu);
    r = static_cast<int>((argb >> 16) & 0xFFu);
    g = static_cast<int>((argb >> 8) & 0xFFu);
    b = static_cast<int>(argb & 0xFFu);
    return 0;
}

// Assumes the view is sorted by height and returns the first index whose reach, y + maxShotHeight,
// is not above the particle, or last + 1 when there is none. With heights 10, 20 and 30, a
// maxShotHeight of 5 and a particle at 22, the halving ends on 1.
int particleType::findFirstNearbyShot(const particleShot* shots, int first, int last) const
{
    // A lower bound by halving, the comparison kept free of branches.
    int base = first;
    int n = last - first + 1;
    // An empty view returns first, so the callers' loops run zero times.
    if (n <= 0) return first;
    while (n > 1) {
        const int half = n / 2;
        base = shots[base + half - 1].y + coreType::maxShotHeight < y ? base + half : base;
        n -= half;
    }
    return base + (shots[base].y + coreType::maxShotHeight < y ? 1 : 0);
}

void particleType::reactToWholePool(double amount, const particleShots& shots)
{
    // Read once into locals, so xV is written only once, at the end.
    const double px = x, top = y, bottom = y + height, centre = centreX();
    double v = xV;
    for (int i = findFirstNearbyShot(shots.slot.data(), 0, shots.count - 1); i < shots.count; ++i) {
        const particleShot& s = shots.slot[i];
        // Sorted by height: every later shot lies lower still.
        if (s.y > bottom) break;
        if (pushes(s, centre, top)) v += away(s, px, amount);
    }
    xV = v;
}

void particleType::speedTestPush(const particleShot& s, double amount)
{
    xV += away(s, x, amount);
    const double gap = s.y - y;
    // A second push comes once this pass's flight covers the gap plus half the shot's height, and
    // a third once it covers the whole: a gap of 3, a height of 8 and a flight of 8 give two
    // pushes.
    if (s.flight >= gap + s.height / 2) {
        xV += away(s, x, amount);
        if (s.flight >= gap + s.height) xV += away(s, x, amount);
    }
}

int particleType::moveSpeedTest1(int frameTime, int push, const particleShots& shots)
{
    if (push != 1) return 0;
    const double amount = speedTestPushRate * static_cast<float>(frameTime);
    const double bottom = y + height;
    for (int i = findFirstNearbyShot(shots.slot.data(), 0, shots.count - 1); i < shots.count; ++i) {
        const particleShot& s = shots.slot[i];
        if (s.y > bottom) break;
        if (pushes(s, centreX(), y)) speedTestPush(s, amount);
    }
    return 0;
}

int particleType::moveSpeedTest2(int frameTime, int push, const particleShots& shots)
{
    if (push != 1) return 0;
    const double amount = speedTestPushRate * static_cast<float>(frameTime);
    for (int i = 0; i < shots.count; ++i) {
        if (pushes(shots.slot[i], centreX(), y)) speedTestPush(shots.slot[i], amount);
    }
    return 0;
}

// One pixel of an exploding picture. Particles live by value inside their
// group, so the type is kept small: no picture, no vtable.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/coreType.h"

class shotType;

// What a particle reads of one shot in play.
struct particleShot {
    double y = 0.0;
    double reachUp = 0.0;  // y + the tallest shot's height: no push to a particle lower
    double centreX = 0.0;
    double reach = 0.0;   // 1.8 x width: nearer than this, the shot pushes
    double flight = 0.0;  // -speed x frame time
    int height = 0;
    int bLive = 0;
};

// The shot pool in play as the particles see it during one pass; the shots
// do not change while the particles move, so it is gathered once.
class particleShots {
public:
    std::array<particleShot, coreType::maxShots> slot{};
    int count = 0;

    // A pool sorted by height (as the frame leaves it) keeps only its live
    // shots, and files them by window cell. An unsorted one is kept whole.
    void gather(const std::shared_ptr<shotType>* shots, int shotCount, int frameTime);

    // The slots, in pool order, of every shot that can push a particle whose
    // left edge and top lie at (x, y), none where no shot is near: false
    // where no cell covers the point.
    bool near(double x, double y, const uint8_t*& begin, const uint8_t*& end) const
    {
        const double gx = x - gridLeft;
        const double gy = y - gridTop;
        if (!cellsReady || !(gx >= 0.0 && gx < columns * cellSize && gy >= 0.0 && gy < rows * cellSize)) return false;
        const unsigned cell = static_cast<unsigned>(gy) / cellSize * columns + static_cast<unsigned>(gx) / cellSize;
        begin = filing.data() + cellStart[cell];
        end = filing.data() + cellStart[cell + 1];
        return true;
    }

private:
    static constexpr int cellSize = 16;
    static constexpr int gridLeft = -64, gridTop = -128;
    static constexpr int columns = 27, rows = 48;  // the window and a margin around it
    static constexpr int cells = columns * rows;

    void file();

    bool cellsReady = false;
    std::array<uint16_t, cells + 1> cellStart{};
    std::array<uint8_t, 8192> filing{};
};

class particleType {
public:
    static constexpr double speed = static_cast<double>(0.2f);
    static constexpr double friction = static_cast<double>(0.98f);
    static constexpr double pushRate = static_cast<double>(0.0009f);  // per millisecond

    static constexpr int SCATTER = 0;
    static constexpr int FLASH = 1;
    static constexpr int SPIN = 2;
    static constexpr int IMPLODE = 3;
    static constexpr int SMALLSCATTER = 4;
    static constexpr int FASTSCATTER = 5;

    double x = 0.0;
    double y = 0.0;
    double xV = 0.0;
    double yV = 0.0;
    uint8_t r = 0, g = 0, b = 0;
    uint8_t width = 0, height = 0;
    uint8_t bLive = 0;
    uint8_t expType = 0;

    // None for a pixel whose alpha is 0.
    static std::optional<particleType> Create(int x, int y, uint32_t argb, int kind, float relX, float relY);
    static int GetRGB(uint32_t argb, int& a, int& r, int& g, int& b);

    // What one shot adds to a particle's sideways speed: nothing, or the
    // push to the left or to the right. Nothing is -0.0, which leaves every
    // speed exactly as it was, the sign of a zero too.
    struct pushSteps {
        double step[3];
        double amount() const { return step[2]; }
    };
    static pushSteps stepsFor(int kind, int frameTime)
    {
        const double amount = pushRate * (kind == FASTSCATTER ? 4.0 : 1.0) * frameTime;
        return {{-0.0, -amount, amount}};
    }

    int move(int frameTime, int push, const particleShots& shots)
    {
        drift();
        if (push == 1) react(stepsFor(expType, frameTime), shots);
        return 0;
    }

    // The move in two parts, for a loop that works the steps out once.
    void drift()
    {
        x += xV;
        y += yV;
        xV *= friction;
        yV *= friction;
    }
    void react(const pushSteps& steps, const particleShots& shots)
    {
        const uint8_t* filed = nullptr;
        const uint8_t* filedEnd = nullptr;
        if (findFiled(shots, filed, filedEnd)) {
            reactToFiled(steps, shots, filed, filedEnd);
        } else {
            reactToWholePool(steps.amount(), shots);
        }
    }
    // The shots filed where the particle is, as particleShots::near gives
    // them: false where they cannot stand in for the whole pool. The filing
    // is made for one-pixel particles, whose centre is their left edge.
    bool findFiled(const particleShots& shots, const uint8_t*& filed, const uint8_t*& filedEnd) const
    {
        return height == 1 && width == 1 && shots.near(x, y, filed, filedEnd);
    }
    // Here, so the group's loop can take it in whole: it is the hot path.
    void reactToFiled(const pushSteps& steps, const particleShots& shots, const uint8_t* filed, const uint8_t* filedEnd)
    {
        // In a sorted pool the scan of the whole pool examines exactly the
        // shots whose top lies from 50 above the particle's top down to its
        // bottom edge. Only live shots are filed. Worked out without
        // branches: which filed shot pushes is anyone's guess.
        const double px = x, top = y, bottom = y + 1;
        double v = xV;
        for (; filed != filedEnd; ++filed) {
            const particleShot& s = shots.slot[*filed];
            const double d = px - s.centreX;
            const bool pushing =
                !(s.reachUp < top) & !(s.y > bottom) & !(std::abs(d) >= s.reach) & !(s.y - top > s.flight);
            v += steps.step[pushing * (2 - (d < 0.0))];
        }
        xV = v;
    }
    // The scan as the pool's sort allows it: from the first nearby shot to the first below.
    void reactToWholePool(double amount, const particleShots& shots);
    int findFirstNearbyShot(const particleShot* shots, int first, int last) const;
    int moveSpeedTest1(int frameTime, int push, const particleShots& shots);
    int moveSpeedTest2(int frameTime, int push, const particleShots& shots);

    int draw(int xOff, int yOff) const
    {
        SetDrawColor(r, g, b);
        PlotPixel(static_cast<float>(x + xOff), static_cast<float>(y + yOff));
        return 0;
    }

    double centreX() const { return x + width / 2; }

private:
    // The shot passes the tests that let it push a particle with this centre and top.
    static bool pushes(const particleShot& s, double centre, double top)
    {
        return s.bLive != 0 && !(std::abs(s.centreX - centre) >= s.reach) && !(s.y - top > s.flight);
    }
    // Away from the shot's centre line; a particle on it goes right.
    static double away(const particleShot& s, double px, double amount)
    {
        return px - s.centreX < 0.0 ? -amount : amount;
    }
    void speedTestPush(const particleShot& s, double amount);
};

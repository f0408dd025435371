// Quops, which walk in bands and fire beams, and the beams.
#pragma once

#include <memory>

#include "aliens/enemyType.h"

class playerType;

// Deriving from enable_shared_from_this lets shoot hand the beam a shared pointer to this quop,
// which the beam checks each frame.
class quopType : public enemyType, public std::enable_shared_from_this<quopType> {
public:
    int row = 0;
    // This is 1 while the quop stands still after firing, and move walks it only when it is 0.
    int bFire = 0;

    static std::shared_ptr<quopType> Create();
    int move(int frameTime) override;
    int shoot() override;
};

class BeamType : public drawable {
public:
    static constexpr int lifeSpan = 1400;
    static constexpr int growSpan = 700;
    // This is beam growth in pixels per frame-time unit, while damage is the push per unit.
    static constexpr double beamSpeed = static_cast<double>(0.67f);
    static constexpr int width2 = 15;
    static constexpr double damage = static_cast<double>(0.15f);

    int timer = 0;
    // This holds the quop alive. The beam ends once the parent is missing or dead.
    std::shared_ptr<quopType> parent;

    int draw(int xOff, int yOff) override;
    static std::shared_ptr<BeamType> Create();
    int fire(int atX, int atY, const std::shared_ptr<quopType>& firer);
    int move(int frameTime, playerType* p1, playerType* p2);
};

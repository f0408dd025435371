// What the three alien kinds share: their per-kind settings and the base.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/drawable.h"
#include "effects/explosionMap.h"

// Each alien kind has one loaded set of pictures, sounds and numbers, and every alien of that kind
// points at the same instance through set.
class enemySet {
public:
    explosionMap pixmap;
    std::string imagePath;
    TSoundPtr soundShoot;
    TSoundPtr soundDie;
    TImagePtr setImage;
    std::array<TImagePtr, 3> specImage;
    // This is the time between shots in frame-time units, and also the upper bound of each alien's
    // random first countdown.
    int defaultROF = 0;
    double speed = 0.0;

    static std::shared_ptr<enemySet> getQuopSet();
    static std::shared_ptr<enemySet> getMonkSet();
    static std::shared_ptr<enemySet> getStarSet();
    void CreateExplosionMap(const std::string& path);
};

class enemyType : public creatureType {
public:
    std::shared_ptr<enemySet> set;

    int move(int frameTime) override;
    static void baseCreate(enemyType& alien);
    // The base shoot and move do nothing; each kind overrides the ones it uses.
    virtual int shoot();
    int moveGun(int frameTime);
    int doCollisions();
    int die(int kind);
    virtual int explode(int atX, int atY, const explosionMap& map, int kind);
};

// What the three alien kinds share: their per-kind settings and the base.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/drawable.h"

// Explosion map: pixels 0xAARRGGBB indexed [x, y].
struct explosionMap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // column-major: [x * height + y]

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(x) * height + y]; }
};

// The picture's pixels; an unreadable file gives an empty map, which bursts into nothing.
explosionMap readExplosionMap(const std::string& path);

class enemySet {
public:
    explosionMap pixmap;
    std::string imagePath;
    TSoundPtr soundShoot;
    TSoundPtr soundDie;
    TImagePtr setImage;
    std::array<TImagePtr, 3> specImage;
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
    virtual int shoot();
    int moveGun(int frameTime);
    int doCollisions();
    int die(int kind);
    virtual int explode(int atX, int atY, const explosionMap& map, int kind);
};

// Projectiles: the six kinds' shared settings and the shots themselves.
#pragma once

#include <memory>
#include <string>

#include "base/drawable.h"

// One shared instance per kind, made by its getter and held for the run; every shot of that kind
// points at it.
class shotSet {
public:
    std::string imagePath;
    // Loaded once per kind and handed to each shot as its image.
    TImagePtr setImage;
    double speed = 0.0;
    int hurtsEnemy = 0;
    int hurtsPlayer = 0;
    // Copied into each shot, which then spends its own count.
    int pierce = 0;
    int owner = 0;
    int expType = 0;

    static std::shared_ptr<shotSet> getPShotSet();
    static std::shared_ptr<shotSet> getP2ShotSet();
    static std::shared_ptr<shotSet> getPMegaShotSet();
    static std::shared_ptr<shotSet> getMonkShotSet();
    static std::shared_ptr<shotSet> getSpecialShotSet();
    static std::shared_ptr<shotSet> getSpecialBigShotSet();
};

class shotType : public drawable {
public:
    // Vertical change per frame-time unit: negative rises and positive falls; makeShot scales the
    // set's speed by the multiplier.
    double speed = 0.0;
    // None of the creators here set it, so their shots travel straight up or down.
    double xSpeed = 0.0;
    int hurtsEnemy = 1;
    int hurtsPlayer = 0;
    int pierce = 0;
    std::shared_ptr<shotSet> set;
    int owner = 0;
    int expType = 0;

    // Reads set, so set must be assigned first, and it overwrites the shot's defaults with the
    // set's values.
    static void baseCreate(shotType& shot);
    static std::shared_ptr<shotType> createHeart(double x, double y, double multi);
    static std::shared_ptr<shotType> createHeartBig(double x, double y, double multi);
    int move(int frameTime);
    int die();
    static std::shared_ptr<shotType> Create(double x, double y, double multi);
};

class pShotType : public shotType {
public:
    static std::shared_ptr<shotType> createNorm(double x, double y, double multi, int playerId);
    static std::shared_ptr<shotType> createMega(double x, double y, double multi, int playerId);
};

class monkShotType : public shotType {
public:
    static std::shared_ptr<shotType> Create(double x, double y, double multi);
};

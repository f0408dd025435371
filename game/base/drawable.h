// Base of every visible object, and of the fighters and aliens.
#pragma once

#include "platform.h"

class drawable {
public:
    virtual ~drawable() = default;

    double x = 0.0;
    double y = 0.0;
    int width = 0;
    int height = 0;
    int r = 0, g = 0, b = 0;
    int bLive = 0;
    TImagePtr image;

    virtual int draw(int xOff, int yOff);
    int isOnScreen() const;
    int isFullyOnScreen() const;
    double centreX() const { return x + width / 2; }
    double centreY() const { return y + height / 2; }
    double offCentreX(double v) const { return v - width / 2; }
    // Adds half the height on purpose; only the power-up drop uses it.
    double offCentreY(double v) const { return v + height / 2; }
    int testCollision(const drawable& other) const;
};

class creatureType : public drawable {
public:
    double speed = static_cast<double>(0.1f);
    int direction = 0;
    int lastFired = 0;
    int ROF = 0;

    virtual int move(int frameTime);
};

// One explosion: the pixels of a picture flying apart and fading together.
#pragma once

#include <cstdint>
#include <memory>

#include "drawable.h"

class coreType;

class particleGroupType : public drawable {
public:
    static constexpr int maxParticles = 2500;

    double normalAlphaDrain = 0.0;
    double alpha = 0.0;
    int ptFirstEmpty = 0;
    coreType* core = nullptr;  // the core owns the pool; no owning back link

    static std::shared_ptr<particleGroupType> Create(int kind);
    int addParticle(double x, double y, uint32_t argb, int kind, float relX, float relY);
    int move(int frameTime, float fadeRate);
    int moveSpeedTest(int frameTime, float fadeRate, int variant);
    int draw(int xOff, int yOff) override;
};

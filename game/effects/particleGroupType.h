// One explosion: the pixels of a picture flying apart and fading together.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/drawable.h"
#include "effects/particleType.h"

class coreType;

class particleGroupType : public drawable {
public:
    static constexpr int maxParticles = 2500;

    particleGroupType();

    double normalAlphaDrain = 0.0;
    double alpha = 0.0;
    // Held by value and in the order added; room for maxParticles is made
    // once, so adding never reallocates.
    std::vector<particleType> ptArray;
    int ptFirstEmpty = 0;
    coreType* core = nullptr;  // the core owns the pool; no owning back link

    static std::shared_ptr<particleGroupType> Create(int kind);
    // A pixel beyond the maxParticles-th is left out: the explosion shows
    // the first 2500 pixels of its picture and draws nothing for the rest.
    int addParticle(double atX, double atY, uint32_t argb, int kind, float relX, float relY);
    int move(int frameTime, float fadeRate);
    // The same with the shot pool already gathered for this pass.
    int move(int frameTime, float fadeRate, const particleShots& shots);
    // A move followed by a draw, in one walk over the particles.
    int moveAndDraw(int frameTime, float fadeRate, const particleShots& shots, int xOff, int yOff);
    int moveSpeedTest(int frameTime, float fadeRate, int variant);
    int draw(int xOff, int yOff) override;

private:
    void fade(int frameTime, float fadeRate) { alpha -= fadeRate * normalAlphaDrain * frameTime; }
    void gatherShots(particleShots& shots, int frameTime) const;
    // False, with every particle marked dead, once the group has faded out.
    bool fadeAndLive(int frameTime, float fadeRate);
    template <bool plot>
    void stepParticles(int frameTime, const particleShots& shots, int xOff, int yOff);
};

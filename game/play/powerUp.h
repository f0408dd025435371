// Falling power-ups, in a doubly linked chain headed by the core.
#pragma once

#include <array>
#include <memory>

#include "base/drawable.h"

class playerType;

class powerUp : public drawable {
public:
    static constexpr int DOUBLEFIRE = 0, RAPIDFIRE = 1, SPIKEWINGS = 2, HEIGHTBOOST = 3, MEGASHOT = 4, CANNON = 5,
                         FASTMOVE = 6, BUBBLE = 7;
    static constexpr int powerTypes = 8;

    float xV = 0.0f;
    float yV = 0.0f;
    std::shared_ptr<powerUp> nextP;
    powerUp* prevP = nullptr;  // back link: the previous power-up owns this one through its nextP
    int powerType = 0;

    static std::shared_ptr<powerUp> Create(int type);
    int add(const std::shared_ptr<powerUp>& newcomer);
    int move(int frameTime);
    int testPickedUp(playerType& fighter);
    int draw(int xOff, int yOff) override;

    // Program start, before the window.
    static void loadImages();
};

extern std::array<TImagePtr, powerUp::powerTypes> powerUpImages;

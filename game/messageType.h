// Fading texts and pictures over the game.
#pragma once

#include <memory>
#include <string>

#include "drawable.h"

class messageType : public drawable {
public:
    std::string text;
    float alpha = 0.0f;
    // The alpha lost per frame-time unit; Create sets 0.0002.
    float alphaDrain = 0.0f;
    // The text row that y was computed from; picture messages hold -99.
    int row = 0;

    static std::shared_ptr<messageType> Create(const std::string& text, int x, int row);
    static std::shared_ptr<messageType> createImg(const std::string& path, int x, int y);
    int move(int frameTime);
    int draw(int xOff, int yOff) override;
};

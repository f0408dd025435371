// Fading texts and pictures over the game, placed in text rows.
#pragma once

#include <memory>
#include <string>

#include "base/drawable.h"

class messageType : public drawable {
public:
    static constexpr int pictureRow = -99;  // a picture message holds no text row

    std::string text;
    float alpha = 0.0f;
    float alphaDrain = 0.0f;
    int row = 0;

    static int rowTop(int row) { return 16 * row + 242; }
    // Pictures sit 8 pixels lower than a text of the same row.
    static int pictureTop(int row) { return 16 * row + 250; }

    static std::shared_ptr<messageType> Create(const std::string& text, int x, int row);
    static std::shared_ptr<messageType> createImg(const std::string& path, int x, int y);
    int move(int frameTime);
    int draw(int xOff, int yOff) override;
};

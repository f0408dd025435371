// The high-score table shown after a lost game.
#pragma once

#include <memory>

#include "drawable.h"

class playerType;

class HighScores : public drawable {
public:
    static std::shared_ptr<HighScores> Create();
    int addScore(const playerType& player);
    int move(int frameTime);
    int draw(int xOff, int yOff) override;
};

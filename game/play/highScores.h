// The table of the seven best results, shown after a lost game and kept in a
// file per mode.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "base/drawable.h"

class playerType;

class HighScores : public drawable {
public:
    static constexpr int scoreCount = 7;

    // Entry 0 is the best; an entry with level 0 is empty.
    std::array<std::string, scoreCount> name;
    std::array<int, scoreCount> level{};
    std::array<int, scoreCount> kills{};
    std::array<std::string, scoreCount> rank;
    std::array<int, scoreCount> newScore{};
    float alpha = 1.0f;
    float alphaCycle = -0.001f;
    std::string dataFileString;

    static std::shared_ptr<HighScores> Create();
    int addScore(const playerType& player);
    int move(int frameTime);
    int draw(int xOff, int yOff) override;

private:
    void save() const;
};

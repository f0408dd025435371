// Monks drift down, swaying about the centre line, and carry two shots.
#pragma once

#include <memory>

#include "aliens/enemyType.h"

class monkType : public enemyType {
public:
    static constexpr float monkMaxXSpeed = 4.0f;

    float xV = 0.0f;
    float yV = 0.0f;
    float xA = 0.0f;  // the pull toward the centre line, renewed every frame
    float yA = 0.0f;  // applied only while on screen
    int bLeft = 0;
    int bRight = 0;
    double friction = static_cast<double>(0.99997f);
    int sleeptime = 0;  // milliseconds before the monk starts to move

    int move(int frameTime) override;
    int shoot() override;
    int explode(int atX, int atY, const explosionMap& map, int kind) override;
    static std::shared_ptr<monkType> Create();
    int shootLeft();
    int shootRight();
};

// Stars rest, then jump toward a point below them; they never fire.
#pragma once

#include <memory>

#include "aliens/enemyType.h"

class starType : public enemyType {
public:
    float xV = 0.0f;
    float yV = 0.0f;
    float friction = 0.995f;
    int stillTime = 0;  // frames at rest since the last jump
    int maxStillTime = 0;
    int maxJumpDist = 0;

    int move(int frameTime) override;
    int shoot() override;
    static std::shared_ptr<starType> Create();
};

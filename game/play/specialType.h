// A special stage: for twenty seconds hearts fall instead of a wave to destroy.
#pragma once

#include <memory>

class coreType;
class playerType;

class specialType {
public:
    int duration = 0;
    int time = 0;
    int spawnPeriod = 0;
    int spawned = 0;
    int spawnStart = 0;
    // The core owns the stage, so the stage must not own the core.
    coreType* core = nullptr;
    int stage = 0;
    float speedMulti = 0.0f;
    int makeSeekingBlocks = 0;
    int makeCentreBlocks = 0;
    int makeWallBlocks = 0;

    static std::shared_ptr<specialType> Create(int stage);
    int finished() const;
    int move(int frameTime);
    int spawnSeekingBlocks(const playerType& target);
    int spawnCentreBlocks();
    int spawnWallBlocks();
};

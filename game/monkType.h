// Monks drift to the centre line and fire two shots.
#pragma once

#include <memory>

#include "enemyType.h"

class monkType : public enemyType {
public:
    int sleeptime = 0;

    static std::shared_ptr<monkType> Create();
};

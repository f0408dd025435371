// Stars rest, then jump.
#pragma once

#include <memory>

#include "enemyType.h"

class starType : public enemyType {
public:
    int maxStillTime = 0;

    static std::shared_ptr<starType> Create();
};

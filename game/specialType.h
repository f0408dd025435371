// A special stage: hearts fall for a fixed time.
#pragma once

#include <memory>

class coreType;

class specialType {
public:
    int duration = 20000;
    int time = 0;
    int stage = 0;
    coreType* core = nullptr;

    static std::shared_ptr<specialType> Create(int stage);
    int move(int frameTime);
    int finished() const;
};

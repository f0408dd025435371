// Picking one kind of alien out of the enemy list, and placing one by hand.
#pragma once

#include <memory>
#include <vector>

#include "aliens/enemyType.h"
#include "core/coreType.h"

// The aliens of one kind, in list order.
template <class Kind>
std::vector<std::shared_ptr<Kind>> aliensOf(coreType& core)
{
    std::vector<std::shared_ptr<Kind>> all;
    for (const auto& alien : *core.alienList) {
        if (auto a = std::dynamic_pointer_cast<Kind>(alien)) all.push_back(a);
    }
    return all;
}

// A new alien of the kind at (x, y), appended to the enemy list, whose gun
// will not run out during a test.
template <class Kind>
std::shared_ptr<Kind> addAlien(coreType& core, double x, double y)
{
    auto a = Kind::Create();
    a->x = x;
    a->y = y;
    a->lastFired = 1000000;
    core.alienList->AddLast(a);
    return a;
}

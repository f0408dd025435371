// Placeholder until the quops land.
#include "quopType.h"

#include "coreType.h"

// A live quop that neither moves nor shoots.
std::shared_ptr<quopType> quopType::Create() { auto q = std::make_shared<quopType>(); q->bLive = 1; return q; }
int quopType::move(int) { return 0; }
int quopType::shoot() { return 0; }

int BeamType::draw(int, int) { return 0; }
std::shared_ptr<BeamType> BeamType::Create()
{
    auto b = std::make_shared<BeamType>();
    // Starts at (-1, -1) with width 2, and fire and move leave it there.
    b->x = -1.0;
    b->y = -1.0;
    b->width = 2;
    return b;
}
int BeamType::fire(int, int, const std::shared_ptr<quopType>&) { return 0; }
int BeamType::move(int, playerType*, playerType*) { return 0; }

// No beam is ever free, so every caller gets null.
std::shared_ptr<BeamType> coreType::getFreeBeam() { return nullptr; }

// The quops' beams: a fixed set, each reused once it has died out.
#include "aliens/quopType.h"
#include "core/coreType.h"

std::shared_ptr<BeamType> coreType::getFreeBeam()
{
    const int last = std::min(maxBeams, static_cast<int>(beam.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        if (beam[i] && beam[i]->bLive == 0) return beam[i];
    }
    return nullptr;
}

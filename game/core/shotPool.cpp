// The shot pool: a fixed array whose last slot lies outside play.
#include "base/heightSort.h"
#include "core/coreType.h"
#include "shots/shotType.h"

int coreType::addShot(const std::shared_ptr<shotType>& shot)
{
    shotArray[shotFirstEmpty] = shot;
    ++shotFirstEmpty;
    // Full: the newcomer stays in the last slot, unseen, until the next one replaces it.
    if (shotFirstEmpty == maxShots) {
        shotFirstEmpty = maxShots - 1;
        WriteDebugLog("OVERLOAD: shots");
    }
    return 0;
}

double coreType::shotGetY(drawable* shot)
{
    if (!shot) return -2.0;
    // Dead shots are sent above everything so the sort gathers them first.
    if (shot->bLive == 0) shot->y = -51.0;
    return shot->y;
}

int coreType::sortShotArray(int lo, int hi)
{
    heightSort(shotArray.data(), lo, hi, [](const std::shared_ptr<shotType>& slot) { return shotGetY(slot.get()); });
    return 0;
}

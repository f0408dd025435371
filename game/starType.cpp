// Stars are not built yet.
#include "starType.h"

std::shared_ptr<starType> starType::Create()
{
    auto s = std::make_shared<starType>();
    s->set = enemySet::getStarSet();
    enemyType::baseCreate(*s);
    return s;
}

// Monks are not built yet.
#include "monkType.h"

std::shared_ptr<monkType> monkType::Create()
{
    auto m = std::make_shared<monkType>();
    m->set = enemySet::getMonkSet();
    enemyType::baseCreate(*m);
    return m;
}

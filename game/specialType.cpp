// Special stages drop no hearts yet; they only run their time.
#include "specialType.h"

#include "coreType.h"

std::shared_ptr<specialType> specialType::Create(int stage)
{
    auto s = std::make_shared<specialType>();
    s->stage = stage;
    s->core = coreType::getInstance().get();
    return s;
}
int specialType::move(int frameTime)
{
    time += frameTime;
    return 0;
}
int specialType::finished() const { return time > duration ? 1 : 0; }

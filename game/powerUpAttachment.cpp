// Attachments are not built yet: they burst into nothing.
#include "powerUpAttachment.h"

std::array<std::shared_ptr<PowerUpAttachment>, 8> powerUpAttachments;

void PowerUpAttachment::initialize()
{
    for (auto& a : powerUpAttachments) a = std::make_shared<PowerUpAttachment>();
}
PowerUpAttachment* PowerUpAttachment::get(int powerType)
{
    if (powerType < 0 || powerType >= 8) return nullptr;
    return powerUpAttachments[powerType].get();
}
int PowerUpAttachment::explode(int, int) { return 0; }

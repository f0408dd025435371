/*
 * Builds one attachment per power type at start-up from the attachment-parts table and stores each
 * in the global array, where get looks it up by power type. initialize must run before get or
 * explode: until then every slot is empty and get returns null. Each attachment keeps its offset
 * from the fighter's top-left corner and a pixel map read from its picture. explode scatters that
 * map as small particles at the offset position.
 */
#include "fighter/powerUpAttachment.h"

#include "core/coreType.h"
#include "effects/particleGroupType.h"
#include "effects/particleType.h"
#include "fighter/attachmentParts.h"
#include "play/powerUp.h"

std::array<std::shared_ptr<PowerUpAttachment>, powerUp::powerTypes> powerUpAttachments;

int PowerUpAttachment::initialize()
{
    for (int kind = 0; kind < powerUp::powerTypes; ++kind) {
        const attachmentPart& part = attachmentParts[kind];
        createInstance(kind, part.picture, part.xOff, part.yOff);
    }
    return 0;
}

int PowerUpAttachment::createInstance(int index, const std::string& path, int xOff, int yOff)
{
    auto attachment = std::make_shared<PowerUpAttachment>();
    powerUpAttachments[index] = attachment;
    attachment->xOff = xOff;
    attachment->yOff = yOff;
    attachment->CreateExplosionMap(path);
    return 0;
}

PowerUpAttachment* PowerUpAttachment::get(int index)
{
    if (index < 0 || index >= powerUp::powerTypes) return nullptr;
    return powerUpAttachments[index].get();
}

int PowerUpAttachment::CreateExplosionMap(const std::string& path)
{
    // Read as an alien kind reads its own, so both bursts are made alike.
    pixmap = readExplosionMap(path);
    return 0;
}

int PowerUpAttachment::explode(int x, int y)
{
    // Unlike an alien, an attachment bursts however poor the frame rate.
    burstInto(*coreType::getInstance()->createParticleGroup(particleType::SMALLSCATTER), x + xOff, y + yOff, pixmap,
              particleType::SMALLSCATTER);
    return 0;
}

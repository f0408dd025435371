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
    const int w = pixmap.width;
    const int h = pixmap.height;
    const std::shared_ptr<particleGroupType> group =
        coreType::getInstance()->createParticleGroup(particleType::SMALLSCATTER);
    for (int i = 0; i < w; ++i) {
        const float relX = static_cast<float>(i) / static_cast<float>(w);
        for (int j = 0; j < h; ++j) {
            group->addParticle(x + xOff + i, y + yOff + j, pixmap.at(i, j), particleType::SMALLSCATTER, relX,
                               static_cast<float>(j) / static_cast<float>(h));
        }
    }
    return 0;
}

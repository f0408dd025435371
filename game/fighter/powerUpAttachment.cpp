#include "fighter/powerUpAttachment.h"

#include "core/coreType.h"
#include "effects/particleGroupType.h"
#include "effects/particleType.h"
#include "play/powerUp.h"

std::array<std::shared_ptr<PowerUpAttachment>, 8> powerUpAttachments;

int PowerUpAttachment::initialize()
{
    // The offsets are where the fighter draws each attachment's picture.
    createInstance(powerUp::DOUBLEFIRE, "resources\\gfx\\partdouble.png", 2, 11);
    createInstance(powerUp::RAPIDFIRE, "resources\\gfx\\partrapid.png", -3, 22);
    createInstance(powerUp::SPIKEWINGS, "resources\\gfx\\partspikes.png", -19, 16);
    createInstance(powerUp::HEIGHTBOOST, "resources\\gfx\\partheight.png", 0, 45);
    createInstance(powerUp::MEGASHOT, "resources\\gfx\\partmega.png", -1, 35);
    createInstance(powerUp::CANNON, "resources\\gfx\\partcannon.png", 4, 1);
    createInstance(powerUp::FASTMOVE, "resources\\gfx\\partfast.png", 4, 25);
    createInstance(powerUp::BUBBLE, "resources\\gfx\\partbubble.png", -26, -20);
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

// Falling power-ups are not built yet: nothing drops.
#include "powerUp.h"

#include "coreType.h"

std::array<TImagePtr, powerUp::powerTypes> powerUpImages;

void powerUp::loadImages()
{
    static const char* const paths[powerTypes] = {
        "resources\\gfx\\pwrdouble.png", "resources\\gfx\\pwrrapid.png", "resources\\gfx\\pwrfast.png",
        "resources\\gfx\\pwrspike.png",  "resources\\gfx\\pwrheight.png", "resources\\gfx\\pwrmega.png",
        "resources\\gfx\\pwrcannon.png", "resources\\gfx\\pwrbubble.png",
    };
    // Slot i gets the i-th path, and a picture that fails to load leaves its slot empty.
    for (int i = 0; i < powerTypes; ++i) powerUpImages[i] = TImage::Load(paths[i], -1);
}

std::shared_ptr<powerUp> powerUp::Create(int type)
{
    auto p = std::make_shared<powerUp>();
    // Sets only the type: the position, speed and picture keep their defaults.
    p->powerType = type;
    return p;
}
// No chain is kept: add holds no reference to the newcomer, and move, pickup and draw do nothing.
int powerUp::add(const std::shared_ptr<powerUp>&) { return 0; }
int powerUp::move(int) { return 0; }
int powerUp::testPickedUp(playerType&) { return 0; }
int powerUp::draw(int, int) { return 0; }

// Never spawns anything, whatever drawable is passed.
int coreType::trySpawnPowerUp(const drawable&) { return 0; }

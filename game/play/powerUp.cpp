// Falling power-ups. Every pass over the chain handles the rest of the chain
// before the power-up itself, so the head is moved and drawn last.
#include "play/powerUp.h"

#include "base/windowType.h"
#include "core/coreType.h"
#include "fighter/playerType.h"

std::array<TImagePtr, powerUp::powerTypes> powerUpImages;

void powerUp::loadImages()
{
    // Loaded in this order, each stored under its own power type.
    struct picture {
        int type;
        const char* path;
    };
    static const picture pictures[powerTypes] = {
        {DOUBLEFIRE, "resources\\gfx\\pwrdouble.png"},  {RAPIDFIRE, "resources\\gfx\\pwrrapid.png"},
        {FASTMOVE, "resources\\gfx\\pwrfast.png"},      {SPIKEWINGS, "resources\\gfx\\pwrspike.png"},
        {HEIGHTBOOST, "resources\\gfx\\pwrheight.png"}, {MEGASHOT, "resources\\gfx\\pwrmega.png"},
        {CANNON, "resources\\gfx\\pwrcannon.png"},      {BUBBLE, "resources\\gfx\\pwrbubble.png"},
    };
    for (const picture& p : pictures) powerUpImages[p.type] = TImage::Load(p.path, -1);
}

std::shared_ptr<powerUp> powerUp::Create(int type)
{
    auto p = std::make_shared<powerUp>();
    p->x = windowType::centreX;
    p->y = 250.0;
    if (type == -1) {
        // Repellers never fall: they come only from the cheat keys.
        do {
            type = RandomInt(0, powerTypes - 1);
        } while (type == SPIKEWINGS);
    }
    p->powerType = type;
    if (type >= 0 && type < powerTypes) p->image = powerUpImages[type];
    p->width = p->image ? p->image->width : 0;
    p->height = p->image ? p->image->height : 0;
    p->xV = 0.0f;
    p->yV = 0.07f;
    p->bLive = 1;
    return p;
}

int powerUp::add(const std::shared_ptr<powerUp>& newcomer)
{
    newcomer->prevP = this;
    if (nextP) {
        newcomer->nextP = nextP;
        nextP->prevP = newcomer.get();
    }
    nextP = newcomer;
    return 0;
}

int powerUp::move(int frameTime)
{
    // Held: unlinking the successor drops the chain's own reference to it.
    if (const std::shared_ptr<powerUp> next = nextP) next->move(frameTime);

    x += static_cast<double>(xV) * frameTime;
    y += static_cast<double>(yV) * frameTime;
    if (isOnScreen() == 0) bLive = 0;
    if (bLive != 0) return 0;

    // The caller holds this power-up, so it outlives dropping its own link.
    const std::shared_ptr<coreType> core = coreType::getInstance();
    if (prevP && nextP) {
        nextP->prevP = prevP;
        prevP->nextP = nextP;
        nextP.reset();
        prevP = nullptr;
    } else if (prevP) {
        prevP->nextP.reset();
        prevP = nullptr;
    } else if (nextP) {
        // Only the head has no back link; a stray one must not take the chain with it.
        if (core && core->powerUps.get() == this) core->powerUps = nextP;
        nextP->prevP = nullptr;
        nextP.reset();
    } else if (core && core->powerUps.get() == this) {
        core->powerUps.reset();
    }
    return 0;
}

int powerUp::testPickedUp(playerType& fighter)
{
    if (const std::shared_ptr<powerUp> next = nextP) next->testPickedUp(fighter);
    if (bLive != 0 && testCollision(fighter) != 0) {
        bLive = 0;
        fighter.upgrade(powerType);
    }
    return 0;
}

int powerUp::draw(int xOff, int yOff)
{
    if (const std::shared_ptr<powerUp> next = nextP) next->draw(xOff, yOff);
    return drawable::draw(xOff, yOff);
}

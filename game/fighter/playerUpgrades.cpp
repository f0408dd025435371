// What power-ups do to a fighter: the upgrades, losing them, and the ship
// drawn with the attachments it wears.
#include <string>

#include "base/snd.h"
#include "core/coreType.h"
#include "fighter/playerType.h"
#include "fighter/powerUpAttachment.h"
#include "play/powerUp.h"

namespace {

constexpr int maxShotCount = 3;
constexpr int fastestROF = 300;
constexpr int highestDesiredY = 360;
constexpr int upgradeMessageRow = 13;
constexpr float upgradeMessageFade = 2.0f;
const char* const notNeeded = "Upgrade not needed";

// The upgrade flags in power-type order.
constexpr int playerType::*upgradeFlags[powerUp::powerTypes] = {
    &playerType::bDouble, &playerType::bRapid,  &playerType::bSpike, &playerType::bHeight,
    &playerType::bMega,   &playerType::bCannon, &playerType::bSpeed, &playerType::bBubble,
};

// kind indexes attachmentParts, which gives the picture's offset from the fighter's corner.
struct wornPicture {
    int playerType::*flag;
    TImagePtr playerType::*image;
    int kind;
};

// Each picture sits where its attachment bursts from.
constexpr wornPicture underShip[] = {
    {&playerType::bDouble, &playerType::doubleImage, powerUp::DOUBLEFIRE},
    {&playerType::bRapid, &playerType::rapidImage, powerUp::RAPIDFIRE},
    {&playerType::bSpike, &playerType::spikeImage, powerUp::SPIKEWINGS},
    {&playerType::bHeight, &playerType::heightImage, powerUp::HEIGHTBOOST},
    {&playerType::bMega, &playerType::megaImage, powerUp::MEGASHOT},
    {&playerType::bCannon, &playerType::cannonImage, powerUp::CANNON},
};
// Drawn after the ship, so these cover it.
constexpr wornPicture overShip[] = {
    {&playerType::bSpeed, &playerType::fastImage, powerUp::FASTMOVE},
    {&playerType::bBubble, &playerType::bubbleImage, powerUp::BUBBLE},
};

// Draws only when the flag is exactly 1, at the fighter's position plus the view offset plus the
// part's offset.
void drawWorn(playerType& fighter, const wornPicture& worn, int xOff, int yOff)
{
    if (fighter.*worn.flag != 1) return;
    const attachmentPart& part = attachmentParts[worn.kind];
    DrawImageAt(fighter.*worn.image, static_cast<float>(fighter.x + xOff + part.xOff),
                static_cast<float>(fighter.y + yOff + part.yOff), 0);
}

}  // namespace

// Back to front: the cannon column, the parts under the ship, the ship, then speed and bubble on
// top.
int playerType::draw(int xOff, int yOff)
{
    if (bLive == 0) return 0;
    if (bCannon == 1 && cannonWarmth > 0.0f) drawCannon(xOff, yOff);
    for (const wornPicture& worn : underShip) drawWorn(*this, worn, xOff, yOff);
    drawable::draw(xOff, yOff);
    for (const wornPicture& worn : overShip) drawWorn(*this, worn, xOff, yOff);
    return 0;
}

// The pickup sound and the message play whatever the outcome, even for an unknown power type.
int playerType::upgrade(int powerType)
{
    // Counted even when the upgrade changes nothing.
    ++anyBonus;
    snd::Play(powerUpSound);

    std::string text;
    switch (powerType) {
    case powerUp::DOUBLEFIRE: {
        const int before = shotCount;
        shotCount += boostShotCount;
        if (shotCount > maxShotCount) shotCount = maxShotCount;
        bDouble = 1;
        // Tested against the count before the boost, so a 2-shot fighter reaching 3 still reads
        // "Triple fire".
        if (before >= maxShotCount) {
            text = notNeeded;
        } else if (shotCount == 2) {
            text = "Double fire";
        } else if (shotCount == 3) {
            text = "Triple fire";
        }
        break;
    }
    case powerUp::RAPIDFIRE:
        // 600 goes to 450 ("increased"), 450 to 300 ("Maximum"); at 300 only the flag is set.
        if (ROF > fastestROF) {
            ROF += boostROF;
            if (ROF <= fastestROF) {
                ROF = fastestROF;
                text = "Maximum firing rate";
            } else {
                text = "Firing rate increased";
            }
        } else {
            text = notNeeded;
        }
        bRapid = 1;
        break;
    case powerUp::SPIKEWINGS:
        text = bSpike == 0 ? "Projectile Repellers" : notNeeded;
        bSpike = 1;
        break;
    case powerUp::HEIGHTBOOST:
        // Applies once: a second height pickup changes only the message.
        if (bHeight == 0) {
            desiredY += boostDesiredY;
            if (desiredY < highestDesiredY) desiredY = highestDesiredY;
            bHeight = 1;
            text = "Height increase";
        } else {
            text = notNeeded;
        }
        break;
    case powerUp::MEGASHOT:
        // Shots stack by 30 on every pickup, though a repeat pickup's message says it is not
        // needed.
        megaShots += boostMegaShots;
        text = bMega == 0 ? "Spirit Shots" : notNeeded;
        bMega = 1;
        break;
    case powerUp::CANNON:
        // Time adds up, so a second pickup extends a cannon already fitted.
        cannonTime += cannonTimeBoost;
        text = bCannon == 0 ? "Lightwave Cannon (limited use)" : "Lightwave Cannon recharged";
        bCannon = 1;
        break;
    case powerUp::FASTMOVE: {
        const double fastest = 1.5 * defaultSpeed;
        // The tolerance is the single-precision 0.01 widened to double, on purpose.
        if (speed >= fastest - static_cast<double>(0.01f)) {
            text = notNeeded;
        } else {
            speed += static_cast<double>(boostSpeed);
            if (speed >= fastest) {
                speed = fastest;
                text = "Maximum speed";
            } else {
                text = "Speed increased";
            }
        }
        bSpeed = 1;
        break;
    }
    case powerUp::BUBBLE:
        // Not needed only when a bubble is worn at full health; health and timer are reset either
        // way.
        text = bBubble == 0 || bubbleHealth < bubbleHealthMax ? "Safety Bubble" : notNeeded;
        // A fresh bubble, and a full one timed anew.
        bBubble = 1;
        bubbleHealth = bubbleHealthMax;
        bubbleTime = bubbleTimeMax;
        break;
    default: TSystemDriver::Notify("Player got unrecognised upgrade, " + std::to_string(powerType), 0); break;
    }

    coreType::getInstance()->createMessage(text, upgradeMessageRow, upgradeMessageFade);
    return 0;
}

int playerType::loseUpgrades()
{
    // shield and superShield are left as they are.
    shotCount = defaultShotCount;
    ROF = defaultROF;
    shotSpeedMulti = defaultShotSpeedMulti;
    speed = defaultSpeed;
    desiredY = defaultDesiredY;
    megaShots = 0;
    cannonTime = 0;
    cannonWarmth = 0.0f;
    bubbleHealth = 0.0;
    bubbleTime = 0;

    // Each worn attachment bursts from where it is drawn, without the screen shake.
    for (int type = 0; type < powerUp::powerTypes; ++type) {
        if (this->*upgradeFlags[type] == 0) continue;
        if (PowerUpAttachment* attachment = PowerUpAttachment::get(type)) {
            attachment->explode(static_cast<int>(x), static_cast<int>(y));
        }
    }
    // Clears all eight flags, whether or not a burst could be found.
    for (int playerType::*flag : upgradeFlags) this->*flag = 0;
    anyBonus = 0;
    return 0;
}

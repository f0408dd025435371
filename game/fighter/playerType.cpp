#include "fighter/playerType.h"

#include "base/snd.h"
#include "base/windowType.h"
#include "core/coreType.h"
#include "fighter/powerUpAttachment.h"
#include "play/powerUp.h"
#include "shots/shotType.h"

namespace {

// Keys that fire both fighters besides each one's own fire key.
constexpr int sharedFireKeys[] = {KEY_SPACE, KEY_ENTER, KEY_LCONTROL, KEY_RCONTROL};

bool fireHeld(int ownKey)
{
    if (IsKeyHeld(ownKey)) return true;
    for (int key : sharedFireKeys) {
        if (IsKeyHeld(key)) return true;
    }
    return false;
}

// Each factory's own part; baseCreate needs the picture first.
std::shared_ptr<playerType> makeFighter(const char* picture, int left, int right, int fire, int id)
{
    auto fighter = std::make_shared<playerType>();
    fighter->image = TImage::Load(picture, -1);
    playerType::baseCreate(*fighter);
    fighter->x = windowType::centreX - fighter->width / 2;
    fighter->y = 400.0;
    fighter->leftKey = left;
    fighter->rightKey = right;
    fighter->fireKey = fire;
    fighter->id = id;
    return fighter;
}

}  // namespace

playerType::playerType()
{
    doubleImage = TImage::Load(attachmentParts[powerUp::DOUBLEFIRE].picture, -1);
    rapidImage = TImage::Load(attachmentParts[powerUp::RAPIDFIRE].picture, -1);
    spikeImage = TImage::Load(attachmentParts[powerUp::SPIKEWINGS].picture, -1);
    heightImage = TImage::Load(attachmentParts[powerUp::HEIGHTBOOST].picture, -1);
    megaImage = TImage::Load(attachmentParts[powerUp::MEGASHOT].picture, -1);
    fastImage = TImage::Load(attachmentParts[powerUp::FASTMOVE].picture, -1);
    cannonImage = TImage::Load(attachmentParts[powerUp::CANNON].picture, -1);
    bubbleImage = TImage::Load(attachmentParts[powerUp::BUBBLE].picture, -1);
}

std::shared_ptr<playerType> playerType::Create()
{
    return makeFighter("resources\\gfx\\fighter.png", KEY_LEFT, KEY_RIGHT, KEY_UP, 0);
}

std::shared_ptr<playerType> playerType::create2()
{
    return makeFighter("resources\\gfx\\fighter2.png", 'A', 'D', 'W', 1);
}

int playerType::baseCreate(playerType& fighter)
{
    fighter.powerUpSound = TAudioDriver::LoadSound("resources\\snd\\Orlenkamp\\menu_select2.wav", 0);
    fighter.hitSound = TAudioDriver::LoadSound("resources\\snd\\Orlenkamp\\explosion5.wav", 0);
    fighter.soundShoot = TAudioDriver::LoadSound("resources\\snd\\Orlenkamp\\menu_select22_edited.wav", 0);
    fighter.defaultSpeed = static_cast<double>(0.15f);
    fighter.speed = fighter.defaultSpeed;
    // A picture that failed to load leaves an invisible fighter of no size.
    fighter.width = fighter.image ? fighter.image->width : 0;
    fighter.height = fighter.image ? fighter.image->height : 0;
    fighter.ROF = defaultROF;
    fighter.bLive = 1;
    fighter.shotSpeedMulti = defaultShotSpeedMulti;
    fighter.shotCount = defaultShotCount;
    fighter.megaShots = 0;
    fighter.desiredY = defaultDesiredY;
    fighter.deathY = windowType::HEIGHT;
    fighter.superY = fighter.deathY - fighter.height;
    fighter.r = fighter.g = fighter.b = 255;
    fighter.bAI = 0;
    return 0;
}

int playerType::move(int frameTime)
{
    // Pushed wholly out of the window: lost for good.
    if (isOnScreen() == 0) bLive = 0;
    if (bLive == 0) return 0;

    doCollisions();

    if (bAI == 1) {
        aiMove(frameTime);
    } else {
        if (IsKeyHeld(leftKey)) x -= speed * frameTime;
        if (IsKeyHeld(rightKey)) x += speed * frameTime;
        if (!(x >= 0.0)) x = 0.0;
        if (!(x <= windowType::WIDTH - width)) x = windowType::WIDTH - width;
        if (fireHeld(fireKey) && lastFired == 0) shoot();
    }

    if (bSpike == 1) moveSpikes(frameTime);

    // A bubble that has taken no hit is not timed.
    if (bBubble == 1 && bubbleHealth < 99.0) {
        bubbleTime -= frameTime;
        if (bubbleTime <= 0) bubbleHealth = 0.0;
        if (!(bubbleHealth > 0.0)) {
            bBubble = 0;
            if (PowerUpAttachment* bubble = PowerUpAttachment::get(powerUp::BUBBLE)) {
                bubble->explode(static_cast<int>(x), static_cast<int>(y));
            }
            anyBonus -= 1;
        }
    }

    if (bCannon == 1) {
        // A fire timer above 0 means the fire key was pressed: the cannon warms up.
        if (lastFired > 0) {
            cannonWarmth += static_cast<float>(frameTime);
            if (cannonWarmth < firingWarmth) lastFired = 100;
        } else {
            cannonWarmth -= static_cast<float>(frameTime);
            if (cannonWarmth < 0.0f) cannonWarmth = 0.0f;
        }
        if (cannonWarmth > 0.0f) moveCannon(frameTime);
    } else {
        cannonWarmth = 0.0f;
    }

    lastFired -= frameTime;
    if (lastFired <= 0) lastFired = 0;

    // Climbs back to its line from below only.
    if (y > desiredY) y -= ySpeed * frameTime;
    return 0;
}

int playerType::pushDown(double push, double shakeAdded, int lose)
{
    if (bBubble == 1 && bubbleHealth > 0.0 && lose != 0) {
        // The bubble takes the hit and the fighter keeps its upgrades.
        bubbleHealth -= push;
        push /= 3.0;
        shakeAdded /= 2.0;
        lose = 0;
    }
    // A fighter already reaching below the window is pushed less.
    y += push * (y > superY ? superShield : shield);
    shake += shakeAdded * static_cast<double>(6.67f);
    if (lose != 0) loseUpgrades();
    return 0;
}

int playerType::shoot()
{
    // With the cannon fitted the fire key only keeps it warming up.
    if (bCannon == 1) {
        lastFired = 100;
        return 0;
    }
    currentShot += 1;
    snd::Play(soundShoot);

    const int top = static_cast<int>(y);
    const double centre = centreX();
    if (shotCount == 1) {
        spawnShot(static_cast<int>(centre), top);
        lastFired = ROF;
    } else if (shotCount == 2) {
        // The guns left and right of the centre take turns.
        const double gun = currentShot == 1 ? centre - width / 3 : centre + width / 3;
        spawnShot(static_cast<int>(gun), top);
        lastFired = static_cast<int>(ROF * static_cast<double>(0.65f));
    } else {
        // Centre, left edge, right edge.
        const double gun = currentShot == 1 ? centre : currentShot == 2 ? x : x + width;
        spawnShot(static_cast<int>(gun), top);
        lastFired = static_cast<int>(ROF * 0.5);
    }
    if (currentShot >= shotCount) currentShot = 0;
    return 0;
}

int playerType::spawnShot(int shotX, int shotY)
{
    std::shared_ptr<shotType> shot = megaShots > 0 ? pShotType::createMega(shotX, shotY, shotSpeedMulti, id)
                                                   : pShotType::createNorm(shotX, shotY, shotSpeedMulti, id);
    shot->owner = id;
    coreType::getInstance()->addShot(shot);
    return 0;
}

int playerType::doCollisions()
{
    const auto core = coreType::getInstance();
    // Only the first hit in pool order counts this frame.
    const int count = core->shotFirstEmpty;
    for (int i = 0; i < count; ++i) {
        const std::shared_ptr<shotType> shot = core->shotArray[i];
        if (shot->bLive == 0 || shot->hurtsPlayer <= 0 || testCollision(*shot) == 0) continue;
        shot->die();
        pushDown(shot->hurtsPlayer, shot->hurtsPlayer, 1);
        snd::playPlayerDamage(hitSound);
        break;
    }
    if (auto head = core->powerUps) head->testPickedUp(*this);
    return 0;
}

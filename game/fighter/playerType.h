// A player's fighter.
#pragma once

#include <memory>

#include "base/drawable.h"
#include "fighter/attachmentParts.h"
#include "play/powerUp.h"

// Position, size, speed, ROF, bLive and the picture are inherited, not declared here.
class playerType : public creatureType {
public:
    static constexpr int defaultShotCount = 1;
    static constexpr int defaultROF = 600;
    static constexpr float defaultShotSpeedMulti = 1.0f;
    static constexpr int defaultDesiredY = 400;
    static constexpr int boostShotCount = 1;
    // Subtracted from ROF on each rapid-fire pickup and clamped at 300 in upgrade: 600, then 450,
    // then 300.
    static constexpr int boostROF = -150;
    // Added to speed but capped at 1.5 × defaultSpeed: from 0.15 one pickup already reaches the
    // 0.225 top.
    static constexpr float boostSpeed = 0.5f;
    // Added to desiredY once, clamped at 360: 400 becomes 360.
    static constexpr int boostDesiredY = -40;
    static constexpr int boostMegaShots = 30;
    // Milliseconds of cannon use per pickup; moveCannon drains them at the frame time once warm,
    // at half that below firingWarmth.
    static constexpr int cannonTimeBoost = 3000;
    // moveCannon clamps cannonWarmth to this; drawCannon is already opaque at 500.
    static constexpr int cannonWarmthMax = 1000;
    // The warmth from which the cannon fires at its full rate.
    static constexpr float firingWarmth = 500.0f;
    static constexpr double bubbleHealthMax = 100.0;
    static constexpr int spikeXOff = attachmentParts[powerUp::SPIKEWINGS].xOff;
    static constexpr int spikeYOff = attachmentParts[powerUp::SPIKEWINGS].yOff;
    static constexpr int bubbleXOff = attachmentParts[powerUp::BUBBLE].xOff;
    static constexpr int bubbleYOff = attachmentParts[powerUp::BUBBLE].yOff;

    playerType();

    int kills = 0;
    double shake = 0.0;
    // The row move climbs back to at ySpeed per millisecond, only while the fighter is below it.
    int desiredY = 0;
    double ySpeed = static_cast<double>(0.01f);
    double defaultSpeed = 0.0;
    double shield = 1.0;
    // Used instead of shield while y is past superY, which baseCreate sets to deathY minus the
    // height.
    double superShield = static_cast<double>(0.7f);
    int superY = 0;
    int deathY = 0;
    int bAI = 0;
    float shotSpeedMulti = 1.0f;
    int leftKey = 0, rightKey = 0, fireKey = 0;
    TSoundPtr soundShoot;
    TSoundPtr powerUpSound;
    TSoundPtr hitSound;
    int id = 0;
    int cannonTime = 0;
    float cannonWarmth = 0.0f;
    int megaShots = 0;
    // Worn down by the push of each hit the bubble takes; the bubble goes when it reaches 0.
    double bubbleHealth = 0.0;
    // Runs only once bubbleHealth is under 99; at 0 it empties the bubble.
    int bubbleTime = 0;
    int bubbleTimeMax = 1000;
    int shotCount = 0;
    // Cycles 1 to shotCount in shoot to pick the gun, back to 0 after the last.
    int currentShot = 0;
    int bDouble = 0, bRapid = 0, bSpike = 0, bHeight = 0, bMega = 0, bSpeed = 0, bCannon = 0, bBubble = 0;
    // Counted up per pickup, down when the cannon runs out or the bubble goes, zeroed by
    // loseUpgrades.
    int anyBonus = 0;
    TImagePtr doubleImage, rapidImage, spikeImage, heightImage, megaImage, fastImage, cannonImage, bubbleImage;

    int draw(int xOff, int yOff) override;
    int move(int frameTime) override;

    // Upgrades and attachments.
    int upgrade(int powerType);
    int loseUpgrades();
    int drawCannon(int xOff, int yOff);

    static std::shared_ptr<playerType> Create();
    static int baseCreate(playerType& fighter);
    static std::shared_ptr<playerType> create2();

    // A nonzero lose strips every upgrade unless a live bubble takes the hit.
    int pushDown(double push, double shake, int lose);
    int shoot();
    int spawnShot(int x, int y);
    int doCollisions();

    int aiMove(int frameTime);
    int moveSpikes(int frameTime);
    int moveCannon(int frameTime);
};

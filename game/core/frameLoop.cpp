// The main loop: one pass per frame, its steps in a fixed order on which the
// collision rules rely (fighters move before aliens, shots move last).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "aliens/enemyType.h"
#include "aliens/quopType.h"
#include "base/clockTicks.h"
#include "base/snd.h"
#include "base/windowType.h"
#include "core/coreType.h"
#include "fighter/playerType.h"
#include "play/highScores.h"
#include "play/messageType.h"
#include "play/powerUp.h"
#include "play/specialType.h"
#include "shots/shotType.h"

namespace {

constexpr int maxFrameTime = 50;
constexpr int restartDelay = 3000;
constexpr int keyF = 'F', keyR = 'R';

int sign(int v)
{
    return (v > 0) - (v < 0);
}

}  // namespace

int coreType::gameLoop()
{
    beginLoop();
    while (loopShouldRun()) runFrame();
    WriteDebugLog("Exited loop");
    return 0;
}

void coreType::beginLoop()
{
    tick = MillisecondClock();
    fpsSamples = {};
    fpsIndex = 0;
    shakeOffset = 0;
    showFPS = 0;
    cheatMode = 0;
    restartPromptShown = 0;
    scoreTable.reset();
}

bool coreType::loopShouldRun()
{
    return IsKeyHeld(KEY_ESCAPE) == 0 && CloseRequested() == 0;
}

void coreType::runFrame()
{
    // After a lost game: the score table, the prompt, and a restart on Enter or R.
    offerRestart();
    // Milliseconds since the last frame, at most 50, for every move below.
    const int frameTime = measureFrameTime();
    // The fighters read their keys, fire and take hits; a lost fighter may end the game.
    moveFighters(frameTime);
    // How likely a destroyed alien drops a power-up this frame.
    choosePowerUpChance();
    // F and the cheat chord.
    readToggleKeys();
    // The cheat mode's keys, while it is on.
    runCheatCommands();
    // The screen swings with player one's (and player two's) shake.
    shakeScreen(frameTime);
    // The special stage may drop hearts.
    moveSpecial(frameTime);
    // The four quop beams.
    moveBeams(frameTime);
    // The chain of falling power-ups.
    movePowerUps(frameTime);
    // The wave: each alien tests itself against the shots; one past the bottom loses the game.
    const int liveAliens = moveAliens(frameTime);
    // Messages, unshaken; dead ones go.
    moveMessages(frameTime);
    // The high-score table, when shown.
    moveScoreTable(frameTime);
    // The next level when the wave or the special stage is over.
    advanceLevel(liveAliens);
    // Shots move last, and dead ones leave the pool while the frame rate is good.
    moveShots(frameTime);
    // The fighters over the shots.
    drawFighters();
    // Highest shot first, for the next frame's collisions and for the particles.
    sortShotArray(0, shotFirstEmpty - 1);
    // Explosions.
    doParticles(frameTime, shakeOffset);
    // Both kill counts in a two-player game.
    drawKillCounts();
    // Effects are cut back while the frame rate is low.
    governFrameRate(frameTime);
    // The frame-rate text, when switched on.
    drawFrameRate();
    // Looping sounds fade; the frame is shown and the next one cleared.
    presentFrame();
}

void coreType::offerRestart()
{
    if (bLost != 1) return;
    // tick still holds the previous frame's time here.
    if (restartPromptShown == 0 && static_cast<int32_t>(elapsedMs(lostTick, tick)) > restartDelay) {
        scoreTable = HighScores::Create();
        scoreTable->addScore(*p);
        if (p2) scoreTable->addScore(*p2);
        createMessage("Press Enter to restart", 10, 0.0f);
        WriteDebugLog("Press Enter to restart");
        restartPromptShown = 1;
    }
    // The prompt stands once the delay is over, however long ago the loss was.
    if (restartPromptShown == 1 && (IsKeyHeld(KEY_ENTER) || IsKeyHeld(keyR))) {
        restartPromptShown = 0;
        scoreTable.reset();
        reset();
    }
}

int coreType::measureFrameTime()
{
    // Unsigned difference of the 32-bit readings: after a restart tick is 0, and a
    // clock past 2^31 still gives a long frame (played as 50) instead of a negative one.
    const int reading = MillisecondClock();
    const uint32_t elapsed = elapsedMs(tick, reading);
    tick = reading;
    return elapsed > static_cast<uint32_t>(maxFrameTime) ? maxFrameTime : static_cast<int>(elapsed);
}

void coreType::moveFighters(int frameTime)
{
    p->move(frameTime);
    if (p2) {
        p2->move(frameTime);
        if (p->bLive == 0 && p2->bLive == 0 && bLost == 0) {
            createDeathMessage("You both are destroyed!");
            setLost();
        }
    } else if (p->isOnScreen() == 0) {
        p->bLive = 0;
        if (bLost == 0) {
            createDeathMessage("You are destroyed!");
            setLost();
        }
    }
}

void coreType::choosePowerUpChance()
{
    const bool lateLevel = level >= 16;
    if (b2Player == 1) {
        powerUpChance = 0.07f;
    } else if (p->anyBonus == 0) {
        powerUpChance = lateLevel ? 0.1f : 0.07f;
    } else {
        powerUpChance = lateLevel ? 0.05f : 0.035f;
    }
}

void coreType::readToggleKeys()
{
    // The pressed key's hits are only taken while the held key is down.
    if (IsKeyHeld(cheatHoldKey) && TakeKeyHits(cheatPressKey) > 0) {
        cheatMode = 1 - cheatMode;
        ClearKeyStates();
    }
    if (TakeKeyHits(keyF) != 0) showFPS = 1 - showFPS;
}

void coreType::shakeScreen(int frameTime)
{
    if (b2Player == 1) {
        p->shake += p2->shake;
        p2->shake = 0.0;
    }
    if (p->shake > 0.0) {
        // May end below 0; the next frame then starts the swing's decay.
        p->shake -= static_cast<double>(0.3f) * frameTime;
        if (shakeOffset == 0) {
            shakeOffset = 10;
        } else {
            shakeOffset = -sign(shakeOffset) * (std::min(std::abs(shakeOffset), 75) + RandomInt(1, 2));
        }
    } else if (shakeOffset != 0) {
        shakeOffset = -sign(shakeOffset) * (std::abs(shakeOffset) - RandomInt(1, 2));
    }
}

void coreType::moveSpecial(int frameTime)
{
    if (special) special->move(frameTime);
}

void coreType::moveBeams(int frameTime)
{
    for (auto& slot : beam) {
        if (!slot) continue;
        slot->move(frameTime, p.get(), p2.get());
        slot->draw(shakeOffset, 0);
    }
}

void coreType::movePowerUps(int frameTime)
{
    // The head may unlink itself while it moves, so it is held meanwhile and read again.
    if (auto head = powerUps) head->move(frameTime);
    if (auto head = powerUps) head->draw(shakeOffset, 0);
}

int coreType::moveAliens(int frameTime)
{
    int liveAliens = 0;
    std::shared_ptr<enemyType> lowest;
    double lowestBottom = 0.0;
    double lowestTop = 0.0;
    for (auto walk = alienList->ObjectEnumerator(); walk.HasNext();) {
        std::shared_ptr<enemyType> alien = walk.NextObject();
        if (alien->bLive == 0) {
            // While the frame rate is poor the dead are only skipped.
            if (fpsAlertLevel == 0) alienList->Remove(alien);
            continue;
        }
        // Counted even when its own move kills it.
        ++liveAliens;
        alien->move(frameTime);
        alien->draw(shakeOffset, 0);
        const double bottom = alien->y + alien->height;
        if (!lowest || bottom > lowestBottom) {
            lowest = alien;
            lowestBottom = bottom;
            lowestTop = alien->y;
        }
    }
    if (!lowest) {
        lowestEnemyCentreX = windowType::centreX;
        return liveAliens;
    }
    lowestEnemyCentreX = static_cast<int>(lowest->centreX());
    // Its top edge, not its bottom, must pass the window's bottom.
    if (bLost == 0 && lowestTop > static_cast<double>(windowType::HEIGHT)) {
        createDeathMessage("Aliens got past you!");
        setLost();
    }
    return liveAliens;
}

void coreType::moveMessages(int frameTime)
{
    for (auto walk = messageList->ObjectEnumerator(); walk.HasNext();) {
        std::shared_ptr<messageType> message = walk.NextObject();
        message->move(frameTime);
        message->draw(0, 0);
        if (message->bLive == 0) messageList->Remove(message);
    }
}

void coreType::moveScoreTable(int frameTime)
{
    // The messages leave their own alpha behind.
    SetDrawAlpha(1.0f);
    if (!scoreTable) return;
    scoreTable->move(frameTime);
    scoreTable->draw(0, 0);
}

void coreType::advanceLevel(int liveAliens)
{
    if (liveAliens == 0 && !special) {
        if (bLost == 0) progressLevel();
    } else if (special && special->finished() == 1 && bLost == 0) {
        // Asked even in a lost game, which keeps its stage to the next reset.
        // Over when its time is, whatever aliens remain: progressLevel drops them.
        special.reset();
        progressLevel();
    }
}

void coreType::moveShots(int frameTime)
{
    for (int k = 0; k < shotFirstEmpty;) {
        shotType& shot = *shotArray[k];
        shot.move(frameTime);
        shot.draw(shakeOffset, 0);
        if (shot.bLive != 0 || fpsAlertLevel != 0) {
            ++k;
            continue;
        }
        // The last shot fills the hole and is handled in this same pass.
        const int last = shotFirstEmpty - 1;
        if (k < last) shotArray[k] = shotArray[last];
        shotArray[last].reset();
        --shotFirstEmpty;
    }
}

void coreType::drawFighters()
{
    p->draw(shakeOffset, 0);
    if (p2) p2->draw(shakeOffset, 0);
}

void coreType::drawKillCounts()
{
    if (b2Player != 1) return;
    SetDrawColor(0, 0, 0);
    DrawString("Kills: " + std::to_string(p2->kills), 10, 470);
    SetDrawColor(255, 255, 255);
    DrawString("Kills: " + std::to_string(p->kills), 200, 470);
}

void coreType::presentFrame()
{
    snd::checkPlayerEnvSound();
    PresentFrame(-1);
    ClearBackBuffer();
}

// What the keys do in the cheat mode, which the cheat chord turns on and off.
#include "core/coreType.h"
#include "fighter/playerType.h"
#include "play/powerUp.h"
#include "play/specialType.h"
#include "shots/shotType.h"

namespace {

// Key codes as upper-case character values; key1 plus a digit index gives the keys 1 to 9.
constexpr int keyI = 'I', keyO = 'O', keyP = 'P', key1 = '1';

}  // namespace

void coreType::clearWave()
{
    alienList->Clear();
    special.reset();
}

void coreType::runCheatCommands()
{
    if (cheatMode != 1) return;
    if (IsKeyHeld(keyI)) p->bAI = 1;
    if (IsKeyHeld(keyO)) cheatSad();
    // P goes by its hit count, so each press gives one random upgrade, while the held keys act
    // again on every frame they stay down.
    if (TakeKeyHits(keyP) != 0) p->upgrade(RandomInt(0, powerUp::powerTypes - 1));
    if (IsKeyHeld(KEY_EQUALS)) {
        // With no live aliens left, the loop's advanceLevel calls progressLevel on the next frame
        // from the level as it stands here.
        clearWave();
        ClearKeyStates();
    }
    if (IsKeyHeld(KEY_MINUS)) {
        level -= 2;
        clearWave();
        ClearKeyStates();
    }
    for (int digit = 0; digit < static_cast<int>(cheatLevels.size()); ++digit) {
        if (IsKeyHeld(key1 + digit)) {
            level = cheatLevels[digit];
            // Key states are not cleared here, so a held digit sets its level again on every
            // frame.
            clearWave();
        }
    }
}

int coreType::cheatSad()
{
    addShot(monkShotType::Create(p->centreX() + 5.0, 20.0, 1.0));
    return 0;
}

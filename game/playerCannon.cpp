// The lightwave cannon and the projectile repellers are not built yet.
#include "playerType.h"

int playerType::drawCannon(int, int) { return 0; }
int playerType::moveSpikes(int) { return 0; }
int playerType::moveCannon(int) { return 0; }

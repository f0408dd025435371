// Upgrades and attachments are not built yet: the fighter keeps its defaults
// and draws its picture.
#include "playerType.h"

int playerType::draw(int xOff, int yOff) { return drawable::draw(xOff, yOff); }
int playerType::upgrade(int) { ++anyBonus; return 0; }
int playerType::loseUpgrades() { anyBonus = 0; return 0; }

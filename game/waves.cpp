// Placeholder until the waves land.
#include "coreType.h"

int coreType::makeWave() { return 0; }
int coreType::makeMonkWave() { return 0; }
int coreType::makeStarWave() { return 0; }
int coreType::makeQuopWave() { return 0; }

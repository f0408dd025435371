// Placeholder until the rank titles land.
#include "coreType.h"

std::string coreType::getRank() { return "Pacifist"; }
std::string coreType::getHighScoreRank(int, int) { return "Pacifist"; }

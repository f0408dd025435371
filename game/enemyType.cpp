// Placeholder until the aliens land.
#include "enemyType.h"

// Each getter returns the same shared set to every caller: a function-local static makes it on the
// first call and keeps it for the program's life.
std::shared_ptr<enemySet> enemySet::getQuopSet() { static auto s = std::make_shared<enemySet>(); return s; }
std::shared_ptr<enemySet> enemySet::getMonkSet() { static auto s = std::make_shared<enemySet>(); return s; }
std::shared_ptr<enemySet> enemySet::getStarSet() { static auto s = std::make_shared<enemySet>(); return s; }
void enemySet::CreateExplosionMap(const std::string&) {}

int enemyType::move(int) { return 0; }
void enemyType::baseCreate(enemyType& alien) { alien.bLive = 1; }
int enemyType::shoot() { return 0; }
int enemyType::moveGun(int) { return 0; }
int enemyType::doCollisions() { return 0; }
// Only marks the alien dead; the explosion kind passed in is ignored and nothing bursts.
int enemyType::die(int) { bLive = 0; return 0; }
int enemyType::explode(int, int, const explosionMap&, int) { return 0; }

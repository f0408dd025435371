// The high-score table is not built yet: nothing is kept.
#include "highScores.h"

std::shared_ptr<HighScores> HighScores::Create() { return std::make_shared<HighScores>(); }
int HighScores::addScore(const playerType&) { return 0; }
int HighScores::move(int) { return 0; }
int HighScores::draw(int, int) { return 0; }

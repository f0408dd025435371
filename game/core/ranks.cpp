// The rank titles a fighter earns by the level reached.
#include <array>

#include "core/coreType.h"
#include "fighter/playerType.h"

namespace {

// One step every three levels.
const std::array<std::string, 16> rankTitles = {
    "Not Fit For Service",
    "Conscript",
    "Private",
    "Ensign",
    "Sub Lieutenant",
    "Lieutenant",
    "Lieutenant Commander",
    "Commander",
    "Captain",
    "Commodore",
    "Rear Admiral",
    "Vice Admiral",
    "Admiral",
    "Fleet Admiral",
    "Emperor",
    "Emperor of Two Worlds",
};

}  // namespace

std::string coreType::getRank()
{
    // Player one's kills, in a two-player game too.
    return getHighScoreRank(level, p ? p->kills : 0);
}

std::string coreType::getHighScoreRank(int level, int kills)
{
    if (kills == 0) return "Pacifist";
    const int index = level / 3;
    // Levels of -3 and below fall outside the table too.
    if (index < 0 || index >= static_cast<int>(rankTitles.size())) return "Emperor of Many Worlds";
    return rankTitles[index];
}

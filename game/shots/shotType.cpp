/*
 * Makes projectiles from six kinds of shared settings, and moves and ends them. Each kind's
 * settings live in a function-local static that getSet fills on the first request, loading the
 * picture once, so every later shot of that kind shares the same set and image. makeShot attaches
 * the set, copies its fields into the shot through baseCreate, then places the shot and scales its
 * speed. move steps the shot by its speeds and ends it past the edge it travels towards or past
 * either side. die spends one pierce before a hit ends the shot.
 */
#include "shots/shotType.h"

#include "base/windowType.h"
#include "effects/particleType.h"

namespace {

// The shot speeds are single-precision values kept in doubles.
const double playerShotSpeed = static_cast<double>(-0.3f);
const double fallingShotSpeed = static_cast<double>(0.3f);

// The values getSet copies into a new set: picture path, base speed, the two hurt values, pierce
// count, owner and explosion type.
struct kindSettings {
    const char* path;
    double speed;
    int hurtsEnemy;
    int hurtsPlayer;
    int pierce;
    // Player kinds use 0 here and falling kinds use -1.
    int owner;
    int expType;
};

// A kind's set is made on its first request, with its picture, and kept for the run.
std::shared_ptr<shotSet> getSet(std::shared_ptr<shotSet>& global, const kindSettings& kind)
{
    // Filled only while still null, so a later call with other settings returns the first set
    // unchanged.
    if (!global) {
        global = std::make_shared<shotSet>();
        global->imagePath = kind.path;
        global->setImage = TImage::Load(global->imagePath, -1);
        global->speed = kind.speed;
        global->hurtsEnemy = kind.hurtsEnemy;
        global->hurtsPlayer = kind.hurtsPlayer;
        global->pierce = kind.pierce;
        global->owner = kind.owner;
        global->expType = kind.expType;
    }
    return global;
}

std::shared_ptr<shotType> makeShot(const std::shared_ptr<shotSet>& set, double x, double y, double multi)
{
    auto shot = std::make_shared<shotType>();
    shot->set = set;
    // Must follow the set assignment, because baseCreate reads the set.
    shotType::baseCreate(*shot);
    shot->x = shot->offCentreX(x);
    shot->y = y;
    // Scaled after baseCreate has copied the kind's speed: a heart at 0.3 with multi 1.3 falls at
    // about 0.39 per frame-time unit.
    shot->speed = shot->speed * multi;
    return shot;
}

}  // namespace

std::shared_ptr<shotSet> shotSet::getPShotSet()
{
    static std::shared_ptr<shotSet> set;
    return getSet(set, {"resources\\gfx\\shot02.png", playerShotSpeed, 1, 0, 0, 0, particleType::FASTSCATTER});
}

std::shared_ptr<shotSet> shotSet::getP2ShotSet()
{
    static std::shared_ptr<shotSet> set;
    return getSet(set, {"resources\\gfx\\shot01.png", playerShotSpeed, 1, 0, 0, 0, particleType::FASTSCATTER});
}

std::shared_ptr<shotSet> shotSet::getPMegaShotSet()
{
    static std::shared_ptr<shotSet> set;
    // Pierce 1 lets the mega shot survive one hit: the first die lowers it to 0, and the second
    // ends it.
    return getSet(set, {"resources\\gfx\\shotMega.png", -0.25, 1, 0, 1, 0, particleType::SCATTER});
}

std::shared_ptr<shotSet> shotSet::getMonkShotSet()
{
    static std::shared_ptr<shotSet> set;
    return getSet(set, {"resources\\gfx\\monkShot.png", fallingShotSpeed, 0, 30, 0, -1, particleType::SCATTER});
}

std::shared_ptr<shotSet> shotSet::getSpecialShotSet()
{
    static std::shared_ptr<shotSet> set;
    return getSet(set, {"resources\\gfx\\heart.png", fallingShotSpeed, 0, 30, 0, -1, particleType::SCATTER});
}

std::shared_ptr<shotSet> shotSet::getSpecialBigShotSet()
{
    static std::shared_ptr<shotSet> set;
    // Pierce 99 lets a big heart take 99 hits before the hundredth ends it.
    return getSet(set, {"resources\\gfx\\heartbig.png", fallingShotSpeed, 0, 20, 99, -1, particleType::SCATTER});
}

void shotType::baseCreate(shotType& shot)
{
    const shotSet& kind = *shot.set;
    shot.bLive = 1;
    shot.image = kind.setImage;
    // A picture that failed to load gives an invisible shot of no size.
    shot.width = kind.setImage ? kind.setImage->width : 0;
    shot.height = kind.setImage ? kind.setImage->height : 0;
    shot.hurtsEnemy = kind.hurtsEnemy;
    shot.hurtsPlayer = kind.hurtsPlayer;
    shot.pierce = kind.pierce;
    shot.speed = kind.speed;
    shot.owner = kind.owner;
    shot.expType = kind.expType;
}

std::shared_ptr<shotType> shotType::createHeart(double x, double y, double multi)
{
    return makeShot(shotSet::getSpecialShotSet(), x, y, multi);
}

std::shared_ptr<shotType> shotType::createHeartBig(double x, double y, double multi)
{
    return makeShot(shotSet::getSpecialBigShotSet(), x, y, multi);
}

std::shared_ptr<shotType> shotType::Create(double x, double y, double multi)
{
    return makeShot(shotSet::getPShotSet(), x, y, multi);
}

std::shared_ptr<shotType> pShotType::createNorm(double x, double y, double multi, int playerId)
{
    // Any id other than 0 picks the second player's set and picture.
    return makeShot(playerId == 0 ? shotSet::getPShotSet() : shotSet::getP2ShotSet(), x, y, multi);
}

// The id is not used: the caller sets the owner.
std::shared_ptr<shotType> pShotType::createMega(double x, double y, double multi, int)
{
    return makeShot(shotSet::getPMegaShotSet(), x, y, multi);
}

std::shared_ptr<shotType> monkShotType::Create(double x, double y, double multi)
{
    return makeShot(shotSet::getMonkShotSet(), x, y, multi);
}

int shotType::move(int frameTime)
{
    // Speeds are per frame-time unit, so a frame of 16 at speed -0.3 lifts the shot by about 4.8.
    y += speed * frameTime;
    x += xSpeed * frameTime;
    // Only the edge it travels towards ends it: hearts enter from above.
    const bool goneUp = speed < 0.0 && y + height < 0.0;
    const bool goneDown = speed > 0.0 && y > windowType::HEIGHT;
    // A rising shot of height 10 ends only below y -10, fully off the top. A shot with zero speed
    // never ends vertically, only sideways.
    const bool goneSideways = x + width < 0.0 || x > windowType::WIDTH;
    if (goneUp || goneDown || goneSideways) bLive = 0;
    return 0;
}

int shotType::die()
{
    // pierce counts the hits a shot still survives: at 0 this hit ends it, otherwise one is used
    // up.
    if (pierce == 0) {
        bLive = 0;
    } else {
        --pierce;
    }
    return 0;
}

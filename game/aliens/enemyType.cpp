// What the three alien kinds share: their settings, the gun countdown, the
// test against the shot pool with the kill credit, and death.
#include "aliens/enemyType.h"

#include "base/snd.h"
#include "core/coreType.h"
#include "effects/particleGroupType.h"
#include "fighter/playerType.h"
#include "shots/shotType.h"

namespace {

// Per-kind inputs that makeSet turns into an enemySet, listed in the order the getters below pass
// them.
struct setFiles {
    const char* imagePath;
    std::array<const char*, 3> specImages;  // null where the kind has none
    const char* soundShoot;                 // null: the kind never fires
    int defaultROF;
    float speed;
    const char* explosionPath;  // "" bursts the kind's own picture
};

const char* const dieSound = "resources\\snd\\space sound jiggled.wav";

// Only the non-null specImages entries are loaded, so the others keep their default value. Every
// kind gets the same death sound.
std::shared_ptr<enemySet> makeSet(const setFiles& f)
{
    auto s = std::make_shared<enemySet>();
    s->imagePath = f.imagePath;
    for (size_t i = 0; i < s->specImage.size(); ++i) {
        if (f.specImages[i]) s->specImage[i] = TImage::Load(f.specImages[i], -1);
    }
    s->setImage = TImage::Load(s->imagePath, -1);
    if (f.soundShoot) s->soundShoot = TAudioDriver::LoadSound(f.soundShoot, 0);
    s->soundDie = TAudioDriver::LoadSound(dieSound, 0);
    s->defaultROF = f.defaultROF;
    s->speed = static_cast<double>(f.speed);
    // This must come after imagePath is set, because an empty explosion path falls back to
    // imagePath.
    s->CreateExplosionMap(f.explosionPath);
    return s;
}

}  // namespace

std::shared_ptr<enemySet> enemySet::getQuopSet()
{
    // This function-local static is built on the first call only; after that every quop shares
    // this one set.
    static const std::shared_ptr<enemySet> set = makeSet({"resources\\gfx\\quop.png",
                                                          {nullptr, nullptr, nullptr},
                                                          "resources\\snd\\Orlenkamp\\new_radio13.wav",
                                                          6000,
                                                          0.05f,
                                                          ""});
    return set;
}

std::shared_ptr<enemySet> enemySet::getMonkSet()
{
    static const std::shared_ptr<enemySet> set =
        makeSet({"resources\\gfx\\monk.png",
                 {"resources\\gfx\\monk01.png", "resources\\gfx\\monk10.png", "resources\\gfx\\monk00.png"},
                 "resources\\snd\\Gulping.wav",
                 4000,
                 0.0002f,
                 "resources\\gfx\\monk00.png"});
    return set;
}

std::shared_ptr<enemySet> enemySet::getStarSet()
{
    static const std::shared_ptr<enemySet> set =
        makeSet({"resources\\gfx\\star.png", {nullptr, nullptr, nullptr}, nullptr, 6000, 0.1f, ""});
    return set;
}

void enemySet::CreateExplosionMap(const std::string& path)
{
    pixmap = readExplosionMap(path.empty() ? imagePath : path);
}

int enemyType::move(int)
{
    return 0;
}

// The caller must assign alien.set first, since this reads its picture, rate of fire and speed.
// Width and height stay 0 when the picture did not load. lastFired starts at a random point of the
// countdown, so aliens made together do not all fire on the same frame.
void enemyType::baseCreate(enemyType& alien)
{
    alien.x = -1.0;
    alien.y = -1.0;
    alien.image = alien.set->setImage;
    alien.width = alien.image ? alien.image->width : 0;
    alien.height = alien.image ? alien.image->height : 0;
    alien.bLive = 1;
    alien.lastFired = RandomInt(0, alien.set->defaultROF);
    alien.speed = alien.set->speed;
}

int enemyType::shoot()
{
    return 0;
}

// lastFired counts down by the frame time and resets to the kind's rate once it drops below zero.
// For example, with a quop's rate of 6000, lastFired 10 and a frame of 16, it reaches -6, resets
// to 6000, and shoots only if fully on screen.
int enemyType::moveGun(int frameTime)
{
    lastFired -= frameTime;
    if (lastFired < 0) {
        // A shot that comes due off screen is dropped, not kept for later.
        ROF = set->defaultROF;
        lastFired = ROF;
        if (isFullyOnScreen()) shoot();
    }
    return 0;
}

int enemyType::doCollisions()
{
    // The shot search is skipped while the whole alien is still above the top of the window.
    if (y + height < 0) return 0;
    const std::shared_ptr<coreType> core = coreType::getInstance();
    // Only pool slots below shotFirstEmpty are searched, and that bound is read once before the
    // loop.
    const int count = core->shotFirstEmpty;
    for (int k = 0; k < count; ++k) {
        // Held here: the shot must outlive anything the death below sets off.
        const std::shared_ptr<shotType> shot = core->shotArray[k];
        if (!shot || shot->bLive == 0 || shot->hurtsEnemy == 0 || !testCollision(*shot)) continue;

        // In one-player games p gets every kill. In two-player games the kill follows the shot's
        // owner, and any owner other than 0 or 1 credits no one.
        playerType* credited = nullptr;
        if (core->b2Player == 0) {
            credited = core->p.get();
        } else if (shot->owner == 0) {
            credited = core->p.get();
        } else if (shot->owner == 1) {
            credited = core->p2.get();
        }
        if (credited) ++credited->kills;

        // One hit kills, and the first matching shot ends the search, so later shots in the pool
        // are not tested against this alien.
        die(shot->expType);
        shot->die();
        return 0;
    }
    return 0;
}

// The alien is marked dead before the power-up roll and the burst. The burst starts at the
// top-left corner, truncated to ints.
int enemyType::die(int kind)
{
    bLive = 0;
    coreType::getInstance()->trySpawnPowerUp(*this);
    explode(static_cast<int>(x), static_cast<int>(y), set->pixmap, kind);
    return 0;
}

int enemyType::explode(int atX, int atY, const explosionMap& map, int kind)
{
    snd::Play(set->soundDie);
    const std::shared_ptr<coreType> core = coreType::getInstance();
    // At fpsAlertLevel 2 or above, the death sound still plays but no particles are made.
    if (core->fpsAlertLevel >= 2) return 0;
    burstInto(*core->createParticleGroup(kind), atX, atY, map, kind);
    return 0;
}

// Whether a dying alien leaves a power-up behind.
#include "core/coreType.h"
#include "play/powerUp.h"

int coreType::trySpawnPowerUp(const drawable& source)
{
    const double r = RandomReal(0.0, 1.0);
    if (r >= powerUpChance) return 0;
    const std::shared_ptr<powerUp> drop = powerUp::Create(-1);
    if (!powerUps) {
        powerUps = drop;
    } else {
        powerUps->add(drop);
    }
    drop->x = drop->offCentreX(source.centreX());
    // Dropped a little above the alien's centre.
    drop->y = drop->offCentreY(source.centreY()) - 40.0;
    return 0;
}

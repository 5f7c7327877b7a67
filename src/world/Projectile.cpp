/*
 * Gives projectiles that carry no crow a Detach without effect.
 */
#include "world/Projectile.h"

void Projectile::Detach(Crow* /*crow*/) {}

#pragma once

#include "world/Entity.h"

class Crow;

// Base of the objects a weapon shoots that do not hit at once (arrows, cats, rockets, missiles,
// black holes). The ProjectileManager owns every projectile handed to it, calls Update once per
// frame and deletes the projectile when Update returns false.
class Projectile : public Entity {
public:
    using Entity::Entity;

    // One frame of the projectile's flight and effect; false when it is finished.
    virtual bool Update(float dt) = 0;

    // Lets go of a crow this projectile carries, because the crow is leaving play (it finished,
    // was returned to the pool or was swallowed). Called through Crow::DetachFromCarrier, after
    // the crow has already cleared its carrier. Only projectiles that carry crows (the arrow)
    // override this; the base carries nothing.
    virtual void Detach(Crow* crow);
};

#pragma once

#include "app/Types.h"
#include "world/Entity.h"

class Projectile;

// One bird of the flock. It perches and changes its pose now and then (idle), takes off when
// the flock is scared (fly), and falls, bursts into feathers or vanishes when hit (die). The
// three behaviour states are shared objects that act on the crow they are given, so a crow
// carries only its own numbers. Crows are pooled and updated by the CrowManager; weapons and
// projectiles hit-test and kill them.
class Crow : public Entity {
public:
    // A behaviour state: stateless, one shared object per kind, identified by id.
    class State {
    public:
        constexpr explicit State(int stateId) : id(stateId) {}
        constexpr virtual ~State() = default;
        // Called when a crow enters the state.
        virtual void Enter(Crow& crow) const = 0;
        // One frame for the crow; returns the state the crow is in afterwards (this to stay,
        // another state, or null when the crow is finished).
        virtual const State* Update(Crow& crow, float dt) const = 0;

        const int id;
    };
    // Perched: a new random pose every 3 to 9.93 seconds.
    class StateIdle : public State {
    public:
        constexpr StateIdle() : State(0) {}
        void Enter(Crow& crow) const override;
        const State* Update(Crow& crow, float dt) const override;
    };
    // Flying off, always upwards, with the wing beat animation.
    class StateFly : public State {
    public:
        constexpr StateFly() : State(1) {}
        void Enter(Crow& crow) const override;
        const State* Update(Crow& crow, float dt) const override;
    };
    // Hit: behaves by the crow's death kind (fall, drift, puff, burst, vanish, held).
    class StateDie : public State {
    public:
        constexpr StateDie() : State(2) {}
        void Enter(Crow& crow) const override;
        const State* Update(Crow& crow, float dt) const override;
    };

    // The shared state objects, indexed by id (0 idle, 1 fly, 2 die). They live for the whole
    // run, so a crow's state pointer never dangles.
    static const State* GetState(int id);
    static constexpr int kStateCount = 3;

    // A hidden crow with every field zero, on draw layer 12.
    Crow();

    // Makes a pooled crow new on the spawn point (x, y, scale): centred there, scaled, perched,
    // fully transparent (it fades in over one second once on screen), with a new speed factor.
    void Init(SpawnPoint spawnPoint);
    // One frame. False when the crow is finished: a flying or dying crow that is off screen, or
    // one whose state ended. A perched crow off screen stays.
    bool Update(float dt);
    // Hit with a death kind (0-6) and an impact vector. Ignored when the crow is finished or
    // already dying; otherwise it starts dying and the kill is counted in the CrowManager.
    void Kill(DeathKind kind, float impactX, float impactY);
    // Whether the circle (point, radius) touches the hit box centred on the crow; the box edges
    // count as inside.
    bool HitTest(Vector2 point, float radius) const;
    // point - position when HitTest(point, radius) succeeds, else (-20000, -20000).
    Vector2 HitOffset(Vector2 point, float radius) const;
    // A perched crow takes off (fly state); any other crow is left alone.
    void StartFlying();
    // Takes the crow out of play: detaches it from its carrier, hides it and clears its state.
    // The CrowManager calls it before it returns the crow to the pool.
    void Retire();
    // If an arrow carries the crow, the carrier is cleared and the arrow is told to let go
    // (Projectile::Detach). Anything that takes a carried crow away (a black hole swallowing
    // it, the manager pooling it) calls this, so the arrow never keeps a crow that left.
    void DetachFromCarrier();

    bool IsIdle() const { return state == GetState(0); }
    bool IsDying() const { return state == GetState(2); }
    bool IsFinished() const { return state == nullptr; }

    Vector2 GetVelocity() const { return velocity; }
    void SetVelocity(Vector2 value) { velocity = value; }
    DeathKind GetDeathKind() const { return deathKind; }
    void SetDeathKind(DeathKind kind) { deathKind = kind; }
    Projectile* GetCarrier() const { return carrier; }
    // Sets the carrier without telling the old one (used by the carrier itself).
    void SetCarrier(Projectile* value) { carrier = value; }
    float GetScale() const { return scale; }
    Vector2 GetPreviousPosition() const { return previousPosition; }
    Vector2 GetImpact() const { return impact; }
    float GetHitWidth() const { return hitWidth; }
    float GetHitHeight() const { return hitHeight; }
    float GetSpeedFactor() const { return speedFactor; }
    float GetPoseDuration() const { return poseDuration; }

private:
    // Perched pose p (0-12) of "Graphics/KrakaSittande.png": rectangle, quad size and hit box.
    void SetPerchedPose(int pose);
    // Wing frame f of "Graphics/KrakaFlygande.png" in the view and facing given by the velocity
    // (side view when |vx| >= |vy|, mirrored when vx >= 0); the hit box follows the rectangle.
    void SetFlyingFrame(int frame, bool resize);
    // Falling pose f (0 or 1) of "Graphics/KrakaFallande.png".
    void SetFallingPose(int pose);
    // The rotation that points the crow's feet along its velocity, plus extra degrees.
    void TurnAlongVelocity(float extraDegrees);
    // Sets the texture rectangle and takes the hit box from it.
    void SetFrameRect(float rx, float ry, float w, float h);

    float speedFactor = 0.0f;
    float timer = 0.0f;
    float poseDuration = 0.0f;
    float scale = 0.0f;
    DeathKind deathKind = 0;
    Vector2 impact;
    float hitWidth = 0.0f;
    float hitHeight = 0.0f;
    Vector2 velocity;
    Vector2 previousPosition;
    const State* state = nullptr;
    Projectile* carrier = nullptr;
};

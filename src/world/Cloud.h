#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "world/Entity.h"

// A puff made of soft cloud parts that turn slowly, pulse and fade out. The cat's landing cloud
// and the nuclear missile's mushroom cloud derive from it; a cloud owns its parts, and a part
// whose life has run out only hides.
class Cloud {
public:
    // One puff of the cloud: the whole "Graphics/CloudPart.png" texture, centred on its position
    // on draw layer 5, size x size pixels.
    class CloudPart : public Entity {
    public:
        // Draws its pulse, spin and base rotation, in that order; visible, life 0.
        CloudPart(float size, int spinSense, float x, float y);

        // One frame: counts life down and turns, pulses and fades the part; at the end of its
        // life it hides. Always true: a part never leaves its cloud.
        bool Update(float dt);

        float GetLife() const { return life; }
        void SetLife(float seconds) { life = seconds; }
        float GetPartSize() const { return size; }
        int GetSpinSense() const { return spinSense; }
        float GetBaseRotation() const { return baseRotation; }
        float GetPulse() const { return pulse; }
        float GetSpin() const { return spin; }

    private:
        float size = 0.0f;
        float life = 0.0f;
        float baseRotation = 0.0f;
        int spinSense = 0;
        float pulse = 0.0f;
        float spin = 0.0f;
    };

    Cloud() = default;
    Cloud(const Cloud&) = delete;
    Cloud& operator=(const Cloud&) = delete;
    virtual ~Cloud() = default;

    // One frame of the cloud; the base does nothing.
    virtual void Update(float dt);
    // Moves every part by (dx, dy) (the scroll between screens carries the nuke cloud along).
    virtual void MoveParts(float dx, float dy);

    std::size_t GetPartCount() const { return parts.size(); }
    CloudPart* GetPart(std::size_t i) const { return i < parts.size() ? parts[i].get() : nullptr; }

protected:
    // Makes a part sized size x size, with the whole texture, centred on (x, y), and appends
    // it; the caller sets its life.
    CloudPart& AddPart(float size, int spinSense, float x, float y);

    std::vector<std::unique_ptr<CloudPart>> parts;
};

// The cloud a landed cat sits in: four parts in a jittered 2 x 2 block around (x, y), living
// 1.604 to 2.0 seconds.
class CatCloud : public Cloud {
public:
    CatCloud(float x, float y);
    void Update(float dt) override;
};

// The nuclear missile's mushroom cloud: a stem of 24 parts going down from (x, y) and a cap of
// 22 parts mirrored about x, every part living 2.0 seconds; the cloud rises 50 pixels a second.
// In front of them towers the mushroom picture, swelling to its full height over the first
// fifth of the cloud's life and fading with the parts.
class NukeCloud : public Cloud {
public:
    NukeCloud(float x, float y);
    ~NukeCloud() override;
    void Update(float dt) override;
    void MoveParts(float dx, float dy) override;

    const Entity* GetMushroom() const { return mushroom.get(); }

private:
    std::unique_ptr<Entity> mushroom;
    float age = 0.0f;
};

// The play screen's current mushroom cloud, or null. The nuclear missile sets it; the play
// screen updates and finally deletes it; the scroll between screens moves its parts.
extern NukeCloud* currentNukeCloud;

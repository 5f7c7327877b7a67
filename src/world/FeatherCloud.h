#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "world/Feather.h"

// One burst of feathers. The feathers are borrowed from the FeatherManager's pool while the
// cloud is alive: the cloud holds them, and each one goes back to the pool (hidden) as soon as
// it finishes.
class FeatherCloud {
public:
    FeatherCloud() = default;
    FeatherCloud(const FeatherCloud&) = delete;
    FeatherCloud& operator=(const FeatherCloud&) = delete;
    virtual ~FeatherCloud() = default;

    // Updates every feather in order and returns the finished ones to the pool at once. True
    // while the cloud still has feathers.
    virtual bool Update(float dt);

    // Adds a launched feather to the cloud, which holds it until it finishes.
    void Add(std::unique_ptr<Feather> feather) { feathers.push_back(std::move(feather)); }
    // Returns every feather to the pool, keeping the list's storage for the cloud's next burst.
    void ReturnFeathers();
    std::size_t GetFeatherCount() const { return feathers.size(); }
    Feather* GetFeather(std::size_t i) const {
        return i < feathers.size() ? feathers[i].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<Feather>> feathers;
};

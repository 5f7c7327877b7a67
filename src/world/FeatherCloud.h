#pragma once

#include <cstddef>
#include <vector>

#include "world/Feather.h"

// One burst of feathers. The feathers are borrowed from the FeatherManager's pool while the
// cloud is alive; each one goes back to the pool (hidden) as soon as it finishes.
class FeatherCloud {
public:
    FeatherCloud() = default;
    FeatherCloud(const FeatherCloud&) = delete;
    FeatherCloud& operator=(const FeatherCloud&) = delete;
    virtual ~FeatherCloud() = default;

    // Updates every feather in order and returns the finished ones to the pool at once. True
    // while the cloud still has feathers.
    virtual bool Update(float dt);

    // Adds a launched feather to the cloud.
    void Add(Feather* feather) { feathers.push_back(feather); }
    // Forgets every feather, keeping the list's storage for the cloud's next burst.
    void Clear() { feathers.clear(); }
    std::size_t GetFeatherCount() const { return feathers.size(); }
    Feather* GetFeather(std::size_t i) const { return i < feathers.size() ? feathers[i] : nullptr; }

private:
    std::vector<Feather*> feathers;
};

/*
 * Steps the feathers of one burst and moves each that finishes into the manager's pool, so the
 * list holds no emptied pointers once a call has returned.
 */
#include "world/FeatherCloud.h"

#include "world/FeatherManager.h"
#include "world/OrderedUpdate.h"

bool FeatherCloud::Update(float dt) {
    UpdateInOrder(
        feathers, [dt](const std::unique_ptr<Feather>& feather) { return feather->Update(dt); },
        [](std::unique_ptr<Feather> finished) {
            FeatherManager::Get().ReturnFeather(std::move(finished));
        });
    return !feathers.empty();
}

void FeatherCloud::ReturnFeathers() {
    for (std::unique_ptr<Feather>& feather : feathers) {
        FeatherManager::Get().ReturnFeather(std::move(feather));
    }
    feathers.clear();
}

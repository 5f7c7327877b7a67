#include "world/FeatherCloud.h"

#include "world/FeatherManager.h"
#include "world/OrderedUpdate.h"

bool FeatherCloud::Update(float dt) {
    UpdateInOrder(
        feathers, [dt](Feather* feather) { return feather->Update(dt); },
        [](Feather* finished) { FeatherManager::Get().ReturnFeather(finished); });
    return !feathers.empty();
}

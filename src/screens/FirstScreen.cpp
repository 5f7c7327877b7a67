#include "screens/FirstScreen.h"

#include "engine/GraphicsEngine.h"

namespace {

// Shows the shared scene (sky, town, cursor) until the menu takes this place.
class StateStartScreen : public State {
public:
    bool Init() override {
        initialised = !GraphicsEngine::Get().textureLoadFailed;
        return initialised;
    }
};

}  // namespace

State* CreateFirstScreen() { return new StateStartScreen; }

#include "screens/ScreenHost.h"

namespace {

ScreenHost* registered = nullptr;

// Stands in while no program hosts the screens.
class NoHost final : public ScreenHost {
public:
    void CrossfadeMusic(Channel* /*channel*/, float /*duration*/) override {}
    void ShowCursor() override {}
    void HideCursor() override {}
};

}  // namespace

ScreenHost& ScreenHost::Get() {
    if (registered != nullptr) {
        return *registered;
    }
    static NoHost none;
    return none;
}

void ScreenHost::Register(ScreenHost* host) {
    registered = host;
}

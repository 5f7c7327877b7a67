// A click whose button-down and button-up arrive before one update fires every weapon exactly as
// the same click made slowly: the same shots, kills, points and projectiles.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/InputManager.h"
#include "app/Random.h"
#include "weapons/GameSession.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponCatalogue.h"
#include "weapons/WeaponFixture.h"
#include "world/CrowManager.h"
#include "world/ProjectileManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class QuickClickWeaponTest : public WeaponTest {
protected:
    // Plays a script of frames, each frame's messages given as d (left down at the aim) and u
    // (left up), on a small perched flock, and then lets the world run out. Returns what the
    // player sees of it, frame by frame: the score, the crows killed and the projectiles.
    std::string Play(WeaponId id, const std::vector<std::string>& script) {
        ClearWorld();
        GameSession::Get().Reset();
        InputManager::Get().ResetForTesting();
        InputManager::Get().EndFrame();
        SeedRand(7);
        for (int i = 0; i < 5; ++i) {
            SpawnCrow(480.0f + 12.0f * static_cast<float>(i),
                      300.0f + 3.0f * static_cast<float>(i));
        }
        std::unique_ptr<Weapon> weapon(CreateWeapon(id));
        weapon->Select();
        MoveMouse(500, 305);
        // Over a second with the trigger up: the minigun spins up in that time.
        Frames(*weapon, 70, kDt);
        std::ostringstream seen;
        std::string last;
        for (std::size_t f = 0; f < script.size() + 240; ++f) {
            if (f < script.size()) {
                for (char m : script[f]) {
                    if (m == 'd') {
                        Press(500, 305);
                    } else {
                        Release();
                    }
                }
            }
            Frame(*weapon, kDt, true);
            // Only the frames in which something changed, so that a difference reads plainly.
            std::ostringstream now;
            now << Score() << '/' << CrowManager::Get().GetKillCount() << '/'
                << ProjectileManager::Get().GetCount() << '/' << weapon->GetReloadFraction();
            if (now.str() != last) {
                seen << f << ':' << now.str() << ' ';
                last = now.str();
            }
        }
        weapon->Deselect();
        weapon.reset();
        ClearWorld();
        return seen.str();
    }
};

TEST_F(QuickClickWeaponTest, EveryWeaponFiresOnAQuickClickAsOnASlowOne) {
    struct Shape {
        const char* name;
        std::vector<std::string> quick;
        std::vector<std::string> slow;
    };
    const std::vector<std::string> held(40, "");
    const auto then = [](std::vector<std::string> first, const std::vector<std::string>& more) {
        first.insert(first.end(), more.begin(), more.end());
        first.push_back("u");
        return first;
    };
    const Shape shapes[] = {
        {"down and up in one frame", {"du"}, {"d", "u"}},
        {"down, up, down in one frame, then held", then({"dud"}, held),
         then({"d", "u", "d"}, held)},
        {"up without down", {"u"}, {""}},
    };
    for (std::int32_t i = 0; i < kWeaponCount; ++i) {
        const WeaponId id = WeaponAt(i);
        // Slow clicks do something with every weapon, so equal outcomes mean something.
        EXPECT_NE(Play(id, shapes[1].slow), Play(id, {""})) << "weapon " << i << " did nothing";
        for (const Shape& shape : shapes) {
            SCOPED_TRACE("weapon " + std::to_string(i) + ", " + shape.name);
            EXPECT_EQ(Play(id, shape.quick), Play(id, shape.slow));
        }
    }
}

}  // namespace

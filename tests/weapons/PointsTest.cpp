// Points for kills at once and for the automatic weapons' combos.
#include <gtest/gtest.h>

#include "weapons/Weapon.h"

namespace {

TEST(PointsTest, KillsAtOnceAndCombosUseTheirOwnExponents) {
    struct Case {
        int n;
        int kills;  // n^1.7
        int combo;  // n^1.64
    };
    const Case cases[] = {
        {0, 0, 0}, {1, 100, 100}, {2, 324, 311}, {3, 647, 606}, {4, 1055, 971}, {5, 1542, 1400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Weapon::KillPoints(c.n), c.kills) << c.n << " kills";
        EXPECT_EQ(Weapon::ComboPoints(c.n), c.combo) << c.n << " kills in a combo";
    }
}

}  // namespace

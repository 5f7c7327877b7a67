// The six town pieces carry the perches: under every crow's feet there is something opaque,
// and the crow's body (its centre and 8 x scale above it) is against the sky. The pieces join
// without a seam and are a black silhouette over a transparent sky.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "DataFiles.h"
#include "PerchTable.h"

namespace {

// Where two perches lie so close that a crow of one overlaps the support of the other, the
// body check cannot pass there; those stretches are listed here.
struct KnownException {
    int perch;
    double fromX, toX;  // level x range of the spots concerned
    const char* why;
};

const KnownException kExceptions[] = {
    {63, 3707, 3740, "the wire of perch 62 runs 10 px above it, through its crows' heads"},
    {66, 3901, 3911, "the wire of perch 62 runs through the crows at its start"},
};

bool excepted(int perch, double x) {
    for (const KnownException& e : kExceptions) {
        if (e.perch == perch && x >= e.fromX && x <= e.toX) {
            return true;
        }
    }
    return false;
}

class Town : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (int i = 0; i < 6; ++i) {
            std::string why;
            ASSERT_TRUE(
                datafiles::loadPicture("Siluett" + std::to_string(i) + ".png", pieces_[i], why))
                << why;
        }
    }
    // Alpha at level coordinates: column c of piece i shows level x = c - 1 + (i - 1) x 1021.
    static int alphaAt(double x, double y) {
        const int level = static_cast<int>(std::floor(x));
        const int piece = std::clamp((level + 1021) / 1021, 0, 5);
        const int column = level + 1 - (piece - 1) * 1021;
        const int row = static_cast<int>(std::floor(y));
        if (column < 0 || column > 1023 || row < 0 || row > 767) {
            return 0;
        }
        return pieces_[static_cast<std::size_t>(piece)].alpha(column, row);
    }
    static std::array<datafiles::Picture, 6> pieces_;
};

std::array<datafiles::Picture, 6> Town::pieces_;

// Every pixel along a line, and every half pixel of a point's stretch (the game may put the
// point's crow anywhere on it), both ends included.
std::vector<Spot> spotsOf(const Perch& p) {
    std::vector<Spot> out;
    if (!p.isLine) {
        const int steps = static_cast<int>(std::ceil(4.0 * p.halfWidth));
        for (int i = 0; i <= steps; ++i) {
            Spot s = p.a;
            s.x += steps == 0 ? 0.0 : p.halfWidth * (2.0 * i / steps - 1.0);
            out.push_back(s);
        }
        return out;
    }
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(p.b.x - p.a.x))));
    for (int i = 0; i <= steps; ++i) {
        out.push_back(p.at(static_cast<double>(i) / steps));
    }
    return out;
}

TEST_F(Town, SomethingLiesUnderEveryCrowsFeet) {
    for (const Perch& p : kPerches) {
        int missing = 0;
        for (const Spot& s : spotsOf(p)) {
            int support = 0;
            for (int k = 0; k < 3; ++k) {
                support = std::max(support, alphaAt(s.x, std::floor(s.footY()) + k));
            }
            if (support < 128 && ++missing <= 2) {
                ADD_FAILURE() << "perch " << p.number << ": nothing under the feet at (" << s.x
                              << ", " << s.footY() << ")";
            }
        }
        EXPECT_EQ(missing, 0) << "perch " << p.number;
    }
}

TEST_F(Town, EveryPerchedCrowIsSeenAgainstTheSky) {
    for (const Perch& p : kPerches) {
        int buried = 0;
        for (const Spot& s : spotsOf(p)) {
            if (excepted(p.number, s.x)) {
                continue;
            }
            const int centre = alphaAt(s.x, s.y);
            const int upper = alphaAt(s.x, s.y - 8.0 * s.scale);
            if ((centre >= 128 || upper >= 128) && ++buried <= 2) {
                ADD_FAILURE() << "perch " << p.number << ": crow at (" << s.x << ", " << s.y
                              << ") is not against the sky (" << centre << ", " << upper << ")";
            }
        }
        EXPECT_EQ(buried, 0) << "perch " << p.number;
    }
}

TEST_F(Town, KnownExceptionsAreReallyBlocked) {
    // An exception that no longer fails would hide a regression elsewhere: each listed stretch
    // still has at least one spot whose body meets the other perch's support.
    for (const KnownException& e : kExceptions) {
        int blocked = 0;
        for (const Spot& s : spotsOf(perch(e.perch))) {
            if (s.x >= e.fromX && s.x <= e.toX) {
                blocked +=
                    (alphaAt(s.x, s.y) >= 128 || alphaAt(s.x, s.y - 8.0 * s.scale) >= 128) ? 1 : 0;
            }
        }
        EXPECT_GT(blocked, 0) << "perch " << e.perch << " is no longer an exception: " << e.why;
    }
}

TEST_F(Town, PiecesJoinWithoutASeam) {
    // Neighbouring pieces overlap: columns 1021..1023 of piece i are columns 0..2 of piece i + 1.
    for (int i = 0; i < 5; ++i) {
        const datafiles::Picture& a = pieces_[static_cast<std::size_t>(i)];
        const datafiles::Picture& b = pieces_[static_cast<std::size_t>(i + 1)];
        for (int k = 0; k < 3; ++k) {
            for (int y = 0; y < 768; ++y) {
                ASSERT_EQ(std::memcmp(a.pixel(1021 + k, y), b.pixel(k, y), 4), 0)
                    << "pieces " << i << " and " << i + 1 << " differ at row " << y;
            }
        }
    }
}

TEST_F(Town, IsABlackSilhouetteOverTransparentSky) {
    for (std::size_t i = 0; i < 6; ++i) {
        const datafiles::Picture& p = pieces_[i];
        int skyline = 0;
        for (int x = 0; x < 1024; ++x) {
            EXPECT_EQ(p.alpha(x, 0), 0) << "piece " << i << " column " << x;
            EXPECT_EQ(p.alpha(x, 767), 255) << "piece " << i << " column " << x;
            // Solid from the ground down.
            for (int y = 716; y < 768; ++y) {
                ASSERT_EQ(p.alpha(x, y), 255) << "piece " << i << " at " << x << "," << y;
            }
            int top = 0;
            while (top < 768 && p.alpha(x, top) < 128) {
                ++top;
            }
            skyline += top;
        }
        // The town stands out from the sky: the outline is well above the ground on average.
        EXPECT_LT(skyline / 1024, 690) << "piece " << i << " is nearly empty";
        for (int y = 0; y < 768; y += 3) {
            for (int x = 0; x < 1024; x += 3) {
                const std::uint8_t* px = p.pixel(x, y);
                if (px[3] > 0) {
                    ASSERT_LT(px[0] + px[1] + px[2], 40)
                        << "piece " << i << " is not black at " << x << "," << y;
                }
            }
        }
    }
}

}  // namespace

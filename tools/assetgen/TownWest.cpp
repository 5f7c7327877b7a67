// The west of the skyline: farmland left of the play area, then the first streets of the town
// with a line of telephone poles (pieces 1 and 2).

#include <cmath>

#include "TownPlan.h"
#include "TreePainter.h"

namespace townplan {
namespace {

using Roof = TownPainter::Roof;

// A farm west of the town: barn with a gambrel roof, silo, farmhouse, windmill, fields.
void paintFarmland(TownPainter& t) {
    Rng rng(101);
    auto g = [](double x) { return groundY(x); };

    t.spruce(-975, g(-975) + 2, 150, 26, rng);
    t.spruce(-940, g(-940) + 2, 105, 19, rng);
    t.railFence(-1010, -790, g(-900), 17, 22);
    t.disc({-905, g(-905) + 3}, 15);  // haystacks
    t.disc({-872, g(-872) + 4}, 11);

    // Barn with a gambrel roof, a cupola and a silo beside it.
    t.building({{-770, 640}, {-758, 604}, {-700, 581}, {-642, 604}, {-630, 640}});
    t.rect(-706, 560, -694, 583);
    t.fill({{-709, 562}, {-700, 551}, {-691, 562}});
    t.rect(-700.6, 541, -699.4, 553);
    t.building({{-626, 566}, {-614, 556}, {-602, 566}});
    t.rect(-626, 566, -602, 712);

    // Farmhouse with two chimneys and a porch.
    t.building({{-560, 612}, {-548, 612}, {-515, 585}, {-482, 612}, {-470, 612}});
    t.chimney(-532, 600, 588, 7);
    t.chimney(-494, 598, 590, 6);
    t.house(-470, -448, 652, 636, Roof::Shed);
    t.spruce(-425, g(-425) + 2, 120, 21, rng);
    t.spruce(-402, g(-402) + 2, 85, 15, rng);
    t.railFence(-590, -330, g(-460), 15, 26);

    // Windmill: a tapering tower with a cap and four lattice sails.
    const Pt hub{-300, 566};
    t.fill({{-318, 712}, {-309, 572}, {-291, 572}, {-282, 712}});
    t.fill({{-311, 574}, {-300, 556}, {-289, 574}});
    t.disc(hub, 4.0);
    for (int k = 0; k < 4; ++k) {
        const double a = 0.35 + k * kPi / 2;
        const Pt dir{std::cos(a), std::sin(a)};
        const Pt side{-dir.y, dir.x};
        // The stock, the sail's outer edge, and the bars between them.
        t.taperedLimb({hub, hub + dir * 74.0}, 2.2, 1.6);
        t.taperedLimb({hub + dir * 18.0 + side * 10.0, hub + dir * 74.0 + side * 11.0}, 1.2, 1.2);
        for (int r = 0; r < 6; ++r) {
            const Pt bar = hub + dir * (22.0 + r * 10.0);
            t.taperedLimb({bar, bar + side * 10.5}, 1.0, 1.0);
        }
    }

    // The road into town: a lamp, a bare tree, a cottage, and the first pole of the line.
    t.streetLamp(-205, g(-205), 88, true);
    TreePainter tree(t, 7);
    tree.limb({{-60, g(-60) + 4}, {-62, 640}, {-58, 600}}, 11, 8, 3);
    tree.limb({{-58, 605}, {-80, 570}, {-104, 548}, {-118, 530}}, 6, 1.5, 10);
    tree.limb({{-58, 600}, {-50, 560}, {-54, 520}, {-46, 488}}, 6, 1.5, 10);
    tree.limb({{-57, 612}, {-30, 585}, {-8, 566}, {6, 548}}, 5, 1.5, 10);
    tree.limb({{-60, 620}, {-95, 604}, {-125, 598}}, 4, 1.2, 9);
    t.building({{-176, 630}, {-176, 626}, {-141, 596}, {-106, 626}, {-106, 630}});
    t.chimney(-124, 612, 598, 7);
    t.picketFence(-100, -72, g(-86), 13, 5);

    // Pole 0 and the two wires it carries to the first pole of the town.
    t.pole(-232, 424, 2.2, g(-232));
    t.rect(-244, 429, -220, 431.4);
    t.sagWire({-232, 431}, {78.5, 430.8}, 16, 1.3);
    t.sagWire({-232, 459}, {78.5, 460.1}, 14, 1.3);
}

// Piece 1: three houses under a pair of telephone wires, the poles of the line, low cottages.
void paintPiece1(TownPainter& t) {
    Rng rng(202);
    auto g = [](double x) { return groundY(x); };

    // Telephone poles. The wires of perches 1 and 8 run over the cross-arm of the pole at 659,
    // whose top is perch 3; the pole at 749 carries the wire of perches 8 and 4 on its top (11).
    t.pole(76, 424, 2.4, g(76));
    t.rect(62, 431.5, 90, 434);
    t.pole(659, footA(3).y, 2.2, g(659));
    ledge(t, 3);
    t.rect(651, 470.8, 667, 473.2);
    t.pole(749, footA(11).y, 2.2, g(749));
    ledge(t, 11);
    t.rect(740, 559.5, 758, 561.8);
    t.pole(937.6, footA(10).y, 1.6, g(937));

    // Upper wire: perches 1, 8 and 4, from the first pole to the pole at 937.
    t.band({{78.4, 430.8},
            footA(1),
            footB(1),
            {659, 470.3},
            footA(8),
            footB(8),
            {749, footA(11).y},
            footA(4),
            footB(4),
            {936.2, 515.3}},
           1.5);
    // Lower wire: perch 2, then hanging on to the pole at 749.
    t.band({{78.4, 460.1}, footA(2), footB(2), {659, 485.5}}, 1.3);
    t.sagWire({659, 486}, {749, 501}, 6, 1.3);
    // Wire of perch 9 from the pole at 749 to the pole at 937, and perch 10 on to the big house.
    t.band({{751, 558.9}, footA(9), footB(9), {936.2, 564.1}}, 1.5);
    t.band({footA(10), footB(10), {1013.5, 491.0}}, 1.5);

    // House of perch 5: hipped left end with a chimney, ridge along the perch, up against the
    // next house; a lean-to on its left.
    t.building({{118, 570}, {109, 570}, {109, 567}, footA(5), footB(5), {321, 541.0}});
    t.chimney(119, 556, 542, 6);
    t.house(88, 112, 646, 616, Roof::Shed);
    // House of perch 6: tall gable wall on the left, hipped right end with a chimney.
    t.building({{320.4, 541},
                {320.4, footA(6).y},
                footA(6),
                footB(6),
                {529, 553},
                {529, 556},
                {522, 556}});
    t.chimney(514, 545, 525, 6);
    t.spruce(535, g(535) + 2, 208, 10, rng);
    // House of perch 7, hipped at both ends, its right end behind the pole at 659.
    t.building({{545, 533},
                {537, 533},
                {537, 530},
                footA(7),
                footB(7),
                {667, 527},
                {667, 530},
                {661, 530}});
    // Under the wires between the poles: a cottage, and low houses under perches 4 and 9.
    t.house(671, 739, 566, 524, Roof::Gable);
    t.chimney(722, 545, 516, 6);
    t.house(770, 840, 640, 600, Roof::Gable);
    t.chimney(822, 620, 598, 6);
    t.house(858, 926, 636, 592, Roof::Hip, 28);
    t.chimney(900, 600, 586, 6);
    t.streetLamp(849, g(849), 74, false);
    t.picketFence(744, 766, g(755), 12, 5);
    t.picketFence(930, 944, g(937), 12, 5);
    // A cottage under the wire of perch 10.
    t.house(948, 1004, 584, 544, Roof::Gable);
    t.chimney(990, 560, 532, 6);
    t.spruce(20, g(20) + 2, 150, 20, rng);
    t.house(32, 68, 650, 618, Roof::Gable);
}

// Piece 2: the big house (perches 12 and 13) with a mast on its gable; a span wire with a
// hanging lamp (15, 16) from the mast to a tall pole; the long wire of perch 14 over a row of
// small houses; the block of perches 17 to 19.
void paintPiece2(TownPainter& t) {
    Rng rng(303);
    auto g = [](double x) { return groundY(x); };

    // The big house: its two roof slopes are the lines of perches 12 and 13.
    Pt a1 = footA(12), a2 = footB(12), b1 = footA(13), b2 = footB(13);
    double ma = (a2.y - a1.y) / (a2.x - a1.x), mb = (b2.y - b1.y) / (b2.x - b1.x);
    double apexX = (b1.y - a1.y + ma * a1.x - mb * b1.x) / (ma - mb);
    Pt apex{apexX, a1.y + ma * (apexX - a1.x)};
    Pt eaveL{1003, a1.y + ma * (1003 - a1.x)};
    Pt eaveR{1195.5, b1.y + mb * (1195.5 - b1.x)};
    t.fill({{1013, 768},
            {1013, eaveL.y + 3.2},
            {eaveL.x, eaveL.y + 3.2},
            eaveL,
            apex,
            eaveR,
            {eaveR.x, eaveR.y + 3.4},
            {1189, eaveR.y + 3.4},
            {1189, 768}});
    t.rect(apex.x - 0.7, 287, apex.x + 0.7, apex.y + 1);
    t.disc({apex.x, 286}, 1.8);

    // Span wire from the mast to the pole at 1992, pulled down by a lamp where 15 meets 16.
    Pt low{footB(15).x, (footB(15).y + footA(16).y) / 2};
    t.band({{apex.x, 290}, footA(15), low, footB(16), {1990, 344.9}}, 1.6);
    t.rect(low.x - 0.8, low.y + 1, low.x + 0.8, low.y + 6);
    t.fill({{low.x - 2.6, low.y + 5},
            {low.x + 2.6, low.y + 5},
            {low.x + 6.5, low.y + 12},
            {low.x - 6.5, low.y + 12}});
    t.disc({low.x, low.y + 12.5}, 2.2);
    t.pole(1992, 340, 2.6, g(1992));
    t.rect(1983, 344, 2001, 346.6);

    // The long wire of perch 14, from the big house to the block on the right.
    t.band({{1189, 430}, footA(14), footB(14), {1806.5, 428}}, 1.5);

    // A terrace of town houses under the long wire, all below it, wall to wall.
    t.house(1198, 1262, 500, 462, Roof::Gable);
    t.chimney(1248, 476, 456, 7);
    t.house(1262, 1370, 512, 480, Roof::Hip, 52);
    t.chimney(1286, 486, 468, 7);
    t.chimney(1346, 486, 468, 7);
    t.house(1370, 1426, 532, 488, Roof::Gable);
    t.antenna(1390, 505, 454, 16);
    t.spruce(1446, g(1446) + 2, 160, 16, rng);
    t.streetLamp(1462, g(1462), 78, true);
    t.house(1474, 1530, 506, 462, Roof::Gable);
    t.house(1530, 1586, 516, 474, Roof::Gable);
    t.house(1586, 1650, 530, 494, Roof::Hip, 24);
    t.chimney(1506, 480, 454, 6);
    t.chimney(1570, 492, 468, 6);
    t.chimney(1628, 504, 490, 6);
    t.streetLamp(1662, g(1662), 78, false);
    TreePainter tree(t, 17);
    tree.limb({{1688, g(1688) + 4}, {1689, 620}, {1687, 570}}, 7, 4.5, 3);
    tree.limb({{1687, 590}, {1672, 545}, {1664, 498}}, 4, 1.2, 12);
    tree.limb({{1687, 575}, {1699, 530}, {1706, 488}}, 4, 1.2, 12);
    tree.limb({{1688, 600}, {1700, 575}, {1708, 556}}, 3, 1.0, 12);
    t.house(1716, 1804, 498, 468, Roof::Shed);

    // The block of perches 17 to 19: a curved corner roof rising to a flat top.
    t.building({{1806.5, footA(17).y + 3.8},
                footA(17),
                footB(17),
                {1839.5, footB(17).y - 0.4},
                {1839.5, footA(18).y + 1.1},
                footA(18),
                footB(18),
                {1884, footA(19).y},
                footB(19),
                {1980, footB(19).y + 0.3},
                {1980, footB(19).y + 4},
                {1977, footB(19).y + 4}});

    // A house between the block and the middle of the town.
    t.house(2004, 2072, 566, 520, Roof::Gable);
    t.chimney(2054, 545, 514, 6);
}

}  // namespace

void paintWest(TownPainter& town) {
    paintFarmland(town);
    paintPiece1(town);
    paintPiece2(town);
}

}  // namespace townplan

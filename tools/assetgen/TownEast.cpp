// The east of the skyline: the middle of the town with the big tree (piece 3), the church and
// the wires beyond it (piece 4), and the fields with trees, a barn, a hay rack and a signpost
// (piece 5).

#include <cmath>

#include "TownPlan.h"
#include "TreePainter.h"

namespace townplan {
namespace {

using Roof = TownPainter::Roof;

constexpr double kChurchAxis = 3309.5;

double slope(Pt a, Pt b) {
    return (b.y - a.y) / (b.x - a.x);
}

// Piece 3: houses with chimneys and an antenna (41 to 46), the big tree (27 to 40), and a pair
// of wires (20 to 26) running from a tall pole in front down to a small pole far away.
void paintPiece3(TownPainter& t) {
    Rng rng(404);
    auto g = [](double x) { return groundY(x); };

    // Houses of perches 41 to 46.
    t.house(2082, 2144, 588, 545, Roof::Gable);
    t.chimney(2097, 570, footA(41).y, 6);
    ledge(t, 41);
    t.chimney(2129, 570, footA(42).y, 6);
    ledge(t, 42);
    t.house(2148, 2186, 562, 532, Roof::Gable);
    t.antenna(2156, 550, footA(44).y, 18);
    ledge(t, 44);
    t.chimney(2184.25, 558, footA(43).y, 5.5);
    ledge(t, 43);
    const Pt a45 = footA(45), b45 = footB(45), a46 = footA(46), b46 = footB(46);
    const double m45 = slope(a45, b45), m46 = slope(a46, b46);
    t.building({{2188, a46.y + m46 * (2188 - a46.x)},
                a46,
                b46,
                {2230.4, b46.y + m46 * 6.4},
                {2230.4, a45.y + m45 * (2230.4 - a45.x)},
                a45,
                b45,
                {2287, b45.y + m45 * 5},
                {2287, b45.y + m45 * 5 + 3},
                {2284, b45.y + m45 * 5 + 3}});
    t.streetLamp(2305, g(2305), 86, true);
    t.picketFence(2289, 2336, g(2312), 13, 5);

    // The big tree; every perch tip gets its own limb.
    TreePainter tree(t, 2718);
    // Trunk with a flared foot.
    t.fill({{2452, g(2452) + 4},
            {2466, 690},
            {2472, 660},
            {2488, 660},
            {2494, 690},
            {2510, g(2510) + 4}});
    tree.limb({{2480, g(2480) + 4}, {2479, 668}, {2479, 640}, {2481, 590}}, 21, 13, 0);
    tree.perchLimb({{2476, 632}, {2420, 602}, {2372, 590}, {2348, 587}}, perch(28), 9, 9);
    tree.perchLimb({{2468, 620}, {2408, 585}, {2372, 566}, {2354, 556}}, perch(27), 7, 9);
    tree.limb({{2480, 600}, {2448, 560}, {2414, 525}, {2398, 505}}, 11, 7, 6);
    tree.perchLimb({{2398, 505}, {2380, 482}, {2372, 466}}, perch(29), 6.5, 10);
    tree.perchLimb({{2400, 508}, {2402, 470}, {2396, 432}, {2393, 418}}, perch(30), 6.5, 10);
    tree.perchLimb({{2470, 560}, {2455, 495}, {2447, 450}, {2445, 425}}, perch(31), 6, 10);
    tree.limb({{2481, 592}, {2486, 540}, {2488, 480}}, 11, 8, 5);
    tree.perchLimb({{2488, 486}, {2480, 430}, {2475, 390}, {2473, 374}}, perch(32), 7, 10);
    tree.perchLimb({{2488, 480}, {2491, 445}, {2491, 422}}, perch(33), 5.5, 8);
    tree.perchLimb({{2489, 490}, {2500, 466}, {2504, 448}}, perch(34), 4.5, 8);
    tree.limb({{2482, 595}, {2514, 555}, {2538, 510}, {2546, 490}}, 11, 7, 6);
    tree.perchLimb({{2540, 505}, {2533, 460}, {2529, 422}}, perch(35), 5, 9);
    tree.perchLimb({{2546, 492}, {2542, 440}, {2539, 402}}, perch(36), 5.5, 9);
    tree.perchLimb({{2546, 490}, {2553, 430}, {2557, 372}}, perch(37), 5.5, 10);
    tree.perchLimb({{2546, 500}, {2568, 462}, {2580, 432}, {2584, 424}}, perch(38), 5, 10);
    tree.perchLimb({{2484, 605}, {2540, 560}, {2580, 515}, {2602, 482}}, perch(39), 7.5, 10);
    tree.perchLimb({{2484, 615}, {2548, 586}, {2592, 556}, {2616, 534}}, perch(40), 7, 10);
    // Limbs without crows fill out the crown.
    tree.limb({{2420, 603}, {2385, 615}, {2350, 628}, {2328, 632}}, 4.5, 1.2, 12);
    tree.limb({{2455, 500}, {2425, 460}, {2418, 420}}, 3.5, 1.0, 12);
    tree.limb({{2520, 545}, {2512, 470}, {2516, 400}}, 4.0, 1.0, 12);
    tree.limb({{2560, 540}, {2600, 520}, {2640, 512}}, 3.5, 1.0, 12);
    tree.limb({{2486, 540}, {2465, 470}, {2460, 380}}, 3.5, 1.0, 10);

    // Houses between the tree and the far pole.
    t.house(2636, 2700, 604, 560, Roof::Gable);
    t.chimney(2682, 580, 552, 7);
    t.house(2706, 2752, 642, 614, Roof::Hip, 16);
    t.spruce(2622, g(2622) + 2, 112, 14, rng);

    // The pair of wires: the upper one (20 to 23) and the lower one (24 to 26), from the small
    // pole far away at 2762 up to the tall pole in front at 2985.
    t.pole(2762.5, 537, 1.0, g(2762));
    t.band({{2763, footB(23).y + 0.713 * 6},
            footB(23),
            footA(23),
            footA(22),
            footA(21),
            footA(20),
            {2982.3, 333.8}},
           1.4);
    t.band({{2763, footB(26).y + 0.748 * 36},
            footB(26),
            footA(26),
            footA(25),
            footA(24),
            {2982.3, 371.4}},
           1.4);
    t.pole(2985.5, 326, 3.2, g(2985));
    t.rect(2979.5, 331.5, 2983, 336);
    t.rect(2979.5, 369.5, 2983, 374);
    t.rect(2989, 412, 3003, 442);  // transformer
    t.rect(2996, 442, 2998, 470);

    // Houses under the wires.
    t.house(2810, 2884, 612, 576, Roof::Hip, 36);
    t.chimney(2860, 590, 568, 6);
    t.house(2898, 2972, 592, 548, Roof::Gable);
    t.chimney(2950, 570, 542, 6);
    t.picketFence(2890, 2898, g(2894), 12, 4);

    // The house of perch 68, whose right roof slope leads down to the church tower.
    const Pt a68 = footA(68), b68 = footB(68);
    const double m68 = slope(a68, b68);
    t.building({{3000, 401},
                {2995, 401},
                {2995, 398},
                {3062, a68.y - m68 * 7 - 0.8},
                a68,
                b68,
                {3213, b68.y + m68 * 8},
                {3213, b68.y + m68 * 8 + 3.4},
                {3209, b68.y + m68 * 8 + 3.4}});
    t.chimney(3026, 380, 360, 8);
    // A churchyard wall with a gate between the house and the tower.
    t.rect(3209, 664, 3232, 768);
    t.fill({{3216, 664}, {3220.5, 652}, {3225, 664}});
}

// The church: a tower whose parapet dips towards an open belfry (55 to 58 stand on it), a
// flared skirt at the foot of the spire (47 to 52), the cross (53, 54), the nave (59 to 61).
void paintChurch(TownPainter& t) {
    // Parapet: through the feet of 56 and 58 on the left, 55 and 57 on the right.
    const Pt p56 = footA(56), p58 = footA(58), p55 = footA(55), p57 = footA(57);
    const double ml = slope(p56, p58), mr = slope(p57, p55);
    auto leftY = [&](double x) { return p56.y + ml * (x - p56.x); };
    auto rightY = [&](double x) { return p55.y + mr * (x - p55.x); };
    t.rect(3231, 286, 3390, 768);
    t.fill({{3227, leftY(3227)}, p56, p58, {3280, leftY(3280)}, {3280, 292}, {3227, 292}});
    t.fill({{3392, rightY(3392)}, p55, p57, {3339, rightY(3339)}, {3339, 292}, {3392, 292}});
    t.rect(3279, 238, 3340, 292);

    // The skirt: a thin flared roof from the spire out over the parapet.
    auto skirt = [&t](Pt outer, Pt mid, Pt inner, double dir) {
        const double m = slope(inner, mid);
        const double mo = slope(outer, mid);
        const Pt edge{outer.x - 3 * dir, outer.y - 3 * dir * mo};
        const Pt end{kChurchAxis - 29.5 * dir, inner.y + m * (kChurchAxis - 29.5 * dir - inner.x)};
        t.fill({edge,
                outer,
                mid,
                inner,
                end,
                {end.x, end.y + 6},
                {inner.x, inner.y + 2.4},
                {mid.x, mid.y + 2.0},
                {outer.x, outer.y + 2.0},
                {edge.x, edge.y + 1.7}});
        return end;
    };
    const Pt l = skirt(footA(47), footA(48), footA(49), 1);
    const Pt r = skirt(footA(50), footA(51), footA(52), -1);
    // Small steps on the skirt and the parapet carry the crows of 47 to 52 and 55 to 58.
    for (int n : {47, 48, 49, 50, 51, 52, 55, 56, 57, 58}) {
        ledge(t, n);
    }
    t.fill({{l.x, l.y + 5},
            l,
            {kChurchAxis - 2.8, 184},
            {kChurchAxis, 177},
            {kChurchAxis + 2.8, 184},
            r,
            {r.x, r.y + 5}});
    t.disc({kChurchAxis, 180}, 2.6);
    // Pillars of the open belfry, each with a bell hanging beside it.
    for (double dir : {1.0, -1.0}) {
        const double px = kChurchAxis - 52.0 * dir;
        const double parapet = dir > 0 ? leftY(px) : rightY(px);
        t.rect(px - 1.8, 247, px + 1.8, parapet + 2);
        const double bx = kChurchAxis - 40.5 * dir;
        t.rect(bx - 0.6, 244, bx + 0.6, 257);
        t.fill({{bx - 3, 256},
                {bx + 3, 256},
                {bx + 4.3, 262},
                {bx + 7, 268.5},
                {bx - 7, 268.5},
                {bx - 4.3, 262}});
        t.disc({bx, 269.5}, 1.4);
    }
    // The cross: perch 53 on its top, 54 on the end of its arm.
    t.rect(kChurchAxis - 1.05, footA(53).y, kChurchAxis + 1.05, 182);
    ledge(t, 53);
    const double arm = footA(54).x + perch(54).halfWidth + 1 - kChurchAxis;
    t.rect(kChurchAxis - arm, footA(54).y, kChurchAxis + arm, footA(54).y + 2.6);

    // The nave: its ridge runs through perches 59 to 61, with a small roof turret in a gap.
    t.building({{3389, footA(59).y},
                footA(59),
                footB(59),
                footA(60),
                footB(60),
                footA(61),
                footB(61),
                {3642, footB(61).y + 2.5},
                {3657, 440},
                {3657, 443},
                {3652, 443}});
    const double turretBase = footB(59).y + (footA(60).y - footB(59).y) * 21.0 / 41.0;
    t.checkedRect(3494, turretBase - 11, 3506, turretBase + 2);
    t.fill({{3494, turretBase - 10}, {3500, 342}, {3506, turretBase - 10}});
    t.checkedRect(3499.3, 331, 3500.7, 343);
    t.checkedRect(3496.5, 334.5, 3503.5, 335.8);
    // Apse at the east end.
    cairo_t* cr = t.cr();
    cairo_new_path(cr);
    cairo_move_to(cr, 3652, 768);
    cairo_line_to(cr, 3652, 456);
    cairo_curve_to(cr, 3668, 452, 3684, 462, 3689, 478);
    cairo_line_to(cr, 3689, 768);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Piece 4: the church, a pole with three wires (62 to 64) to a second pole that carries the
// lowest of them, and on to a third pole (65 to 67).
void paintPiece4(TownPainter& t) {
    auto g = [](double x) { return groundY(x); };
    paintChurch(t);

    // The middle wire (63, 66) rests on the top of the pole at 3864, the lowest (64, 67) is
    // tied to its side, the upper one (62, 65) passes above it; all end at the pole at 4077.
    t.pole(3697, 452, 2.2, g(3697));
    t.rect(3696, 460.5, 3701, 463);
    t.rect(3696, 470.5, 3701, 473);
    t.rect(3696, 480.5, 3701, 483);
    auto dirOf = [](int n) { return normalised(footB(n) - footA(n)); };
    Polyline wa{{3699, 461.7}, footA(62)};
    for (Pt p : fillet(footB(62), dirOf(62), footA(65), dirOf(65))) {
        wa.push_back(p);
    }
    wa.push_back(footB(65));
    wa.push_back({4075.5, 590.3});
    t.band(wa, 1.4);
    Polyline wb{{3699, 471.9}, footA(63)};
    for (Pt p : fillet(footB(63), dirOf(63), footA(66), dirOf(66))) {
        wb.push_back(p);
    }
    wb.push_back(footB(66));
    wb.push_back({4075.5, 598.9});
    t.band(wb, 1.4);
    t.band({{3699, 481.9},
            footA(64),
            footB(64),
            {3862, 518.6},
            {3866, 519.3},
            footA(67),
            footB(67),
            {4075.5, 609.4}},
           1.4);
    const double topB = footA(63).y + slope(footA(63), footB(63)) * (3864 - footA(63).x);
    t.pole(3864, topB, 1.8, g(3864));
    t.pole(4077.5, 586, 2.0, g(4077));

    // Houses under the wires.
    t.house(3718, 3846, 566, 532, Roof::Hip, 70);
    t.chimney(3760, 540, 520, 7);
    t.chimney(3808, 540, 522, 6);
    t.house(3900, 3944, 606, 570, Roof::Gable);
    t.house(3954, 4054, 646, 616, Roof::Hip, 50);
    t.chimney(3990, 628, 610, 6);
    t.streetLamp(3875, g(3875), 74, false);
    t.picketFence(3848, 3860, g(3854), 12, 4);
}

// Piece 5: fields east of the town.
void paintPiece5(TownPainter& t) {
    Rng rng(505);
    auto g = [](double x) { return groundY(x); };

    // The tree of perches 83 to 88, with a long low limb (73, 74) reaching east under the wire.
    TreePainter tree(t, 31337);
    t.fill({{4224, g(4224) + 4},
            {4236, 690},
            {4240, 670},
            {4252, 670},
            {4255, 690},
            {4266, g(4266) + 4}});
    tree.limb({{4245, g(4245) + 6}, {4245, 660}, {4247, 600}, {4245, 546}}, 16, 9, 0);
    tree.perchLimb({{4245, 548}, {4232, 520}, {4223, 498}}, perch(84), 6, 9);
    tree.perchLimb({{4240, 534}, {4224, 524}, {4214, 520}}, perch(83), 4, 7);
    tree.perchLimb({{4246, 548}, {4247, 500}, {4248, 452}}, perch(85), 6, 9);
    tree.perchLimb({{4247, 522}, {4257, 502}, {4264, 492}}, perch(86), 4, 6);
    tree.perchLimb({{4246, 544}, {4262, 522}, {4276, 514}}, perch(87), 5, 4);
    tree.limb({{4262, 522}, {4290, 508}, {4306, 503}}, 4, 3.4, 0);
    tree.perchLimb({{4290, 508}, {4306, 502}, {4314, 500}}, perch(88), 3.6, 0);
    tree.limb({{4243, 585}, {4210, 560}, {4180, 548}, {4160, 546}}, 6, 1.2, 12);
    tree.limb({{4236, 530}, {4229, 470}, {4231, 430}}, 3.5, 1.0, 12);
    tree.limb({{4247, 505}, {4262, 450}, {4270, 420}}, 3.5, 1.0, 10);
    const Pt a73 = footA(73), b74 = footB(74);
    const Polyline low{{4248, 606}, {4300, 586}, a73, footB(73), b74, {b74.x + 8, b74.y - 2.2}};
    const std::vector<double> lowThickness{8, 6.5, 5, 3.6, 2.4, 1.8};
    t.band(low, lowThickness);
    tree.twigsUnder(low, lowThickness, 9);

    // The wire of perches 69 to 72 on three poles; the kinks at 4417 and 4834 are small.
    t.pole(4270, footA(69).y + 0.25, 1.8, g(4270));
    t.pole(4595, footA(71).y, 1.6, g(4595));
    t.pole(4952.5, footB(72).y - 1.9, 1.8, g(4952));
    t.band({{4268.5, footA(69).y + 0.3},
            footA(69),
            footA(70),
            footA(71),
            footA(72),
            footB(72),
            {4951, footB(72).y + 0.1}},
           1.4);

    // A hay rack: two legs crossing at the top (77, 78), with rails between them, and
    // haystacks beside it.
    const Pt a77 = footA(77), b77 = footB(77), a78 = footA(78), b78 = footB(78);
    const double m77 = slope(a77, b77), m78 = slope(a78, b78);
    const double apexX = (a78.y - a77.y + m77 * a77.x - m78 * a78.x) / (m77 - m78);
    const Pt apex{apexX, a77.y + m77 * (apexX - a77.x)};
    t.band({{a77.x - 3, a77.y - m77 * 3}, a77, b77, {b77.x + 1.4, b77.y + m77 * 1.4}}, 3.2);
    t.band({apex, a78, b78, {b78.x + 3, b78.y + m78 * 3}}, 3.2);
    for (double y : {628.0, 652.0, 676.0}) {
        const double xl = a77.x + (y - a77.y) / m77 + 3.0;
        const double xr = a78.x + (y - a78.y) / m78 - 3.0;
        t.rect(xl, y, xr, y + 2.2);
    }
    t.disc({4404, g(4404) + 2}, 14);
    t.disc({4380, g(4380) + 4}, 10);

    // A barn with a gambrel roof and a cupola, below the wire.
    t.building({{4550, 642},
                {4541, 642},
                {4541, 639},
                {4553, 607},
                {4608, 587},
                {4664, 587},
                {4719, 607},
                {4731, 639},
                {4731, 642},
                {4722, 642}});
    t.rect(4630, 572, 4642, 589);
    t.fill({{4627, 574}, {4636, 563}, {4645, 574}});
    t.rect(4635.4, 552, 4636.6, 565);
    t.railFence(4500, 4540, g(4520), 15, 20);
    t.railFence(4731, 4742, g(4736), 15, 11);

    // Signpost: perch 81 on its top, 80 on the sign pointing east, 79 on the one pointing west;
    // a stone by the road for 82.
    const Pt p81 = footA(81), p80 = footA(80), p79 = footA(79), p82 = footA(82);
    t.rect(p81.x - 1.5, p81.y + 1.2, p81.x + 1.5, g(p81.x) + 4);
    // The post's cap and the signs' flat tops reach past the stretches of 81, 80 and 79.
    const double cap = perch(81).halfWidth + 1.0;
    t.rect(p81.x - cap, p81.y, p81.x + cap, p81.y + 1.6);
    const double eastTip = p80.x + perch(80).halfWidth + 1.0;
    t.fill({{p81.x + 1, p80.y},
            {eastTip, p80.y},
            {eastTip + 5, p80.y + 4.9},
            {eastTip, p80.y + 9.8},
            {p81.x + 1, p80.y + 9.8}});
    const double westTip = p79.x - perch(79).halfWidth - 1.0;
    t.fill({{p81.x - 1, p79.y},
            {westTip, p79.y},
            {westTip - 5, p79.y + 4.9},
            {westTip, p79.y + 9.8},
            {p81.x - 1, p79.y + 9.8}});
    cairo_t* cr = t.cr();
    cairo_save(cr);
    // A long, low stone: its top stays within half a pixel of the feet over 82's stretch.
    cairo_translate(cr, p82.x, p82.y + 4.6);
    cairo_scale(cr, 2.0 * perch(82).halfWidth + 1.0, 4.6);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);

    // The tree of perches 89 to 96, with a long limb (75, 76) reaching west.
    TreePainter east(t, 4242);
    t.fill({{4994, g(4994) + 4},
            {5005, 690},
            {5008, 670},
            {5020, 670},
            {5024, 690},
            {5034, g(5034) + 4}});
    east.limb({{5014, g(5014) + 6}, {5013, 660}, {5011, 600}, {5012, 546}}, 17, 9, 0);
    east.perchLimb({{5012, 548}, {5011, 520}, {5010, 508}}, perch(91), 7, 0);
    east.limb({{5011, 548}, {4995, 525}, {4982, 506}}, 6, 4.5, 7);
    east.perchLimb({{4982, 506}, {4970, 496}, {4965, 492}}, perch(89), 4, 5);
    east.perchLimb({{4982, 508}, {4985, 480}, {4983, 456}}, perch(90), 4.5, 8);
    east.limb({{5013, 548}, {5028, 522}, {5036, 502}}, 6.5, 4.5, 6);
    east.perchLimb({{5036, 504}, {5033, 486}, {5032, 478}}, perch(92), 3.8, 0);
    east.perchLimb({{5036, 502}, {5044, 472}, {5046, 456}}, perch(93), 4, 6);
    east.perchLimb({{5037, 505}, {5051, 478}, {5056, 452}, {5055, 432}}, perch(94), 4, 8);
    east.limb({{5014, 552}, {5045, 532}, {5066, 506}}, 6.5, 4.5, 6);
    east.perchLimb({{5066, 508}, {5072, 462}, {5075, 430}}, perch(95), 4.5, 8);
    east.perchLimb({{5066, 506}, {5085, 492}, {5093, 484}}, perch(96), 3.6, 4);
    east.limb({{5014, 590}, {5050, 575}, {5085, 560}, {5106, 556}}, 6, 1.5, 12);
    east.limb({{5012, 560}, {5005, 470}, {5008, 410}}, 3.5, 1.0, 12);
    east.limb({{5040, 525}, {5062, 440}, {5090, 400}}, 3.2, 1.0, 10);
    const Pt a75 = footA(75), b75 = footB(75), b76 = footB(76);
    const Polyline reach{{a75.x - 8, a75.y - 2.7}, a75, b75, b76, {5000, 642}, {5012, 648}};
    const std::vector<double> reachThickness{1.8, 2.4, 4.0, 5.5, 8, 9};
    t.band(reach, reachThickness);
    east.twigsUnder(reach, reachThickness, 9);

    // Fences and trees in the fields.
    t.railFence(4100, 4196, g(4150), 16, 24);
    t.spruce(4130, g(4130) + 2, 90, 15, rng);
    t.spruce(4905, g(4905) + 2, 70, 12, rng);
    t.railFence(5040, 5107, g(5070), 15, 22);
}

}  // namespace

void paintEast(TownPainter& town) {
    paintPiece3(town);
    paintPiece4(town);
    paintPiece5(town);
}

}  // namespace townplan

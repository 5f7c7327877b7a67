#pragma once

#include <cstdint>

#include "engine/AnimationTable.h"

// What the start-up loads besides the sounds (their list sits beside their ids, in
// engine/SoundId.h), in order: a flip-book sequence's number is its position among them.

// The flip-book sequences, by number: the crow's wing beat, the title building up and down, and
// the feather's spin.
inline constexpr std::int32_t kSequence0[] = {0, 1, 2, 1, kAnimationLoop};
inline constexpr std::int32_t kSequence1[] = {4, 3, 2, 1, 0, kAnimationStop};
inline constexpr std::int32_t kSequence2[] = {0, 1, 2, 3, 4, kAnimationStop};
inline constexpr std::int32_t kSequence3[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, kAnimationLoop};

// The textures loaded before the shared scene is built: every texture the game uses, except the
// six silhouettes the scene loads itself, so that a missing one stops the start instead of a
// screen that opens later (the name box's caret only at the end of a whole game).
inline constexpr const char16_t* kStartupTextures[] = {
    u"Graphics/Arrow.png",         u"Graphics/BlackHole.png",
    u"Graphics/Cat.png",           u"Graphics/Cell.png",
    u"Graphics/Brasswick.png",     u"Graphics/CloudPart.png",
    u"Graphics/Crosshair.png",     u"Graphics/Cursor.png",
    u"Graphics/Feather.png",       u"Graphics/FranklinGothicDemiCond18.png",
    u"Graphics/Gradient.png",      u"Graphics/KommunvapenR.png",
    u"Graphics/KrakaFallande.png", u"Graphics/KrakaFlygande.png",
    u"Graphics/KrakaSittande.png", u"Graphics/TarnvikKommun.png",
    u"Graphics/LoadingIcon.png",   u"Graphics/MenyKnapparEN.png",
    u"Graphics/Mouse.png",         u"Graphics/MouseArrow.png",
    u"Graphics/NameBG.png",        u"Graphics/NuclearMissile.png",
    u"Graphics/NukeCloud.png",     u"Graphics/Numbers36.png",
    u"Graphics/Rocket.png",        u"Graphics/Scrollbar.png",
    u"Graphics/TitleEN.png",       u"Graphics/TopplistaRam.png",
    u"Graphics/Vapen.png",         u"Graphics/VapenBakgrund.png",
    u"Graphics/White.png",         u"Graphics/ColorsG.png",
    u"Graphics/Tinderleaf.png",    u"Graphics/Paused.png",
    u"Graphics/ShotEffects.png",   u"Graphics/NukeFlash.png",
    u"Graphics/CatBrawl.png",      u"Graphics/ReloadGauge.png",
    u"Graphics/GameEnd.png",       u"Graphics/SoundLevel.png",
};

#pragma once

#include <cstdint>
#include <iterator>

// The game's sounds. The start-up loads kSounds in this order, so that each sound's id (its
// position in the SoundManager) is the value of its name here; every caller names a sound this
// way, never by number.
enum class SoundId : std::int32_t {
    Menu,
    AmbientBackground,
    Click,
    Pistol,
    Rifle,
    BowShoot,
    BowHit,
    Shotgun,
    AssaultRifle,
    CatShoot,
    CatHit,
    MinigunBackground,
    MinigunRelease,
    MinigunShoot,
    RocketLauncher,
    IonCannonBackground,
    IonCannonShoot,
    Nuclear,
    ChangeSilhouette,
    CrowsFlyAway,
    Poof,
    Crow1,
    Crow2,
    Crow3,
    Crow4,
    Crow5,
    Count,  // not a sound: the number of them, so that every new id must have its name below
};

inline constexpr std::int32_t kSoundCount = static_cast<std::int32_t>(SoundId::Count);

// A sound's id as the SoundManager counts it: its position in the order of loading.
constexpr std::int32_t SoundIndex(SoundId id) {
    return static_cast<std::int32_t>(id);
}

// One sound of the start-up list: its id and the name the SoundManager loads it under (the data
// folder and the ".ogg" extension are added there).
struct SoundName {
    SoundId id;
    const char16_t* name;
};

// The sounds in the order of loading.
inline constexpr SoundName kSounds[] = {
    {SoundId::Menu, u"Sounds/Menu"},
    {SoundId::AmbientBackground, u"Sounds/AmbientBackground"},
    {SoundId::Click, u"Sounds/Click"},
    {SoundId::Pistol, u"Sounds/Pistol"},
    {SoundId::Rifle, u"Sounds/Rifle"},
    {SoundId::BowShoot, u"Sounds/BowShoot"},
    {SoundId::BowHit, u"Sounds/BowHit"},
    {SoundId::Shotgun, u"Sounds/Shotgun"},
    {SoundId::AssaultRifle, u"Sounds/AssaultRifle"},
    {SoundId::CatShoot, u"Sounds/CatShoot"},
    {SoundId::CatHit, u"Sounds/CatHit"},
    {SoundId::MinigunBackground, u"Sounds/MinigunBackground"},
    {SoundId::MinigunRelease, u"Sounds/MinigunRelease"},
    {SoundId::MinigunShoot, u"Sounds/MinigunShoot"},
    {SoundId::RocketLauncher, u"Sounds/RocketLauncher"},
    {SoundId::IonCannonBackground, u"Sounds/IonCannonBackground"},
    {SoundId::IonCannonShoot, u"Sounds/IonCannonShoot"},
    {SoundId::Nuclear, u"Sounds/Nuclear"},
    {SoundId::ChangeSilhouette, u"Sounds/ChangeSilhouette"},
    {SoundId::CrowsFlyAway, u"Sounds/CrowsFlyAway"},
    {SoundId::Poof, u"Sounds/Poof"},
    {SoundId::Crow1, u"Sounds/Crow1"},
    {SoundId::Crow2, u"Sounds/Crow2"},
    {SoundId::Crow3, u"Sounds/Crow3"},
    {SoundId::Crow4, u"Sounds/Crow4"},
    {SoundId::Crow5, u"Sounds/Crow5"},
};

static_assert(std::size(kSounds) == kSoundCount, "one name for each sound id");

namespace sound_id_detail {
constexpr bool EveryNameSitsAtItsId() {
    for (std::int32_t i = 0; i < kSoundCount; ++i) {
        if (SoundIndex(kSounds[i].id) != i) {
            return false;
        }
    }
    return true;
}
}  // namespace sound_id_detail

static_assert(sound_id_detail::EveryNameSitsAtItsId(), "the names are listed in id order");

// The crow cries Crow1 to Crow5 follow each other: cry n (0 to 4) of them.
inline constexpr std::int32_t kCrowCryCount = 5;
static_assert(SoundIndex(SoundId::Crow5) - SoundIndex(SoundId::Crow1) + 1 == kCrowCryCount);

constexpr SoundId CrowCry(std::int32_t n) {
    return static_cast<SoundId>(SoundIndex(SoundId::Crow1) + n);
}

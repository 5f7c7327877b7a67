/*
 * Builds the whole data folder in one run. Painters fill an AssetSet in memory first, so a font
 * that cannot be opened or rendered stops the run before any picture is written, with at most the
 * two folders created. The pictures then go to disk, followed by the font metrics, and sounds are
 * synthesized and encoded after that. The contact sheet and icons come last, because the sheet
 * takes the collected pictures, the perch findings and the paths of the finished sound files. The
 * first failure ends the run with a message in `error`, and files written before it stay on disk.
 */
#include "AssetGenerator.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>

#include "AssetSet.h"
#include "BitmapFont.h"
#include "Branding.h"
#include "ContactSheet.h"
#include "Crosshairs.h"
#include "Crows.h"
#include "Effects.h"
#include "FontFace.h"
#include "Icon.h"
#include "OggEncoder.h"
#include "Plates.h"
#include "PngFile.h"
#include "Props.h"
#include "Sky.h"
#include "Sounds.h"
#include "Town.h"
#include "UiImages.h"
#include "Weapons.h"

namespace {

// Measures the stages of a run back to back: each lap covers the time since the previous lap, or
// since construction for the first one. It uses the steady clock, so a change of the system time
// cannot distort a lap.
class Stopwatch {
public:
    explicit Stopwatch(bool verbose) : verbose_(verbose), last_(std::chrono::steady_clock::now()) {}
    void lap(const char* what) {
        auto now = std::chrono::steady_clock::now();
        if (verbose_) {
            std::printf("  %-28s %6.3f s\n", what,
                        std::chrono::duration<double>(now - last_).count());
        }
        last_ = now;
    }

private:
    bool verbose_;
    std::chrono::steady_clock::time_point last_;
};

// Replaces the file with exactly `size` bytes; binary mode keeps Windows from altering newline
// bytes. A failed write can leave a partial file behind.
bool writeFile(const std::string& path, const void* data, std::size_t size, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f != nullptr && std::fwrite(data, 1, size, f) == size;
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here although
    // fwrite reported success.
    if (f != nullptr && std::fclose(f) != 0) {
        ok = false;
    }
    if (!ok) {
        error = "cannot write " + path;
    }
    return ok;
}

// Encodes a sound; lossy coding can push sharp transients past their level, so the file is
// decoded again and, if it comes too close to full scale, encoded once more a little quieter.
bool writeSound(const std::string& path, SoundAsset& sound, int serial, std::string& error) {
    constexpr double kLimit = 0.9;
    // Six encodings at most. The scaling below changes the caller's buffers in place and adds up
    // over the attempts, so `sound` stays quieter after the call. Each attempt writes to the same
    // path, and giving up leaves the last one there.
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (!writeOggVorbis(path, sound.channels, serial, 0.4f, error)) {
            return false;
        }
        // The peak is measured on the decoded file, not on the buffers, since the overshoot arises
        // in the coding. A negative result means that decoding failed.
        const double peak = decodedPeak(path);
        if (peak < 0.0) {
            error = "cannot decode " + path + " again";
            return false;
        }
        if (peak <= kLimit) {
            return true;
        }
        // Aims 3% below the limit, because the next encoding may overshoot again. A peak of 1.2
        // gives k = 0.9 / 1.2 * 0.97 = 0.7275, which brings the peak to about 0.873. All channels
        // get the same factor, which keeps their balance.
        const float k = static_cast<float>(kLimit / peak * 0.97);
        for (synth::Buffer& b : sound.channels) {
            for (float& v : b) {
                v *= k;
            }
        }
    }
    error = "cannot keep " + path + " below full scale";
    return false;
}

}  // namespace

bool generateAssets(const GeneratorOptions& options, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path graphics = fs::path(options.outDir) / "Graphics";
    const fs::path sounds = fs::path(options.outDir) / "Sounds";
    std::error_code ec;
    fs::create_directories(graphics, ec);
    fs::create_directories(sounds, ec);
    // The error codes above are not read; what counts is that both folders exist now, whether new
    // or left from an earlier run.
    if (!fs::is_directory(graphics) || !fs::is_directory(sounds)) {
        error = "cannot create the folders under " + options.outDir;
        return false;
    }
    FontFace labels;
    if (!labels.open(options.fontPath, error)) {
        return false;
    }
    Stopwatch watch(options.verbose);

    AssetSet assets;
    assets.add("Gradient.png", paintSkyGradient());
    assets.add("KrakaSittande.png", paintSittingCrows());
    assets.add("KrakaFlygande.png", paintFlyingCrows());
    assets.add("KrakaFallande.png", paintFallingCrows());
    assets.add("Feather.png", paintFeathers());
    watch.lap("crows");
    assets.add("CloudPart.png", paintCloudPart());
    assets.add("NukeCloud.png", paintNukeCloud());
    assets.add("BlackHole.png", paintBlackHole());
    assets.add("Cat.png", paintCat());
    assets.add("Arrow.png", paintArrows());
    assets.add("Rocket.png", paintRocket());
    assets.add("NuclearMissile.png", paintNuclearMissile());
    assets.add("ShotEffects.png", paintShotEffects());
    assets.add("NukeFlash.png", paintNukeFlash());
    assets.add("CatBrawl.png", paintCatBrawl());
    watch.lap("props and effects");
    assets.add("White.png", paintWhite());
    assets.add("Cell.png", paintCell());
    assets.add("ColorsG.png", paintColorSwatch());
    assets.add("Crosshair.png", paintCrosshairs());
    assets.add("Cursor.png", paintCursor());
    assets.add("Mouse.png", paintMouse());
    assets.add("MouseArrow.png", paintMouseArrow());
    assets.add("NameBG.png", paintNameTag());
    assets.add("LoadingIcon.png", paintLoadingIcon());
    assets.add("Numbers36.png", paintNumbers(labels));
    assets.add("Scrollbar.png", paintScrollbar());
    assets.add("ReloadGauge.png", paintReloadGauge());
    assets.add("Vapen.png", paintWeapons());
    assets.add("VapenBakgrund.png", paintWeaponPlates());
    assets.add("MenyKnapparEN.png", paintMenuButtons(labels));
    assets.add("TopplistaRam.png", paintHighScoreFrame(labels));
    assets.add("Paused.png", paintPausePlate(labels));
    assets.add("GameEnd.png", paintGameEndPlates());
    assets.add("SoundLevel.png", paintSoundLevel());
    assets.add("WindowIcon.png", paintIcon(kWindowIconSize));
    assets.add("TitleEN.png", paintTitle(labels));
    assets.add("KommunvapenR.png", paintCoatOfArms());
    assets.add("TarnvikKommun.png", paintTownLogo(labels));
    assets.add("Brasswick.png", paintStudioLogo(labels));
    assets.add("Tinderleaf.png", paintPartnerLogo(labels));
    BitmapFont bitmapFont;
    FontFace glyphs;  // a face of its own: sizing it must not disturb Cairo's use of `labels`
    if (!glyphs.open(options.fontPath, error) || !renderBitmapFont(glyphs, bitmapFont, error)) {
        return false;
    }
    assets.add("FranklinGothicDemiCond18.png", bitmapFont.texture);
    watch.lap("interface and font");
    TownPieces town = paintTown();
    // Each piece is copied into the set, so `town.pieces` is still intact for the perch check
    // below.
    for (int i = 0; i < 6; ++i) {
        assets.add("Siluett" + std::to_string(i) + ".png",
                   town.pieces[static_cast<std::size_t>(i)]);
    }
    watch.lap("town");
    // Two perches of the table lie so close that a crow of one meets the other's wire; the
    // check reports those spots, and any new ones, so that changes to the town can be judged.
    std::vector<PerchProblem> problems = checkPerches(town.pieces);
    // Gathers each perch once and in ascending order, however many spots it has. Findings at
    // perches 7, 3 and 7 are reported as 3 spots of perches 3, 7.
    std::set<int> flagged;
    for (const PerchProblem& p : problems) {
        flagged.insert(p.perch);
        if (options.verbose) {
            std::printf("  perch %d: %s\n", p.perch, p.what.c_str());
        }
    }
    if (!flagged.empty()) {
        std::string list;
        for (int n : flagged) {
            list += (list.empty() ? "" : ", ") + std::to_string(n);
        }
        // Printed even without --verbose, but only as a notice: findings do not make the run fail.
        std::printf(
            "assetgen: perch check: %zu spots of perches %s touch something "
            "(--verbose lists them)\n",
            problems.size(), list.c_str());
    }

    for (const NamedImage& n : assets.images()) {
        // Works on a copy, so the bled edges go only into the PNG file and the contact sheet later
        // gets the pictures as painted.
        Image image = n.image;
        image.bleedEdges(2);
        if (!writePng((graphics / n.name).string(), image, error)) {
            return false;
        }
    }
    // These metrics come from the same rendering as the font texture written above, and the two
    // must stay a pair: the cell size stored here is what locates the glyphs in that texture.
    if (!writeFile((graphics / "FranklinGothicDemiCond18.bfw").string(), bitmapFont.metrics.data(),
                   bitmapFont.metrics.size(), error)) {
        return false;
    }
    watch.lap("png files");
    std::vector<SoundAsset> soundAssets = makeSounds();
    watch.lap("sound synthesis");
    // Numbers the sounds from 1 in the order they were made. Repeated encodings of one sound keep
    // its number, as it is passed by value.
    int serial = 1;
    std::vector<std::string> soundFiles;
    for (SoundAsset& sound : soundAssets) {
        soundFiles.push_back((sounds / sound.name).string());
        if (!writeSound(soundFiles.back(), sound, serial++, error)) {
            return false;
        }
    }
    watch.lap("vorbis encoding");
    if (!options.previewPath.empty()) {
        if (!writeContactSheet(options.previewPath, assets, labels, problems, soundFiles, error)) {
            return false;
        }
        watch.lap("contact sheet");
    }
    if (!options.iconPath.empty() && !writePng(options.iconPath, paintIcon(), error)) {
        return false;
    }
    if (!options.iconThemeDir.empty()) {
        for (int size : kIconSizes) {
            const std::string edge = std::to_string(size);
            const std::filesystem::path folder =
                std::filesystem::path(options.iconThemeDir) / (edge + "x" + edge) / "apps";
            std::error_code made;
            std::filesystem::create_directories(folder, made);
            // A folder error skips the PNG and gets its message here; otherwise writePng has
            // already filled `error`, which is kept. A size of 48 would go into 48x48/apps.
            if (made ||
                !writePng((folder / "crow-of-tarnvik.png").string(), paintIcon(size), error)) {
                error = made ? "cannot make " + folder.string() + ": " + made.message() : error;
                return false;
            }
        }
    }
    return true;
}

// assetgen: writes the game's data folder. Usage:
//   assetgen --out <Source folder> --font <TrueType face> [--preview <contact sheet .png>]
//            [--icon <icon .png>] [--icon-theme <folder>]
// Every file is made from code with fixed seeds, so every run writes the same bytes. Only the
// generated files are written; anything else in the folder (such as HighScores.bin) is left
// alone.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "AssetGenerator.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: assetgen --out <Source folder> --font <face.ttf> [--preview <png>] "
                 "[--icon <png>] [--icon-theme <folder>] [--verbose]\n");
}

}  // namespace

int main(int argc, char** argv) {
    GeneratorOptions options;
    for (int i = 1; i < argc; ++i) {
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                return false;
            }
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (std::strcmp(argv[i], "--out") == 0) {
            ok = value(options.outDir);
        } else if (std::strcmp(argv[i], "--font") == 0) {
            ok = value(options.fontPath);
        } else if (std::strcmp(argv[i], "--preview") == 0) {
            ok = value(options.previewPath);
        } else if (std::strcmp(argv[i], "--icon") == 0) {
            ok = value(options.iconPath);
        } else if (std::strcmp(argv[i], "--icon-theme") == 0) {
            ok = value(options.iconThemeDir);
        } else if (std::strcmp(argv[i], "--verbose") == 0) {
            options.verbose = true;
        } else {
            ok = false;
        }
        if (!ok) {
            usage();
            return 2;
        }
    }
    if (options.outDir.empty() || options.fontPath.empty()) {
        usage();
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    if (!generateAssets(options, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: wrote %s in %.2f s\n", options.outDir.c_str(), seconds);
    return 0;
}

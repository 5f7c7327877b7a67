#pragma once
// Makes and writes every file of the data folder: Graphics/*.png, the bitmap font's metrics
// Graphics/FranklinGothicDemiCond18.bfw and Sounds/*.ogg; optionally the contact sheet and the
// program's icon.

#include <string>

struct GeneratorOptions {
    std::string outDir;       // the data folder, e.g. <run folder>/Source
    std::string fontPath;     // the TrueType face for the font and all labels
    std::string previewPath;  // contact sheet to write; empty for none
    std::string iconPath;     // the icon (256 x 256 PNG) to write; empty for none
    // A folder to receive the icon at every theme size, as <N>x<N>/apps/crow-of-tarnvik.png
    // (the layout of an icon theme such as hicolor); empty for none.
    std::string iconThemeDir;
    bool verbose = false;  // print timings and perch findings
};

// False with a message when a file cannot be made or written.
bool generateAssets(const GeneratorOptions& options, std::string& error);

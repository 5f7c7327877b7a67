#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Font.h"

// Program-wide list of bitmap fonts, loaded on first request and kept until exit. Main thread
// only; loading reads the shared data-file stream, so no other data file may be open then.
class FontManager {
public:
    static FontManager& Get();

    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // The font with exactly that name, loading it first when needed: its texture "<name>.png"
    // goes through the texture cache and its metrics come from the data file "<name>.bfw".
    // Always returns a font (zeros for what a missing or short metrics file lacks; such a file,
    // or one without a positive cell size and line height, is logged). Use the reference right
    // away; fetch the font again later instead of keeping it.
    Font& GetFont(const std::u16string& name);

    // Number of fonts loaded so far.
    std::size_t GetFontCount() const { return fonts.size(); }

private:
    FontManager() = default;

    std::vector<std::unique_ptr<Font>> fonts;
};

#include "engine/FontManager.h"

#include "app/DataFile.h"
#include "app/ErrorLog.h"
#include "engine/GraphicsEngine.h"

FontManager& FontManager::Get() {
    static FontManager instance;
    return instance;
}

Font& FontManager::GetFont(const std::u16string& name) {
    for (const std::unique_ptr<Font>& font : fonts) {
        if (font->name == name) {
            return *font;
        }
    }

    auto font = std::make_unique<Font>();
    font->name = name;
    // Loaded now so that the glyph sprites find it in the cache; a failure is reported by the
    // texture cache and stops the game at the next screen switch.
    GraphicsEngine::Get().LoadTexture(name + u".png");

    // A missing or short metrics file still gives a font (whatever was not read stays zero), but
    // its texts then vanish or come out garbled, so the log says why.
    const std::u16string metrics = name + u".bfw";
    const bool opened = OpenDataFile(metrics, DataFileMode::Read);
    if (DataFileGood()) {
        unsigned char byte = 0;
        ReadByte(byte);
        font->cellSize = static_cast<std::int8_t>(byte);
    }
    if (DataFileGood()) {
        unsigned char byte = 0;
        ReadByte(byte);
        font->lineHeight = static_cast<std::int8_t>(byte);
    }
    font->widths.resize(256, 0);
    if (DataFileGood()) {
        ReadBytes(font->widths.data(), font->widths.size());
    }
    const bool complete = DataFileGood();
    CloseDataFile();
    if (!opened) {
        ErrorLog::Log(u"Font Manager - Couldn't open font metrics " + metrics);
    } else if (!complete) {
        ErrorLog::Log(u"Font Manager - Font metrics " + metrics + u" are shorter than 258 bytes");
    } else if (font->cellSize <= 0 || font->lineHeight <= 0) {
        ErrorLog::Log(u"Font Manager - Font metrics " + metrics +
                      u" have a cell size or line height of 0 or less");
    }

    fonts.push_back(std::move(font));
    return *fonts.back();
}

/*
 * Turns a PNG on disk into RGBA bytes: the file is read whole and closed, its chunks are checked,
 * and only then does DevIL decode it from memory.
 */
#include "engine/ImagePixels.h"

#include <IL/il.h>

#include <cstdio>
#include <cstring>

#include "app/DataPath.h"
#include "app/RegularFile.h"
#include "engine/PngCheck.h"

bool LoadImagePixels(const std::string& name, ImagePixels& image) {
    std::FILE* file = OpenRegularFileForReading(DataPath("source\\" + name));
    if (file == nullptr) {
        return false;
    }
    std::vector<unsigned char> buffer;
    const bool read = ReadWholeFile(file, buffer);
    std::fclose(file);
    if (!read || !IsStructurallyValidPng(buffer.data(), buffer.size())) {
        return false;
    }
    // Errors left over from earlier calls would be blamed on this image.
    while (ilGetError() != IL_NO_ERROR) {
    }
    ILuint id = 0;
    ilGenImages(1, &id);
    if (ilGetError() != IL_NO_ERROR) {
        return false;
    }
    ilBindImage(id);
    // A failed decode skips the conversion, which brings every colour type to the four bytes per
    // pixel that the copy below counts on.
    bool loaded = ilLoadL(IL_PNG, buffer.data(), static_cast<ILuint>(buffer.size())) == IL_TRUE &&
                  ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE) == IL_TRUE;
    if (loaded) {
        image.width = ilGetInteger(IL_IMAGE_WIDTH);
        image.height = ilGetInteger(IL_IMAGE_HEIGHT);
        const ILubyte* data = ilGetData();
        loaded = data != nullptr && image.width > 0 && image.height > 0;
        if (loaded) {
            // The cast makes the product size_t rather than int; 32 x 32 pixels give 4096 bytes.
            image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
            std::memcpy(image.rgba.data(), data, image.rgba.size());
        }
    }
    // Runs after a failed decode too, and after the copy, since data points into this image's own
    // memory.
    ilDeleteImages(1, &id);
    return loaded;
}

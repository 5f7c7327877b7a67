#include "engine/ImagePixels.h"

#include <IL/il.h>

#include <cstdio>
#include <cstring>

#include "app/DataPath.h"
#include "app/RegularFile.h"
#include "engine/PngCheck.h"

namespace {

bool ReadFile(const std::string& path, std::vector<unsigned char>& buffer) {
    std::FILE* file = OpenRegularFileForReading(path);
    if (file == nullptr) {
        return false;
    }
    bool read = std::fseek(file, 0, SEEK_END) == 0;
    const long size = read ? std::ftell(file) : -1;
    read = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (read) {
        buffer.resize(static_cast<std::size_t>(size));
        read = std::fread(buffer.data(), 1, buffer.size(), file) == buffer.size();
    }
    std::fclose(file);
    return read;
}

}  // namespace

bool LoadImagePixels(const std::string& name, ImagePixels& image) {
    std::vector<unsigned char> buffer;
    if (!ReadFile(DataPath("source\\" + name), buffer) ||
        !IsStructurallyValidPng(buffer.data(), buffer.size())) {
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
    bool loaded = ilLoadL(IL_PNG, buffer.data(), static_cast<ILuint>(buffer.size())) == IL_TRUE &&
                  ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE) == IL_TRUE;
    if (loaded) {
        image.width = ilGetInteger(IL_IMAGE_WIDTH);
        image.height = ilGetInteger(IL_IMAGE_HEIGHT);
        const ILubyte* data = ilGetData();
        loaded = data != nullptr && image.width > 0 && image.height > 0;
        if (loaded) {
            image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
            std::memcpy(image.rgba.data(), data, image.rgba.size());
        }
    }
    ilDeleteImages(1, &id);
    return loaded;
}

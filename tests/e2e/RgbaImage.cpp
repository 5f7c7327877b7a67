/*
 * Reads and writes PNG files as tightly packed RGBA bytes and gives the pixel lookup and colour
 * difference used to compare such images.
 */
#include "e2e/RgbaImage.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "support/PngWriter.h"

int ColorDistance(Rgba first, Rgba second) {
    // Channels widen to int before subtracting, so differences cannot wrap: (10, 20, 30) against
    // (12, 15, 30) gives 5.
    return std::max(
        {std::abs(first.r - second.r), std::abs(first.g - second.g), std::abs(first.b - second.b)});
}

Rgba RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {};
    }
    // In an image 100 wide, (3, 2) starts at byte (2 * 100 + 3) * 4 = 812.
    const std::size_t offset = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[offset], pixels[offset + 1], pixels[offset + 2], pixels[offset + 3]};
}

bool ReadPngFile(const std::string& path, RgbaImage& image, std::string& error) {
    // libpng's simplified reader, independent of the image library the game decodes with.
    png_image png;
    // libpng requires the struct zeroed, with its version set, before reading begins.
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        error = path + ": " + png.message;
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.assign(PNG_IMAGE_SIZE(png), 0);
    // A failure here empties the image, so half-decoded pixels never reach the caller.
    if (png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
        error = path + ": " + png.message;
        png_image_free(&png);
        image = {};
        return false;
    }
    return true;
}

bool WritePngFile(const std::string& path, const RgbaImage& image) {
    if (image.Empty()) {
        return false;
    }
    return WriteFileBytes(path, EncodePng(image.width, image.height, image.pixels));
}

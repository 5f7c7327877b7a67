/*
 * Writes a picture to disk through libpng, reporting failure by a false return and a message in
 * the caller's string. libpng's error callback must not return, so the handler stores the message
 * and jumps back into writePng, which then releases everything on its ordinary exit path. File
 * problems are caught at opening and again at closing.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

struct PngState {
    std::string* error;
};

void onPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    *state->error = message;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

}  // namespace

bool writePng(const std::string& path, const Image& image, std::string& error, int level) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot open " + path + " for writing";
        return false;
    }
    PngState state{&error};
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        error = "libpng could not start";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        // Rows are borrowed pointers into the image, which libpng only reads here; the cast merely
        // satisfies its non-const signature.
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(reinterpret_cast<const png_byte*>(&image.at(0, y)));
    }
    // Changed between setjmp and a possible longjmp, so it must be volatile.
    volatile bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_compression_level(png, level);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
                     static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may fail to reach the disk only at closing. An earlier libpng message is
    // kept, since ok is then false.
    if (std::fclose(file) != 0 && ok) {
        error = "cannot finish writing " + path;
        ok = false;
    }
    return ok;
}

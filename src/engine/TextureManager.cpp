// The texture cache of the GraphicsEngine: names to decoded, uploaded textures.
#include <GL/gl.h>
#include <IL/il.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/DataPath.h"
#include "app/ErrorLog.h"
#include "app/MessageBox.h"
#include "app/RegularFile.h"
#include "app/WideString.h"
#include "engine/GraphicsEngine.h"
#include "engine/PngCheck.h"

namespace {

// Uploads the bound image as a new GL texture. GL errors are logged; the name is returned
// whatever happened, so the caller still makes its record.
GLuint Upload(const std::u16string& name) {
    // Zero is never a name that glGenTextures hands out, so a failed generation leaves 0 as the
    // returned name.
    GLuint glName = 0;
    glGenTextures(1, &glName);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        ErrorLog::Log(u"Graphics Engine - Couldn't generate texture " + name + u" error code: " +
                      Widen(std::to_string(error)));
        return glName;
    }
    // Binding comes before the filters and the pixels because OpenGL applies both to the texture
    // bound at the time.
    glBindTexture(GL_TEXTURE_2D, glName);
    if (glGetError() != GL_NO_ERROR) {
        ErrorLog::Log("Graphics Engine - Couldn't bind texture");
        return glName;
    }
    if (!GraphicsEngine::SetTextureFilter(GL_TEXTURE_MAG_FILTER)) {
        ErrorLog::Log("Graphics Engine - Couldn't set MAG filter");
        return glName;
    }
    if (!GraphicsEngine::SetTextureFilter(GL_TEXTURE_MIN_FILTER)) {
        ErrorLog::Log("Graphics Engine - Couldn't set MIN filter");
        return glName;
    }
    const ILint bytesPerPixel = ilGetInteger(IL_IMAGE_BPP);
    const ILint format = ilGetInteger(IL_IMAGE_FORMAT);
    // LoadTexture has already converted the image to RGBA bytes, so bytesPerPixel is 4, which
    // OpenGL accepts as an internal format meaning four components. DevIL's format constants have
    // the same values as OpenGL's, so the cast needs no table.
    glTexImage2D(GL_TEXTURE_2D, 0, bytesPerPixel, ilGetInteger(IL_IMAGE_WIDTH),
                 ilGetInteger(IL_IMAGE_HEIGHT), 0, static_cast<GLenum>(format), GL_UNSIGNED_BYTE,
                 ilGetData());
    // Both errors are read before the test because reading clears them, and the log line below
    // needs both codes.
    const ILenum ilError = ilGetError();
    const GLenum glError = glGetError();
    if (ilError != IL_NO_ERROR || glError != GL_NO_ERROR) {
        ErrorLog::Log("Graphics Engine - Couldn't create texture");
        ErrorLog::Log(name);
        ErrorLog::Log(std::to_string(ilError) + " - " + std::to_string(glError) + " - " +
                      std::to_string(bytesPerPixel) + " - " + std::to_string(format));
    }
    return glName;
}

}  // namespace

// The cache keeps ownership and callers get a plain pointer. A failure returns null and caches
// nothing, so asking again for the same name tries the file again.
Texture* GraphicsEngine::LoadTexture(const std::u16string& name) {
    if (const auto cached = textures.find(name); cached != textures.end()) {
        return cached->second.get();
    }
    const std::string path = DataPath("source\\" + Narrow(name));
    // Once set, this stays set: later steps are skipped, but control still reaches the image's
    // release and the final error report.
    bool failed = false;

    // Errors left over from earlier calls would be blamed on this image.
    while (ilGetError() != IL_NO_ERROR) {
    }
    ILuint image = 0;
    ilGenImages(1, &image);
    const bool imageCreated = ilGetError() == IL_NO_ERROR;
    if (!imageCreated) {
        ErrorLog::Log("Couldn't generate image");
        ShowMessageBox("Graphics Error", "Couldn't generate image DevIL");
        failed = true;
    }
    // DevIL works on the bound image, so the load, the conversion, the size queries and Upload all
    // depend on this call.
    ilBindImage(image);
    if (ilGetError() != IL_NO_ERROR) {
        ErrorLog::Log("Couldn't bind image");
        ShowMessageBox("Graphics Error", "Couldn't bind image DevIL");
        failed = true;
    }

    // Only a regular file: a named pipe in its place must not stop the game.
    std::FILE* file = OpenRegularFileForReading(path);
    if (file == nullptr) {
        ErrorLog::Log(u"Error Missing texture - " + name);
        failed = true;
    } else {
        std::vector<unsigned char> buffer;
        if (!ReadWholeFile(file, buffer)) {
            // The structure check runs first, so DevIL decodes only buffers that pass it.
            failed = true;
        } else if (!IsStructurallyValidPng(buffer.data(), buffer.size()) ||
                   !ilLoadL(IL_PNG, buffer.data(), static_cast<ILuint>(buffer.size()))) {
            ErrorLog::Log("DevIL - Couldn't load image raw data");
            failed = true;
        }
        std::fclose(file);
    }

    GLuint glName = 0;
    ILint width = 0;
    ILint height = 0;
    // RecordCoverage steps four bytes per texel and reads alpha from the fourth, so images stored
    // in other layouts must be converted first.
    if (!failed && !ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE)) {
        failed = true;
    }
    if (!failed) {
        width = ilGetInteger(IL_IMAGE_WIDTH);
        if (ilGetError() != IL_NO_ERROR) {
            ErrorLog::Log("DevIL - Couldn't get image width");
            failed = true;
        }
    }
    if (!failed) {
        height = ilGetInteger(IL_IMAGE_HEIGHT);
        if (ilGetError() != IL_NO_ERROR) {
            ErrorLog::Log("DevIL - Couldn't get image height");
            failed = true;
        }
    }
    auto texture = std::make_unique<Texture>();
    if (!failed) {
        glName = Upload(name);
        // Width and height are set before RecordCoverage, which sizes its bit rows and loops from
        // them.
        texture->width = static_cast<std::uint32_t>(width);
        texture->height = static_cast<std::uint32_t>(height);
        // Which texels hold anything, so that sprites are drawn over those parts only.
        texture->RecordCoverage(ilGetData());
    }
    if (imageCreated) {
        // Released on success and failure alike, but only after the upload and the coverage pass
        // have read its pixels.
        ilDeleteImages(1, &image);
    }

    if (failed) {
        ErrorLog::Log(u"Couldn't load texture " + name);
        // StartUp ignores the null returned for its preloaded textures; this flag is what makes
        // Game::Setup return false and end the start-up.
        textureLoadFailed = true;
        return nullptr;
    }
    texture->glName = glName;
    // For a 1024-pixel-wide image, column 512 times this gives texture coordinate 0.5.
    texture->reciprocalWidth = 1.0f / static_cast<float>(width);
    texture->reciprocalHeight = 1.0f / static_cast<float>(height);
    // Taken before the move, which leaves texture empty; the record itself stays at the same
    // address.
    Texture* record = texture.get();
    textures.emplace(name, std::move(texture));
    return record;
}

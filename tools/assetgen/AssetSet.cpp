/*
 * Finds a picture by exact name; a later add may invalidate the pointer.
 */
#include "AssetSet.h"

const Image* AssetSet::find(const std::string& name) const {
    for (const NamedImage& n : images_) {
        if (n.name == name) {
            return &n.image;
        }
    }
    return nullptr;
}

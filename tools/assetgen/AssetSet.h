#pragma once
// AssetSet: the pictures made in one run, by file name in making order. They are written into
// Graphics/ and shown on the contact sheet.

#include <string>
#include <vector>

#include "Image.h"

struct NamedImage {
    std::string name;  // file name inside Graphics/, e.g. "Cat.png"
    Image image;
};

class AssetSet {
public:
    void add(std::string name, Image image) {
        images_.push_back({std::move(name), std::move(image)});
    }
    const std::vector<NamedImage>& images() const { return images_; }
    // The picture with this file name, or null.
    const Image* find(const std::string& name) const;

private:
    std::vector<NamedImage> images_;
};

#pragma once
// The base of everything the asset store loads: a data asset, a text, a template, a sprite, a font, a clip.
// An asset knows the path it was loaded from (relative to the assets folder, without extension).

#include "platform/Object.h"

#include <string>

namespace Platform {

class Asset : public Object {
public:
    Asset() = default;

    [[nodiscard]] const std::string& Path() const noexcept { return _path; }
    // Also names the asset after the last part of the path.
    void SetPath(std::string path);

private:
    std::string _path;
};

} // namespace Platform

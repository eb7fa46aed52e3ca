#pragma once
// A PNG file read a band of rows at a time, so that a picture goes to its texture without its decoded pixels
// ever existing whole. The rows are the pixels the picture decodes to whole, as RGBA32: 16-bit channels cut
// to their high byte, gray and palettes expanded, a palette's transparency as alpha.

#include "platform/TextureSource.h"

#include <memory>
#include <string>

namespace Platform {

// Opens the PNG file and reads its header. Null where the picture is not read in bands: an interlaced one
// (its rows come in passes over the whole picture), one with a single colour made transparent (which the
// whole decode turns into alpha its own way), or a file that cannot be opened or is no PNG, whose whole
// decode says what is wrong.
[[nodiscard]] std::unique_ptr<TextureSource::Rows> OpenPngRows(const std::string& file);

} // namespace Platform

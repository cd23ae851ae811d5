#pragma once

#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/render/Image.h"
#include "engine/render/ImageCodec.h"

namespace engine {

// Image files whose encoding follows the name's extension: ".png" is PNG, ".jpg" and ".jpeg" are JPEG
// (case-insensitive). Failures are logged and returned; nothing is written for an unknown extension.
class ImageFile {
public:
    static std::optional<ImageFormat> FormatForPath(const std::string& path);
    static Status Write(const std::string& path, const Image& image, int jpegQuality = 90,
                        RowOrder rows = RowOrder::TopDown);
    static Result<Image> Read(const std::string& path);
};

}  // namespace engine

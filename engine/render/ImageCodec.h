#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Image.h"

namespace engine {

enum class ImageFormat { Png, Jpeg };

// PNG (libpng) and JPEG (libjpeg) in memory. Decoding recognises the format from the bytes.
class ImageCodec {
public:
    // `rows` says how the image's pixel rows are stored; a bottom-up buffer is written upright without a flip.
    static std::vector<std::uint8_t> EncodePng(const Image& image, RowOrder rows = RowOrder::TopDown);
    // quality 1..100; JPEG has no alpha, so the picture is written opaque.
    static std::vector<std::uint8_t> EncodeJpeg(const Image& image, int quality = 90,
                                                RowOrder rows = RowOrder::TopDown);
    static std::vector<std::uint8_t> Encode(const Image& image, ImageFormat format, int jpegQuality = 90,
                                            RowOrder rows = RowOrder::TopDown);
    // Fails with the reason when the bytes are neither a readable PNG nor a readable JPEG.
    static Result<Image> Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace engine

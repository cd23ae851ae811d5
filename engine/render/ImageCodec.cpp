/*
 * Turns Images into PNG or JPEG bytes and back. Decode chooses the decoder by the leading bytes
 * and returns a Result that carries the reason for a failure; the encoders return an empty vector
 * instead. Both JPEG helpers share one error path: libjpeg calls OnJpegError, which jumps back to
 * the helper's setjmp, where the codec state is destroyed and false is returned. Their callers own
 * the image and the output pointer, so these outlive the jump.
 */
#include "engine/render/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace engine {
namespace {

// The manager must stay the first member: libjpeg knows only its address, and OnJpegError casts
// that back to the whole struct.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg's default handler ends the process, and a replacement must not return to its caller. The
// text is formatted before the jump, while info still holds the error.
void OnJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->message);
    std::longjmp(error->jump, 1);
}

bool IsPng(std::span<const std::uint8_t> bytes) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

bool IsJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

// A header may claim any size: a picture beyond this (1 GiB of RGBA) is refused before memory is taken for it.
constexpr std::uint64_t kMaxPixels = 16384ull * 16384ull;

// The limit is on the area, not on a side: 20000 x 10000 passes, 20000 x 20000 does not. The
// 64-bit product of two 32-bit sizes cannot overflow.
bool TooLarge(std::uint64_t width, std::uint64_t height) { return width * height > kMaxPixels; }

Result<Image> DecodePng(std::span<const std::uint8_t> bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return Fail(std::string("unreadable PNG: ") + png.message);
    if (TooLarge(png.width, png.height)) {
        png_image_free(&png);
        return Fail("unreadable PNG: picture too large (" + std::to_string(png.width) + "x" +
                    std::to_string(png.height) + ")");
    }
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    // Stride 0 means tightly packed rows from the top, as Image holds them. A successful read also
    // frees libpng's state, so png_image_free is needed only on the early exits.
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        std::string reason = std::string("unreadable PNG: ") + png.message;
        png_image_free(&png);
        return Fail(std::move(reason));
    }
    return image;
}

// Plain C state only between setjmp and longjmp: the caller owns the image buffer.
bool DecodeJpegInto(std::span<const std::uint8_t> bytes, Image& image, char* message) {
    jpeg_decompress_struct info{};
    JpegError jerr{};
    // jpeg_std_error fills in the default handlers, so error_exit has to be replaced after it.
    info.err = jpeg_std_error(&jerr.manager);
    jerr.manager.error_exit = OnJpegError;
    // Set before the codec is created, since creation can fail too. info starts zeroed, so
    // destroying it is harmless even then.
    if (setjmp(jerr.jump)) {
        std::memcpy(message, jerr.message, JMSG_LENGTH_MAX);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (TooLarge(info.image_width, info.image_height)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "picture too large (%ux%u)", info.image_width, info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Reading the header sets a default output colour space, so the override has to come after it
    // and before jpeg_start_decompress, which also settles output_width and output_height. The
    // fourth byte of each pixel is filled with 255.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.pixels.resize(static_cast<std::size_t>(info.output_width) * info.output_height * 4);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines advances output_scanline, which both ends the loop and places the
        // next row.
        JSAMPROW row = image.pixels.data() + static_cast<std::size_t>(info.output_scanline) * info.output_width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool EncodeJpegInto(const Image& image, int quality, RowOrder rows, unsigned char** out, unsigned long* size) {
    jpeg_compress_struct info{};
    JpegError jerr{};
    info.err = jpeg_std_error(&jerr.manager);
    jerr.manager.error_exit = OnJpegError;
    if (setjmp(jerr.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // With a null *out, libjpeg allocates the buffer itself and the caller has to free it.
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    // The defaults depend on in_color_space and overwrite quality and sampling, so they are set
    // between the two.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Full-resolution colour: rendered pictures have sharp coloured edges that halved chroma smears.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // With 3 bottom-up rows, the first scanline written is stored row 2 and the last is row 0.
        const JDIMENSION stored =
            rows == RowOrder::TopDown ? info.next_scanline : info.image_height - 1 - info.next_scanline;
        auto* row = const_cast<JSAMPROW>(image.pixels.data() + static_cast<std::size_t>(stored) * info.image_width * 4);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> ImageCodec::EncodePng(const Image& image, RowOrder rows) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // Speed over size: a frame-per-file renderer spends most of its time here.
    png.flags = PNG_IMAGE_FLAG_FAST;
    // A negative stride tells libpng that the first stored row is the bottom one.
    const png_int_32 stride = (rows == RowOrder::TopDown ? 1 : -1) * static_cast<png_int_32>(image.width) * 4;
    png_alloc_size_t size = 0;
    // This call only measures the encoded size; the next one writes, and size then holds the
    // number of bytes used.
    if (!png_image_write_get_memory_size(png, size, 0, image.pixels.data(), stride, nullptr)) return {};
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), stride, nullptr)) return {};
    bytes.resize(size);
    return bytes;
}

std::vector<std::uint8_t> ImageCodec::EncodeJpeg(const Image& image, int quality, RowOrder rows) {
    if (image.empty()) return {};
    unsigned char* out = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> bytes;
    // Quality is held to 1..100: 0 becomes 1 and 150 becomes 100.
    if (EncodeJpegInto(image, quality < 1 ? 1 : (quality > 100 ? 100 : quality), rows, &out, &size)) {
        bytes.assign(out, out + size);
    }
    // The buffer came from malloc, hence free and not delete.
    std::free(out);
    return bytes;
}

std::vector<std::uint8_t> ImageCodec::Encode(const Image& image, ImageFormat format, int jpegQuality, RowOrder rows) {
    return format == ImageFormat::Png ? EncodePng(image, rows) : EncodeJpeg(image, jpegQuality, rows);
}

Result<Image> ImageCodec::Decode(std::span<const std::uint8_t> bytes) {
    if (IsPng(bytes)) return DecodePng(bytes);
    if (IsJpeg(bytes)) {
        Image image;
        char message[JMSG_LENGTH_MAX] = {};
        if (DecodeJpegInto(bytes, image, message)) return image;
        return Fail(std::string("unreadable JPEG: ") + message);
    }
    return Fail("not a PNG or JPEG image");
}

}  // namespace engine

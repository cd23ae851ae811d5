#include "engine/render/ImageFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace engine {
namespace {

// Failures are logged here, so that every caller's picture problem reaches the log the same way.
Failure Logged(const std::string& doing, const std::string& path, const std::string& reason) {
    std::string message = "cannot " + doing + " image \"" + path + "\": " + reason;
    Log::Error(message);
    return Fail(std::move(message));
}

}  // namespace

std::optional<ImageFormat> ImageFile::FormatForPath(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".png") return ImageFormat::Png;
    if (extension == ".jpg" || extension == ".jpeg") return ImageFormat::Jpeg;
    return std::nullopt;
}

Status ImageFile::Write(const std::string& path, const Image& image, int jpegQuality, RowOrder rows) {
    std::optional<ImageFormat> format = FormatForPath(path);
    if (!format) return Logged("write", path, "the extension must be .png, .jpg or .jpeg");
    if (image.empty()) return Logged("write", path, "the picture is empty");
    std::vector<std::uint8_t> bytes = ImageCodec::Encode(image, *format, jpegQuality, rows);
    if (bytes.empty()) return Logged("write", path, "encoding failed");
    // Write beside the target and rename, so a reader never sees half a file.
    std::filesystem::path temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered tail; a full disk shows only then.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return Logged("write", path, "the file could not be written");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        Failure failure = Logged("write", path, error.message());
        std::filesystem::remove(temporary, error);
        return failure;
    }
    return {};
}

Result<Image> ImageFile::Read(const std::string& path) {
    // Pictures are named by model files from outside: only a regular file is read, never a FIFO or device.
    const Result<std::vector<std::uint8_t>> bytes = RegularFile::Read(path);
    if (!bytes) return Logged("read", path, bytes.error());
    Result<Image> image = ImageCodec::Decode(*bytes);
    if (!image) return Logged("read", path, image.error());
    return image;
}

}  // namespace engine

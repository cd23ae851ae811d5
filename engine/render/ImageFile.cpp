#include "engine/render/ImageFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

std::optional<ImageFormat> ImageFile::FormatForPath(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".png") return ImageFormat::Png;
    if (extension == ".jpg" || extension == ".jpeg") return ImageFormat::Jpeg;
    return std::nullopt;
}

bool ImageFile::Write(const std::string& path, const Image& image, int jpegQuality) {
    std::optional<ImageFormat> format = FormatForPath(path);
    if (!format) {
        Log::Error("cannot write image \"" + path + "\": the extension must be .png, .jpg or .jpeg");
        return false;
    }
    if (image.empty()) {
        Log::Error("cannot write image \"" + path + "\": the picture is empty");
        return false;
    }
    std::vector<std::uint8_t> bytes = ImageCodec::Encode(image, *format, jpegQuality);
    if (bytes.empty()) {
        Log::Error("cannot write image \"" + path + "\": encoding failed");
        return false;
    }
    // Write beside the target and rename, so a reader never sees half a file.
    std::filesystem::path temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered tail; a full disk shows only then.
        out.close();
        if (!out) {
            Log::Error("cannot write image \"" + path + "\": the file could not be written");
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        Log::Error("cannot write image \"" + path + "\": " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

std::optional<Image> ImageFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("cannot read image \"" + path + "\": the file could not be opened");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string reason;
    std::optional<Image> image = ImageCodec::Decode(bytes, &reason);
    if (!image) Log::Error("cannot read image \"" + path + "\": " + reason);
    return image;
}

}  // namespace engine

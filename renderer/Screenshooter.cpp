#include "renderer/Screenshooter.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/SceneManager.h"
#include "renderer/RenderInputChecks.h"
#include "renderer/RendererFolders.h"

namespace quorrix {

namespace {

constexpr int kJpegQuality = 92;

bool WriteBytes(const std::string& path, const std::string& header, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << header;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

bool WriteImage(const std::string& path, Screenshooter::Format format, const engine::Image& image) {
    switch (format) {
        case Screenshooter::Format::JPG:
        case Screenshooter::Format::PNG:
            return engine::ImageFile::Write(path, image, kJpegQuality).ok();
        case Screenshooter::Format::PPM: {
            std::vector<std::uint8_t> rgb;
            rgb.reserve(image.pixels.size() / 4 * 3);
            for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4)
                rgb.insert(rgb.end(), image.pixels.begin() + static_cast<std::ptrdiff_t>(i),
                           image.pixels.begin() + static_cast<std::ptrdiff_t>(i + 3));
            return WriteBytes(path, "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n",
                              rgb);
        }
        case Screenshooter::Format::RAW:
            return WriteBytes(path, "", image.pixels);
    }
    return false;
}

void RemoveEarlierImages(const std::filesystem::path& images) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(images, error)) {
        if (entry.is_regular_file(error) && entry.path().filename().string().rfind("Cam-", 0) == 0)
            std::filesystem::remove(entry.path(), error);
    }
}

}  // namespace

std::string Screenshooter::Extension(Format format) {
    switch (format) {
        case Format::RAW: return "raw";
        case Format::JPG: return "jpg";
        case Format::PNG: return "png";
        case Format::PPM: return "ppm";
    }
    return "raw";
}

void Screenshooter::OnCreate() {
    if (!cam) cam = GetComponent<engine::Camera>();
    if (dataFolder.empty()) dataFolder = RendererFolders::Data();
}

void Screenshooter::OnStart() {
    allDynamicBones.clear();
    for (auto* springs : engine::FindObjectsOfType<DynamicBoneExt>()) allDynamicBones.emplace_back(springs);
    engine::Log::Info("all dynbamic bones: " + std::to_string(allDynamicBones.size()));
}

std::string Screenshooter::uniqueFilename(int width, int height, const std::string& animationName, int camId,
                                          int /*startFrame*/, int captureCounter) {
    const std::filesystem::path images = dataFolder / "Data" / RenderInputChecks::FileNamePart(sceneId) / "images";
    folder = images.string();
    std::error_code error;
    std::filesystem::create_directories(images, error);
    if (folder != lastfolder) {
        counter = 0;
        RemoveEarlierImages(images);
    }
    lastfolder = folder;

    char number[16];
    std::snprintf(number, sizeof number, "%03d", captureCounter);
    const std::string name = "Cam-" + std::to_string(camId) + "-" + RenderInputChecks::FileNamePart(animationName) + "-" +
                             std::to_string(width) + "x" + std::to_string(height) + "-" + number + "." +
                             Extension(format);
    ++counter;
    return (images / name).string();
}

void Screenshooter::capture(const std::string& animationName, int camId, int startFrame, int captureCounter) {
    for (const auto& hidden : hideGameObject)
        if (hidden) hidden->SetActive(false);
    StartRoutine(WriteAtEndOfFrame(uniqueFilename(0, 0, animationName, camId, 0, captureCounter)));
    engine::Log::Info("capturing: " + std::to_string(engine::Time::frameCount() - startFrame));
}

engine::Routine Screenshooter::WriteAtEndOfFrame(std::string path) {
    co_await engine::EndOfFrame{};
    engine::Display* display = engine::Display::Current();
    if (!display) {
        captureFailed.Invoke("no screen to capture for " + path);
        co_return;
    }
    if (!WriteImage(path, format, display->ReadScreen())) captureFailed.Invoke("cannot write the image " + path);
}

}  // namespace quorrix

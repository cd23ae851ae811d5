/*
 * Turns capture requests into image files through a short pipeline. A capture fixes its file name
 * at once, waits for the end of the frame and starts a screen readback. The picture of the capture
 * before it is then collected and handed to the writer's threads. One picture therefore stays
 * pending after the last capture, and FinishWriting must be called to get it to disk.
 */
#include "renderer/Screenshooter.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"
#include "engine/scene/SceneManager.h"
#include "renderer/RenderInputChecks.h"
#include "renderer/RendererFolders.h"

namespace quorrix {

namespace {

// Encoding a 1080p JPEG takes about as long as drawing it: a few workers keep up, leaving the cores to the
// software rasteriser; twice as many captures as workers may wait, so memory stays flat.
int WriterThreads() { return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 4, 2, 4); }

// Only regular files whose names start with "Cam-" go. A folder that cannot be opened gives an
// empty loop.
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
    // Reached only by a value outside the enumerators.
    return "raw";
}

void Screenshooter::OnCreate() {
    if (!cam) cam = GetComponent<engine::Camera>();
    if (dataFolder.empty()) dataFolder = RendererFolders::Data();
    // With 16 hardware threads this gives 4 workers and 8 captures. An unknown count reads as 0
    // and gives 2 and 4.
    writer_ = std::make_unique<ImageWriter>(WriterThreads(), 2 * WriterThreads());
}

engine::Status Screenshooter::FinishWriting() {
    if (!writer_) return {};
    // Pictures still being read back must reach the writer before it is told to finish.
    while (!readingBack_.empty())
        if (engine::Status written = WriteOldest(); !written) return written;
    return writer_->Finish();
}

// Name and picture are matched by order alone, so names must be queued in the order the readbacks
// start. TakeBuffer may block here until a worker frees a slot.
engine::Status Screenshooter::WriteOldest() {
    std::string path = std::move(readingBack_.front());
    readingBack_.pop_front();
    engine::Image screen = writer_->TakeBuffer();
    if (!readback_.Collect(screen)) return engine::Fail("cannot read the screen back for " + path);
    writer_->Write(std::move(path), format, std::move(screen));
    return {};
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
    // Cleaning happens only when the folder changes. Doing it on each call would delete the images
    // this run has already written.
    if (folder != lastfolder) {
        counter = 0;
        RemoveEarlierImages(images);
    }
    lastfolder = folder;

    char number[16];
    // Three digits is a minimum: 7 gives "007" and 1234 stays "1234".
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
    // Both sizes are passed as 0, so a name looks like "Cam-0-model-0x0-007.jpg".
    StartRoutine(WriteAtEndOfFrame(uniqueFilename(0, 0, animationName, camId, 0, captureCounter)));
    engine::Log::Info("capturing: " + std::to_string(engine::Time::frameCount() - startFrame));
}

// The path is taken by value because the routine outlives the call that started it.
engine::Routine Screenshooter::WriteAtEndOfFrame(std::string path) {
    co_await engine::EndOfFrame{};
    engine::Display* display = engine::Display::Current();
    if (!display) {
        captureFailed.Invoke("no screen to capture for " + path);
        co_return;
    }
    // A worker's failure surfaces here, on a later capture, and that capture is then skipped.
    if (const std::string failure = writer_->TakeFailure(); !failure.empty()) {
        captureFailed.Invoke(failure);
        co_return;
    }
    // This frame's copy is queued first, so that collecting the last one never waits for this one's drawing.
    readback_.Start(*display);
    readingBack_.push_back(std::move(path));
    // The first capture only queues its name; the second writes the first, and so on.
    if (readingBack_.size() > 1) {
        if (const engine::Status written = WriteOldest(); !written) captureFailed.Invoke(written.error());
    }
}

}  // namespace quorrix

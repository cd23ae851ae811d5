#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Result.h"
#include "engine/media/BackgroundMp4Encoder.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"

namespace quorrix {

// One take of a view into an MP4 file at a constant 30 frames per second, with the scene's sound: pictures
// are copied from a texture on the graphics processor, sound blocks come on the audio output's thread. The
// file keeps the video's rate whatever the frame loop's speed: a picture stands for the frame slots it spans.
class ViewRecording {
public:
    static constexpr double kFrameRate = 30.0;
    // Where recordings go; the temporary cache folder when unset.
    static constexpr const char* folderSetting = "share_recording_folder";
    // On the main loop once the file is complete, with its path or why it failed.
    using Finished = std::function<void(const engine::Result<std::string>& path)>;

    // The recordings' folder when a file can be made in it, found before a recording rather than after a whole
    // run; else the user is told, and nothing comes back.
    static std::optional<std::filesystem::path> WritableFolder();

    ViewRecording();
    // A take still running or completing is dropped, and its file removed.
    ~ViewRecording();
    ViewRecording(const ViewRecording&) = delete;
    ViewRecording& operator=(const ViewRecording&) = delete;

    // Starts a take of `width` x `height` into `folder`; a take before it that has not reported is dropped.
    void Start(int width, int height, const std::filesystem::path& folder, Finished finished);
    // Started and neither stopped nor cancelled.
    bool IsRecording() const;
    // Moves the take's clock (unscaled seconds since the start) to now; once per frame.
    void Tick();
    double clock() const { return clock_.load(); }
    // The part of `source` given by its texture-coordinate scale and offset, as the picture of this moment.
    void CopyFrame(engine::RenderTexture& source, glm::vec2 uvScale = glm::vec2(1.0f), glm::vec2 uvOffset = glm::vec2(0.0f));
    // Ends the take `seconds` long (the last picture fills up to it); the file completes on the encoder's thread.
    void Stop(double seconds);
    // Ends the take with no report; its file goes.
    void Cancel();

private:
    // What the encoder's completion may still find when this recording is gone.
    struct Take {
        int number = 0;
        Finished finished;
    };

    void FillSlotsTo(std::int64_t slot);
    void OnAudio(const float* interleaved, std::size_t frames, int channels);
    void Dispose();

    // The audio thread reads these while the main loop may dispose the encoder.
    mutable std::mutex encoderMutex_;
    std::unique_ptr<engine::BackgroundMp4Encoder> encoder_;
    bool recording_ = false;
    // A disposed encoder completes its file on its own thread; kept until it reports.
    std::unique_ptr<engine::BackgroundMp4Encoder> completing_;
    std::shared_ptr<Take> take_;
    int takes_ = 0;
    int audioTap_ = 0;

    std::unique_ptr<engine::RenderTexture> frameSurface_;
    // The last picture taken and the last frame slot (1/30 s) of the file it filled.
    engine::Image lastFrame_;
    std::int64_t lastFrameSlot_ = -1;
    double clockStart_ = 0.0;
    // The audio thread places its blocks by the take's clock at the latest frame.
    std::atomic<double> clock_{0.0};
};

}  // namespace quorrix

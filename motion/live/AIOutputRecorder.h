#pragma once

#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Result.h"
#include "engine/scene/Behaviour.h"

namespace quorrix {

// Writes a live take as a pose recording, frame by frame, without the frame ever waiting for the disk: each
// piece of text is written by a task that starts when the one before it has finished, so the pieces reach the
// file one at a time and in order. The take is written beside its final name and takes that name only once
// every piece is written, so a failed write never replaces an earlier recording.
class AIOutputRecorder : public engine::Behaviour {
public:
    // Raised on the main loop when a recording has been written (true) or has failed (false, and logged).
    engine::Event<bool> OnRecordingWritten;

    // The video path is not used: the take is named after the time it starts.
    void StartRecording(const std::string& videoPath);
    // Ignored outside a recording.
    void RecordFrame(std::span<const float> values);
    void EndRecording(const std::string& videoPath);

    // The file of the last started recording; empty before the first.
    const std::string& OnPremScanPath() const { return path_; }
    bool isRecording() const { return isRecording_; }

    // "onpremscan_yyyy_MM_dd_HH_mm_ss.json" for a start at `local`, on the 24-hour clock.
    static std::string FileNameFor(const std::tm& local);

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct Writer;
    void EnqueueWrite(std::string content);

    std::shared_ptr<Writer> writer_;
    std::shared_future<engine::Status> lastTask_;
    std::shared_future<engine::Status> closing_;
    std::string path_;
    double startTime_ = 0.0;
    bool isRecording_ = false;
    bool firstFrame_ = true;
};

}  // namespace quorrix

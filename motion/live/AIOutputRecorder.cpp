/*
 * Records poses through a chain of asynchronous tasks, each waiting for the one before it.
 * StartRecording opens the file and seeds the chain, RecordFrame adds pieces of JSON, and
 * EndRecording adds the closing text and a final task that closes and renames the file. OnUpdate
 * collects that task's result and reports it on the main loop. After the opening only the tasks
 * touch the stream, and their order takes the place of a lock.
 */
#include "motion/live/AIOutputRecorder.h"

#include <chrono>
#include <cstdio>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/AppFolders.h"
#include "motion/live/AIOutputFrame.h"

namespace quorrix {

// Shared between the recorder and its tasks, so the stream lives until the last task is done, even
// when the recorder has let go of it.
struct AIOutputRecorder::Writer {
    std::filesystem::path partPath;
    std::filesystem::path finalPath;
    std::ofstream stream;
};

namespace {

// A future that is ready at once. It gives the first write something to wait for and lets a failed
// opening travel down the chain like a failed write.
std::shared_future<engine::Status> Completed(engine::Status status) {
    std::promise<engine::Status> done;
    done.set_value(std::move(status));
    return done.get_future().share();
}

}  // namespace

std::string AIOutputRecorder::FileNameFor(const std::tm& local) {
    char stamp[32];
    // A four-digit year gives 19 characters, which fit the buffer with their terminator.
    std::strftime(stamp, sizeof stamp, "%Y_%m_%d_%H_%M_%S", &local);
    return std::string("onpremscan_") + stamp + ".json";
}

void AIOutputRecorder::StartRecording(const std::string&) {
    isRecording_ = true;
    startTime_ = engine::Time::time();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    writer_ = std::make_shared<Writer>();
    writer_->finalPath = engine::AppFolders::TemporaryCache() / FileNameFor(local);
    writer_->partPath = writer_->finalPath;
    // Appends to the name without a separator: "x.json" becomes "x.json.part" in the same folder.
    writer_->partPath += ".part";
    path_ = writer_->finalPath.string();
    writer_->stream.open(writer_->partPath, std::ios::binary | std::ios::trunc);
    lastTask_ = Completed(writer_->stream.is_open()
                              ? engine::Status{}
                              : engine::Status{engine::Fail(writer_->partPath.string() + " cannot be created")});
    // Must follow the assignment of `lastTask_`, which this call takes as its predecessor.
    EnqueueWrite("{\"poses\":[");
    firstFrame_ = true;
}

void AIOutputRecorder::RecordFrame(std::span<const float> values) {
    if (!isRecording_) return;
    // The times are subtracted as doubles and only the small difference is narrowed, which keeps
    // its precision in a long session.
    const AIOutputFrame frame{PoseVector(values.begin(), values.end()),
                              static_cast<float>(engine::Time::time() - startTime_)};
    // The comma goes before every frame except the first, so the list never ends in one.
    if (!firstFrame_) EnqueueWrite(",");
    firstFrame_ = false;
    EnqueueWrite(frame.ToJson());
}

void AIOutputRecorder::EndRecording(const std::string&) {
    // A second call does nothing, so the closing text is written once per take.
    if (!isRecording_) return;
    isRecording_ = false;
    EnqueueWrite("]}");
    // The writer closes after the last write; the take takes its name only when all of it is on disk.
    closing_ = std::async(std::launch::async, [written = lastTask_, writer = writer_]() -> engine::Status {
                   // Waits for the closing text and so for every write before it, and receives the
                   // first fault among them.
                   engine::Status status = written.get();
                   writer->stream.close();
                   std::error_code error;
                   // Closing flushes what is left, so the stream's state is tested only
                   // afterwards.
                   if (status && writer->stream.fail()) status = engine::Fail(writer->partPath.string() + " could not be closed");
                   if (status) std::filesystem::rename(writer->partPath, writer->finalPath, error);
                   if (status && error) status = engine::Fail(writer->finalPath.string() + ": " + error.message());
                   // Any failure on the way removes the partial file.
                   if (!status) std::filesystem::remove(writer->partPath, error);
                   return status;
               }).share();
    writer_.reset();
}

void AIOutputRecorder::EnqueueWrite(std::string content) {
    // The captures are evaluated before the assignment, so `before` is the previous task. That
    // copy also keeps the old future alive; destroying the last reference to an unfinished
    // std::async future would block the calling frame.
    lastTask_ = std::async(std::launch::async, [before = lastTask_, writer = writer_, text = std::move(content)]() {
                    // A take that already failed is not written further: its end reports the first fault.
                    engine::Status status = before.get();
                    if (!status) return status;
                    writer->stream.write(text.data(), static_cast<std::streamsize>(text.size()));
                    // Flushing here lets a failed write show in this piece's own check.
                    writer->stream.flush();
                    if (!writer->stream) return engine::Status{engine::Fail(writer->partPath.string() + " could not be written")};
                    return status;
                }).share();
}

void AIOutputRecorder::OnUpdate() {
    // A wait of zero seconds only polls, so the main loop is never held up.
    if (!closing_.valid() || closing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    const engine::Status status = closing_.get();
    // Cleared before the event is raised, so the result is reported once and a listener may
    // already start another take.
    closing_ = {};
    if (!status) engine::Log::Error("The pose recording could not be written: " + status.error());
    OnRecordingWritten.Invoke(static_cast<bool>(status));
}

// The closing task waits for the whole chain, so waiting for it covers the writes too.
void AIOutputRecorder::OnDestroy() {
    // The tasks hold the writer themselves; waiting here only keeps them from outliving the program's frames.
    if (closing_.valid()) closing_.wait();
    else if (lastTask_.valid()) lastTask_.wait();
}

}  // namespace quorrix

/*
 * Takes a share down one of three paths: a missing file fails at once, a record setting appends a
 * line to a file, and otherwise an opener program runs on a detached thread. All three end in
 * Finish, which posts the completion to the main-thread queue, so the callback arrives the same
 * way whichever path was taken.
 */
#include "engine/os/ShareSheet.h"

#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/MainThreadQueue.h"
#include "engine/os/ProcessLauncher.h"
#include "engine/storage/Settings.h"

namespace engine {
namespace {

void Finish(ShareSheet::Completion completion, std::string failure) {
    // Calling an empty std::function would throw, so without a completion nothing is posted and
    // the failure text is dropped.
    if (!completion) return;
    MainThreadQueue::Post([completion = std::move(completion), failure = std::move(failure)] { completion(failure); });
}

std::string Record(const std::filesystem::path& recordFile, const std::filesystem::path& file, const std::string& message) {
    std::ofstream out(recordFile, std::ios::app);
    // dump() without an indent escapes line breaks in the message, which keeps a share on one
    // line.
    out << nlohmann::json{{"path", file.string()}, {"message", message}}.dump() << '\n';
    // Buffered text may fail only when it is written out, so this comes before the stream is
    // tested; a file that could not be opened fails the same test.
    out.flush();
    return out ? "" : "The share could not be written to " + recordFile.string();
}

}  // namespace

void ShareSheet::Share(const std::filesystem::path& file, const std::string& message, Completion completion) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        Finish(std::move(completion), "There is no file to share at " + file.string());
        return;
    }
    if (const std::optional<std::string> record = Settings::Get(recordSetting); record && !record->empty()) {
        Finish(std::move(completion), Record(*record, file, message));
        return;
    }
    const std::string program = Settings::GetOr(openerSetting, "xdg-open");
    // Made absolute first because parent_path() of a bare clip.mp4 is empty.
    const std::filesystem::path folder = std::filesystem::absolute(file, error).parent_path();
    // A file manager may stay in the foreground of the opener: wait for it aside, not on the main loop.
    std::thread([program, folder, completion = std::move(completion)]() mutable {
        const Result<ProcessResult> ran = ProcessLauncher::Run(program, {folder.string()}, folder);
        std::string failure;
        if (!ran) failure = "The recording's folder could not be opened with " + program + ": " + ran.error();
        else if (!ran->succeeded())
            failure = "The recording's folder could not be opened with " + program + " (exit status " +
                      std::to_string(ran->exitStatus) + ")";
        Finish(std::move(completion), std::move(failure));
    }).detach();
}

}  // namespace engine

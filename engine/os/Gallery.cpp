#include "engine/os/Gallery.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/os/ProcessLauncher.h"
#include "engine/storage/Settings.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path Home() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? fs::path(home) : fs::temp_directory_path();
}

std::optional<fs::path> OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / program;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// The last line of the chooser's output that names a file: toolkits may write warnings beside it.
std::string PickedFile(const std::string& output) {
    std::istringstream lines(output);
    std::string picked;
    for (std::string line; std::getline(lines, line);) {
        std::error_code ignored;
        if (!line.empty() && fs::is_regular_file(line, ignored)) picked = line;
    }
    return picked;
}

std::string SaveNow(const fs::path& file, const std::string& album, const std::string& name) {
    // The name becomes a path in the album: a bare file name only, never a way out of it.
    if (name.empty() || name == "." || name == ".." || fs::path(name).filename() != name)
        return "not a plain file name: " + name;
    std::error_code error;
    const fs::path folder = Gallery::AlbumFolder(album);
    fs::create_directories(folder, error);
    if (error) return "the album " + folder.string() + " cannot be made: " + error.message();
    // Copied aside first, so that the album never holds half a video.
    const fs::path part = folder / (name + ".part");
    fs::copy_file(file, part, fs::copy_options::overwrite_existing, error);
    if (!error) fs::rename(part, folder / name, error);
    if (error) {
        std::error_code ignored;
        fs::remove(part, ignored);
        return "the video cannot be copied into " + folder.string() + ": " + error.message();
    }
    return {};
}

}  // namespace

fs::path Gallery::AlbumFolder(const std::string& album) {
    fs::path videos;
    if (OnPath("xdg-user-dir")) {
        const Result<ProcessResult> asked = ProcessLauncher::Run("xdg-user-dir", {"VIDEOS"}, Home());
        if (asked && asked->succeeded()) {
            std::string answer = asked->outputTail;
            while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
            videos = answer;
        }
    }
    // Without a videos folder of its own the desktop answers with the home folder itself.
    if (videos.empty() || !videos.is_absolute() || videos == Home()) videos = Home() / "Videos";
    return videos / album;
}

void Gallery::SaveVideoToAlbum(const fs::path& file, const std::string& album, const std::string& name,
                               SaveCallback onSaved) {
    std::thread([file, album, name, onSaved = std::move(onSaved)] {
        std::string error = SaveNow(file, album, name);
        if (!error.empty()) Log::Warning("Gallery save failed: " + error);
        MainThreadQueue::Post([onSaved, error] {
            if (onSaved) onSaved(error);
        });
    }).detach();
}

Status Gallery::PickVideo(const std::string& title, const std::string& typeFilter, PickCallback onPicked) {
    if (const std::optional<std::string> preset = Settings::Get("gallery_pick")) {
        MainThreadQueue::Post([onPicked, path = *preset] {
            if (onPicked) onPicked(path);
        });
        return {};
    }
    std::string program;
    std::vector<std::string> arguments;
    if (OnPath("zenity")) {
        program = "zenity";
        arguments = {"--file-selection", "--title=" + title,
                     "--file-filter=Videos | *.mp4 *.MP4 *.mov *.MOV *.m4v *.mkv *.webm *.avi"};
    } else if (OnPath("kdialog")) {
        program = "kdialog";
        arguments = {"--title", title, "--getopenfilename", Home().string(), typeFilter};
    } else {
        return Fail("no file chooser is installed (zenity or kdialog)");
    }
    // The chooser stays open as long as the user likes: wait for it aside, not on the main loop.
    std::thread([program, arguments, onPicked = std::move(onPicked)] {
        const Result<ProcessResult> run = ProcessLauncher::Run(program, arguments, Home());
        // A chooser closed without a choice exits with a failure status.
        const std::string picked = run && run->succeeded() ? PickedFile(run->outputTail) : std::string();
        MainThreadQueue::Post([onPicked, picked] {
            if (onPicked) onPicked(picked);
        });
    }).detach();
    return {};
}

}  // namespace engine

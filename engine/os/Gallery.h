#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Result.h"

namespace engine {

// The desktop's gallery: albums are folders of the user's videos folder (xdg-user-dir VIDEOS, else
// ~/Videos), and a video is picked with the desktop's file chooser (zenity or kdialog), or taken from the
// "gallery_pick" setting where one is set. Answers come on the main loop.
class Gallery {
public:
    // Empty on success, else what went wrong.
    using SaveCallback = std::function<void(const std::string& error)>;
    // Empty when the user backed out.
    using PickCallback = std::function<void(const std::string& path)>;

    static std::filesystem::path AlbumFolder(const std::string& album);
    // Copies the file into the album under `name`, a plain file name; an item of that name is replaced.
    static void SaveVideoToAlbum(const std::filesystem::path& file, const std::string& album, const std::string& name,
                                 SaveCallback onSaved);
    // `typeFilter` is a MIME pattern such as "video/*". Fails at once when no chooser can be shown.
    static Status PickVideo(const std::string& title, const std::string& typeFilter, PickCallback onPicked);
};

}  // namespace engine

#pragma once

#include <string>
#include <string_view>

namespace quorrix {

// Checks on outside text before it becomes a path, a URL or a program argument.
class RenderInputChecks {
public:
    // A scan id: 1 to 20 digits.
    static bool IsSceneId(std::string_view text);
    // A file name without a folder: letters, digits, '.', '_' and '-', not starting with '.' or '-'.
    static bool IsBareFileName(std::string_view text);
    // The rendered video's name: a bare file name ending in ".mp4", the one container the video script makes.
    static bool IsVideoFileName(std::string_view text);
    // Text safe inside a file name: every other character becomes '_', at most 64 characters, never empty.
    static std::string FileNamePart(std::string_view text);
    // An https link's scheme, host and path, without its query (which may hold a signature).
    static std::string WithoutQuery(std::string_view url);
};

}  // namespace quorrix

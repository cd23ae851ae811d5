#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Writes the whole file or nothing: a temporary beside it, then a rename. False on failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         std::filesystem::perms permissions = std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write);

}  // namespace engine

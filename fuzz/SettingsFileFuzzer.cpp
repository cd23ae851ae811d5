// The deployment settings file: the input written to a private file that the settings read afresh.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/Settings.h"
#include "fuzz/FuzzSupport.h"

namespace {
std::string settingsFile;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::StartQuietRuntime();
    std::string folder = (std::filesystem::temp_directory_path() / "quorrix-fuzz-settings-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    settingsFile = folder + "/settings.json";
    setenv("QUORRIX_SETTINGS_FILE", settingsFile.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = open(settingsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    if (!fuzz_support::WriteAll(fd, data, size)) std::abort();
    close(fd);
    // The settings refuse a file or a value with a logged warning.
    bool refused = false;
    const int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view) { refused = true; });
    engine::Settings::Reload();
    (void)engine::Settings::Get("domain");
    (void)engine::Settings::GetOr("backend", "Production");
    engine::Log::RemoveSink(sink);
    fuzz_support::CountRefusal(refused);
    return 0;
}

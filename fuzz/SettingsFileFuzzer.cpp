// The deployment settings file: the input written to a private file that the settings read afresh.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/storage/Settings.h"
#include "fuzz/FuzzSupport.h"

namespace {
std::string settingsFile;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::StartQuietRuntime();
    char folder[] = "/tmp/quorrix-fuzz-settings-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    settingsFile = std::string(folder) + "/settings.json";
    setenv("QUORRIX_SETTINGS_FILE", settingsFile.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = open(settingsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t wrote = write(fd, data + done, size - done);
        if (wrote <= 0) std::abort();
        done += static_cast<std::size_t>(wrote);
    }
    close(fd);
    engine::Settings::Reload();
    (void)engine::Settings::Get("domain");
    (void)engine::Settings::GetOr("backend", "Production");
    return 0;
}

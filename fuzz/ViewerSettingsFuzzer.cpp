// The viewer-settings record the host sends, overwriting a filled record as the viewer does, then what the
// viewer derives from it.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "bridge/ViewerSettings.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::StartQuietRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quorrix::ViewerSettings settings;
    settings.aiversion = "2.1.0";
    settings.fps = "30";
    const bool read = static_cast<bool>(engine::OverwriteFromJson(fuzz_support::Text(data, size), settings));
    fuzz_support::CountRefusal(!read);
    if (!read) return 0;
    (void)settings.RigVersion();
    (void)settings.ToJson();
    try {
        (void)settings.fpsAsInt();
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    return 0;
}

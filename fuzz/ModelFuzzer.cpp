// The model importer from memory, the whole load: Assimp's parse, then our build of the scene objects.
// QUORRIX_FUZZ_MODEL_FILE names the file, whose extension tells the importer the format.
#include <cstddef>
#include <cstdint>

#include "engine/import/AssetLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fresh runtime per input ends every object the load built, so memory stays flat and leaks show.
    engine::Runtime runtime;
    fuzz_support::QuietConsole();
    engine::AssetLoader loader;
    fuzz_support::CountRefusal(
        !loader.LoadFromMemory(fuzz_support::Bytes(data, size), QUORRIX_FUZZ_MODEL_FILE, "", nullptr));
    return 0;
}

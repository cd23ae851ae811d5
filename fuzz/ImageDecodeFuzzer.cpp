// PNG and JPEG bytes decoded into a picture.
#include <cstddef>
#include <cstdint>

#include "engine/render/ImageCodec.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::StartQuietRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A false result only adds to the refusal tally, so malformed bytes are an expected outcome
    // and do not stop the run.
    fuzz_support::CountRefusal(!engine::ImageCodec::Decode(fuzz_support::Bytes(data, size)));
    return 0;
}

// One push's payload as it comes from the broker, read into a message.
#include <cstddef>
#include <cstdint>

#include "engine/push/PushMessage.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::CountRefusal(!engine::PushMessage::Parse(fuzz_support::Text(data, size)));
    return 0;
}

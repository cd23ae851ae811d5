// One line from the host, parsed into a message.
#include <cstddef>
#include <cstdint>

#include "engine/host/HostMessage.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::CountRefusal(!engine::HostMessage::Parse(fuzz_support::Text(data, size)));
    return 0;
}

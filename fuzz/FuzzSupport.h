#pragma once

#include <cstddef>
#include <cstdint>
#include <unistd.h>

#include <cstdio>
#include <span>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

namespace fuzz_support {

inline std::span<const std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) { return {data, size}; }
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// False when the descriptor took less than the whole input.
inline bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t wrote = write(fd, data + done, size - done);
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The readers log each refusal; thousands a second on the console would bury the fuzzer's own report.
inline void QuietConsole() { engine::Log::SetConsoleEnabled(false); }

// Counts the inputs that the reader refused with a reason; the count is printed when the run ends.
inline void CountRefusal(bool refused) {
    struct Tally {
        long refusals = 0;
        ~Tally() { std::fprintf(stderr, "fuzz: refused with a reason: %ld\n", refusals); }
    };
    static Tally tally;
    if (refused) ++tally.refusals;
}

// One runtime for the whole run, for targets whose readers log but build nothing.
inline void StartQuietRuntime() {
    static engine::Runtime runtime;
    QuietConsole();
}

}  // namespace fuzz_support

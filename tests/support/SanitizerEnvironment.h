#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {

// The sanitizer settings of this test process as "NAME=value" entries, for a child started with an environment
// of its own: under a sanitizer build its findings are judged as the test's own are.
inline std::vector<std::string> SanitizerEnvironment() {
    std::vector<std::string> entries;
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) entries.push_back(std::string(name) + "=" + value);
    return entries;
}

}  // namespace testing_support

#pragma once

#include <string>
#include <vector>

namespace engine {

// The program's own argument list, its name first, as the system holds it.
class CommandLine {
public:
    static std::vector<std::string> Arguments();
};

}  // namespace engine

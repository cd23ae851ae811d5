#pragma once

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One argument of a host call: a text or a flag.
using HostArgument = std::variant<std::string, bool>;

// A static method call on a class of the host application.
struct HostCall {
    std::string method;
    std::string className;
    std::vector<HostArgument> args;

    // {"call": method, "class": className, "args": [...]} on one line, without the line end.
    std::string ToJsonLine() const;
};

// A call that could not reach the host.
class HostCallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine

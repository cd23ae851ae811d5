/*
 * Turns compiler type names into readable ones, falling back to the raw name when demangling
 * fails.
 */
#include "engine/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortName(const std::string& fullName) {
    // Template arguments may hold "::" too; cut only before the first '<'.
    const std::string::size_type end = fullName.find('<');
    // "engine::Box<engine::Item>" has its '<' at 11, so the "::" at 6 is found, giving
    // "Box<engine::Item>".
    const std::string::size_type colon = fullName.rfind("::", end);
    return colon == std::string::npos ? fullName : fullName.substr(colon + 2);
}

}  // namespace engine

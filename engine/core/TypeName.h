#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// Readable C++ type names: the full one with its namespaces, and the short one without.
std::string DemangledName(const std::type_info& type);
std::string ShortName(const std::string& fullName);

template <class T>
std::string FullTypeName() {
    return DemangledName(typeid(T));
}

template <class T>
std::string ShortTypeName() {
    return ShortName(DemangledName(typeid(T)));
}

}  // namespace engine

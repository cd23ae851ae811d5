/*
 * Looks up values by name in the ordered pair lists of a received request. The lookups share one
 * linear search with exact comparison, so header names must be given in lower case.
 */
#include "tests/support/ReceivedRequest.h"

#include <algorithm>

namespace testing_support {
namespace {

// Returns the first match when a name occurs more than once. Null means absent, which lets
// HasHeader tell a missing header from an empty one.
const std::string* Find(const ReceivedRequest::Pairs& pairs, const std::string& name) {
    auto found = std::find_if(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair.first == name; });
    return found == pairs.end() ? nullptr : &found->second;
}

std::string ValueOf(const ReceivedRequest::Pairs& pairs, const std::string& name) {
    const std::string* value = Find(pairs, name);
    return value ? *value : std::string();
}

}  // namespace

std::string ReceivedRequest::Header(const std::string& lowerCaseName) const { return ValueOf(headers, lowerCaseName); }
std::string ReceivedRequest::Field(const std::string& name) const { return ValueOf(fields, name); }
std::string ReceivedRequest::QueryValue(const std::string& name) const { return ValueOf(query, name); }
bool ReceivedRequest::HasHeader(const std::string& lowerCaseName) const { return Find(headers, lowerCaseName); }

std::vector<std::string> ReceivedRequest::FieldNames() const {
    std::vector<std::string> names;
    // Repeated names are kept, in the order they arrived.
    for (const auto& [name, value] : fields) names.push_back(name);
    return names;
}

}  // namespace testing_support

#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// What the fake service received in one request, in the order it came.
struct ReceivedRequest {
    struct File {
        std::string name;
        std::string fileName;
        std::string contentType;
        std::string content;
    };
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    std::string method;
    std::string path;
    std::string rawQuery;  // as sent, before decoding
    Pairs query;           // decoded
    Pairs headers;         // names in lower case
    Pairs fields;          // form fields, decoded, in order
    std::vector<File> files;

    // Empty when absent.
    std::string Header(const std::string& lowerCaseName) const;
    std::string Field(const std::string& name) const;
    std::string QueryValue(const std::string& name) const;
    bool HasHeader(const std::string& lowerCaseName) const;
    std::vector<std::string> FieldNames() const;
};

}  // namespace testing_support

#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The body of a form POST: text fields in the order added, and file parts.
// A form without file parts is sent URL-encoded; a form with any file part is sent as multipart.
class WebForm {
public:
    struct Field {
        std::string name;
        std::string value;
    };

    // A file part comes from memory (data) or from a file on disk (path, read when the request is sent).
    struct FilePart {
        std::string name;
        std::string fileName;
        std::string contentType;
        std::string data;
        std::filesystem::path path;
    };

    void AddField(std::string name, std::string value);
    void AddBinaryData(std::string name, std::string data, std::string fileName, std::string contentType);
    void AddFile(std::string name, std::filesystem::path path, std::string fileName, std::string contentType);

    const std::vector<Field>& Fields() const { return fields_; }
    const std::vector<FilePart>& Files() const { return files_; }
    bool IsMultipart() const { return !files_.empty(); }
    // "a=1&b=x%20y": each name and value percent-encoded.
    std::string UrlEncoded() const;

private:
    std::vector<Field> fields_;
    std::vector<FilePart> files_;
};

}  // namespace engine

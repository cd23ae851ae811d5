/*
 * Collects form parts in memory and encodes the text fields on request. File parts are only stored
 * here; UrlEncoded leaves them out.
 */
#include "engine/net/WebForm.h"

#include "engine/net/PercentEncoding.h"

namespace engine {

void WebForm::AddField(std::string name, std::string value) {
    fields_.push_back({std::move(name), std::move(value)});
}

void WebForm::AddBinaryData(std::string name, std::string data, std::string fileName, std::string contentType) {
    // The empty path marks a part held in memory; WebRequest::Prepare chooses its source by that.
    files_.push_back({std::move(name), std::move(fileName), std::move(contentType), std::move(data), {}});
}

void WebForm::AddFile(std::string name, std::filesystem::path path, std::string fileName, std::string contentType) {
    files_.push_back({std::move(name), std::move(fileName), std::move(contentType), {}, std::move(path)});
}

std::string WebForm::UrlEncoded() const {
    std::string body;
    for (const Field& field : fields_) {
        // Even a field with empty name and value adds "=", so the body is empty only before the
        // first field.
        if (!body.empty()) body += '&';
        body += PercentEncode(field.name);
        body += '=';
        body += PercentEncode(field.value);
    }
    return body;
}

}  // namespace engine

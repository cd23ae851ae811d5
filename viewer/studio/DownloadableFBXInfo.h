#pragma once

#include <string>
#include <tuple>

#include "api/ErrorResponse.h"
#include "engine/json/JsonRecord.h"

namespace quorrix {

class QuorrixAPIRouter;

// The service's answer to a scan's FBX download request: where the file is and what it is called.
struct DownloadableFBXInfo {
    std::string text;   // the absolute download link
    std::string title;  // the file's name

    const std::string& url() const { return text; }
    const std::string& fileName() const { return title; }

    // Downloads `link` and writes its bytes to `targetPath` in one step (a temporary file beside it, then a
    // rename), so a failed or empty download leaves no file. Only https links are fetched; every failure
    // shows the "Error" message.
    static void DownloadFBX(QuorrixAPIRouter& router, const std::string& link, const std::string& targetPath);
    static void RequestFailure(const ErrorResponse& error);

    static constexpr auto JsonFields() {
        using R = DownloadableFBXInfo;
        return std::make_tuple(engine::JsonField{"text", &R::text}, engine::JsonField{"title", &R::title});
    }
};

}  // namespace quorrix

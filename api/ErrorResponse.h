#pragma once

#include <string>
#include <tuple>

#include "engine/json/JsonRecord.h"

namespace quorrix {

// A failed request as the forms show it; also the service's JSON error body.
struct ErrorResponse {
    std::string code;
    std::string message;
    std::string data;
    std::string error;
    std::string type;
    std::string num;
    std::string text;

    // The line that forms and pop-ups show.
    const std::string& Text() const { return message.empty() ? text : message; }
    std::string ToString() const;

    static constexpr auto JsonFields() {
        using R = ErrorResponse;
        return std::make_tuple(engine::JsonField{"code", &R::code}, engine::JsonField{"message", &R::message},
                               engine::JsonField{"data", &R::data}, engine::JsonField{"error", &R::error},
                               engine::JsonField{"type", &R::type}, engine::JsonField{"num", &R::num},
                               engine::JsonField{"text", &R::text});
    }
};

}  // namespace quorrix

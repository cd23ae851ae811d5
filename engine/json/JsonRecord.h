#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace engine {

// One field of a record: its JSON key and its member.
template <class Record, class T>
struct JsonField {
    const char* key;
    T Record::*member;
};

// A record declares its fields once, in key order:
//   static constexpr auto JsonFields() { return std::make_tuple(JsonField{"scanId", &Self::scanId}, ...); }
template <class T>
concept JsonRecord = requires { T::JsonFields(); };

template <class Json, JsonRecord R>
void WriteFields(Json& out, const R& record) {
    out = Json::object();
    std::apply([&](const auto&... field) { ((out[field.key] = record.*(field.member)), ...); }, R::JsonFields());
}

// Keys present set their fields; absent keys keep their values; unknown keys are ignored.
template <class Json, JsonRecord R>
void ReadFields(const Json& in, R& record) {
    if (!in.is_object()) throw nlohmann::json::type_error::create(302, "a record must be a JSON object", &in);
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    if (auto found = in.find(field.key); found != in.end()) found->get_to(record.*(field.member));
                }(),
                ...);
        },
        R::JsonFields());
}

// The outcome of a read: empty when it worked, else the reason.
struct JsonError {
    std::string message;
};

// Overwrites `record` from JSON text field by field. On malformed JSON or a value of the wrong type the
// record is left exactly as it was and the error is returned.
template <JsonRecord R>
std::optional<JsonError> OverwriteFromJson(std::string_view text, R& record) {
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return JsonError{"malformed JSON"};
    R copy = record;
    try {
        ReadFields(parsed, copy);
    } catch (const nlohmann::json::exception& e) {
        return JsonError{e.what()};
    }
    record = std::move(copy);
    return std::nullopt;
}

// A new record (default values) read from JSON text, or nothing with the error in `error`.
template <JsonRecord R>
std::optional<R> FromJson(std::string_view text, std::string* error = nullptr) {
    R record{};
    if (auto failed = OverwriteFromJson(text, record)) {
        if (error) *error = failed->message;
        return std::nullopt;
    }
    return record;
}

// Keys in declaration order.
template <JsonRecord R>
std::string ToJson(const R& record, int indent = -1) {
    nlohmann::ordered_json out;
    WriteFields(out, record);
    return out.dump(indent);
}

}  // namespace engine

// Nested records and arrays of records use the same field lists.
namespace nlohmann {
template <engine::JsonRecord R>
struct adl_serializer<R> {
    template <class Json>
    static void to_json(Json& out, const R& record) {
        engine::WriteFields(out, record);
    }
    template <class Json>
    static void from_json(const Json& in, R& record) {
        engine::ReadFields(in, record);
    }
};
}  // namespace nlohmann

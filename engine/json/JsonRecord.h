#pragma once

#include <nlohmann/json.hpp>
#include <limits>
#include <type_traits>

#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/Result.h"

namespace engine {

// One field of a record: its JSON key and its member.
template <class Record, class T>
struct JsonField {
    const char* key;
    T Record::*member;
};
// Spelled out for clang before 17, which deduces no aggregate's template arguments by itself.
template <class Record, class T>
JsonField(const char*, T Record::*) -> JsonField<Record, T>;

// A record declares its fields once, in key order:
//   static constexpr auto JsonFields() { return std::make_tuple(JsonField{"scanId", &Self::scanId}, ...); }
template <class T>
concept JsonRecord = requires { T::JsonFields(); };

template <class Json, JsonRecord R>
void WriteFields(Json& out, const R& record) {
    out = Json::object();
    std::apply([&](const auto&... field) { ((out[field.key] = record.*(field.member)), ...); }, R::JsonFields());
}

// A fractional or huge number read into a whole-number field must fit it: converting one that does not is
// undefined, so it counts as a value of the wrong type.
template <class Json, class Member>
void ReadValue(const Json& value, Member& member) {
    if constexpr (std::is_integral_v<Member> && !std::is_same_v<Member, bool>) {
        if (value.is_number_float()) {
            const double number = value.template get<double>();
            const bool fits = number >= static_cast<double>(std::numeric_limits<Member>::min()) &&
                              number < static_cast<double>(std::numeric_limits<Member>::max()) + 1.0;
            if (!fits) throw nlohmann::json::type_error::create(302, "a number does not fit its field", &value);
        }
    }
    value.get_to(member);
}

// Keys present set their fields; absent keys keep their values; unknown keys are ignored.
template <class Json, JsonRecord R>
void ReadFields(const Json& in, R& record) {
    if (!in.is_object()) throw nlohmann::json::type_error::create(302, "a record must be a JSON object", &in);
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    if (auto found = in.find(field.key); found != in.end()) ReadValue(*found, record.*(field.member));
                }(),
                ...);
        },
        R::JsonFields());
}

// Overwrites `record` from JSON text field by field. On malformed JSON or a value of the wrong type the
// record is left exactly as it was and the reason is returned.
template <JsonRecord R>
Status OverwriteFromJson(std::string_view text, R& record) {
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return Fail("malformed JSON");
    R copy = record;
    try {
        ReadFields(parsed, copy);
    } catch (const nlohmann::json::exception& e) {
        return Fail(e.what());
    }
    record = std::move(copy);
    return {};
}

// A new record (default values) read from JSON text.
template <JsonRecord R>
Result<R> FromJson(std::string_view text) {
    R record{};
    if (Status read = OverwriteFromJson(text, record); !read) return Fail(read.error());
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

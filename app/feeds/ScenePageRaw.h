#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <vector>

#include "engine/json/JsonRecord.h"

namespace quorrix {

// One page of a feed. The service answers with a bare JSON array, read as the object {"data": <body>}.
template <engine::JsonRecord T>
struct ScenePageRaw {
    // Absent when the body is not a JSON array.
    std::optional<std::vector<T>> data;

    const std::optional<std::vector<T>>& Data() const { return data; }

    // An item that is not a readable record stays in the page as an empty record, so one bad item neither
    // hides the page nor ends a page chain early.
    static ScenePageRaw Parse(std::string_view body) {
        ScenePageRaw page;
        const nlohmann::json wrapped = nlohmann::json::parse(
            std::string("{\"data\": ").append(body).append("}"), nullptr, false);
        if (wrapped.is_discarded() || !wrapped["data"].is_array()) return page;
        std::vector<T> items;
        for (const nlohmann::json& item : wrapped["data"]) {
            T record{};
            try {
                engine::ReadFields(item, record);
            } catch (const nlohmann::json::exception&) {
                record = T{};
            }
            items.push_back(std::move(record));
        }
        page.data = std::move(items);
        return page;
    }
};

}  // namespace quorrix

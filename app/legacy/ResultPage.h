#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonRecord.h"

namespace quorrix {

// One page of a paged result: its items, its number (1 for the first) and how many pages the result has
// (0: an empty result).
template <class TScan>
struct ResultPage {
    std::vector<std::shared_ptr<TScan>> scans;
    int number = 0;
    int total = 0;

    const std::vector<std::shared_ptr<TScan>>& Scans() const { return scans; }
    int Number() const { return number; }
    int Total() const { return total; }
};

// Where a list's page object keeps its items, its number and its page count.
struct PageKeys {
    const char* items;
    const char* number;
    const char* total;
};
inline constexpr PageKeys explorerPageKeys{"scans", "paged", "num_pages"};
inline constexpr PageKeys myUploadsPageKeys{"previews", "page", "num_pages"};

// Reads a list answer: a page object under `keys`, or the service's bare array of items, which counts as page
// `askedPage` with one more page after it until an empty array says the result ended on the page before
// (the array does not tell the service's page size). Nothing when the body is neither; an item that does not
// read stays in the page as an empty record.
template <engine::JsonRecord TScan>
std::optional<ResultPage<TScan>> ReadResultPage(std::string_view body, const PageKeys& keys, int askedPage) {
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    const nlohmann::json* items = nullptr;
    ResultPage<TScan> page;
    if (json.is_array()) {
        items = &json;
        page.number = askedPage;
        page.total = json.empty() ? askedPage - 1 : askedPage + 1;
    } else if (json.is_object()) {
        const auto number = json.find(keys.number);
        const auto total = json.find(keys.total);
        const auto found = json.find(keys.items);
        if (number == json.end() || !number->is_number_integer() || total == json.end() ||
            !total->is_number_integer() || found == json.end() || !found->is_array())
            return std::nullopt;
        page.number = number->get<int>();
        page.total = total->get<int>();
        items = &*found;
    } else {
        return std::nullopt;
    }
    for (const nlohmann::json& item : *items) {
        auto record = std::make_shared<TScan>();
        try {
            engine::ReadFields(item, *record);
        } catch (const nlohmann::json::exception&) {
            *record = TScan{};
        }
        page.scans.push_back(std::move(record));
    }
    return page;
}

}  // namespace quorrix

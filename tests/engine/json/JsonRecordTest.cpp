/*
 * Checks how a struct that lists its members in JsonFields is filled from JSON text and written
 * back to it, and how a JSON object is loaded from a file. Outer holds Inner both directly and in
 * a vector, so the same field list is exercised at the top, nested and as an element. The last
 * test works on real files in a temporary folder that it creates and removes itself.
 */
#include "engine/json/JsonRecord.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

struct Inner {
    std::string label;
    int count = 0;
    static constexpr auto JsonFields() {
        return std::make_tuple(JsonField{"label", &Inner::label}, JsonField{"count", &Inner::count});
    }
};

struct Outer {
    std::string title = "untitled";
    bool flag = true;
    Inner inner;
    std::vector<Inner> items;
    // The order of this tuple matters: the write test expects title to come before flag in the
    // text.
    static constexpr auto JsonFields() {
        return std::make_tuple(JsonField{"title", &Outer::title}, JsonField{"flag", &Outer::flag},
                               JsonField{"inner", &Outer::inner}, JsonField{"items", &Outer::items});
    }
};

TEST(JsonRecordTest, OverwriteSetsPresentKeysOnly) {
    Outer record;
    // Both values differ from the defaults, so a nested record that was reset before reading would
    // show: label must stay "kept" while count goes from 3 to 9.
    record.inner = {"kept", 3};
    ASSERT_TRUE(OverwriteFromJson(R"({"title":"new","unknown":1,"Flag":false,"inner":{"count":9}})", record));
    EXPECT_EQ(record.title, "new");
    EXPECT_TRUE(record.flag);  // keys are case-sensitive
    EXPECT_EQ(record.inner.label, "kept");
    EXPECT_EQ(record.inner.count, 9);
}

TEST(JsonRecordTest, BadInputLeavesTheRecordUnchanged) {
    // A whole number too big for its field is the wrong type too.
    for (const char* bad : {R"({"title":"x", )", R"({"title":"x","flag":"yes"})", R"([1,2])", "",
                            R"({"title":"x","inner":{"count":6.9e44}})", R"({"title":"x","inner":{"count":-1e300}})"}) {
        // Each input gets a fresh record. Where a valid title comes before the bad part, a reader
        // that assigned fields as it went would leave "x" behind instead of "before".
        Outer record;
        record.title = "before";
        const Status read = OverwriteFromJson(bad, record);
        ASSERT_FALSE(read) << bad;
        EXPECT_FALSE(read.error().empty());
        EXPECT_EQ(record.title, "before") << bad;
    }
}

TEST(JsonRecordTest, WriteAndReadBackInDeclarationOrder) {
    Outer record;
    record.title = "t";
    record.items = {{"a", 1}, {"b", 2}};
    const std::string text = ToJson(record);
    EXPECT_LT(text.find("\"title\""), text.find("\"flag\""));
    auto back = FromJson<Outer>(text);
    ASSERT_TRUE(back) << back.error();
    ASSERT_EQ(back->items.size(), 2u);
    EXPECT_EQ(back->items[1].label, "b");
    const auto broken = FromJson<Outer>("{nope");
    EXPECT_FALSE(broken);
    EXPECT_FALSE(broken.error().empty());
}

}  // namespace

#include "engine/json/JsonFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

TEST(JsonFileTest, ReadsAnObjectAndNamesTheFileWhenItCannot) {
    // The process id keeps test runs side by side from sharing, and deleting, one folder.
    const auto folder = std::filesystem::temp_directory_path() / ("json-file-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read below.
    std::ofstream(folder / "good.json") << R"({"a": 1})";
    std::ofstream(folder / "list.json") << "[1, 2]";
    auto good = engine::ReadJsonObjectFile(folder / "good.json");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->at("a"), 1);
    const auto list = engine::ReadJsonObjectFile(folder / "list.json");
    EXPECT_FALSE(list);
    EXPECT_NE(list.error().find("list.json: is not a JSON object"), std::string::npos) << list.error();
    const auto missing = engine::ReadJsonObjectFile(folder / "missing.json");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("missing.json: cannot be read"), std::string::npos) << missing.error();
    std::filesystem::remove_all(folder);
}

}  // namespace

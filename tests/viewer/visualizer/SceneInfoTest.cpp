/*
 * Checks how SceneInfo reads a scan's JSON: version text and rig generation, flags sent as text,
 * the need for a link, refused input and the printed form. The tests build records through
 * CreateFromJson and compare the getters, and the version test also looks at the log lines the
 * fixture captures.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "viewer/visualizer/SceneInfo.h"

namespace {

using quorrix::RigType;
using quorrix::SceneInfo;
using quorrix::SceneInfoRaw;

class SceneInfoTest : public testing_support::EngineTest {};

// Reports a refused record together with its JSON and returns null, so the caller decides whether
// the test can go on.
std::shared_ptr<SceneInfo> Record(const std::string& json) {
    auto scan = SceneInfo::CreateFromJson(json);
    EXPECT_TRUE(scan.ok()) << json;
    return scan.ok() ? *scan : nullptr;
}

struct VersionCase {
    const char* text;
    const char* version;
    RigType rig;
    // Whether a conversion warning is expected. The test compares it both ways, so an unexpected
    // warning fails as well.
    bool warns;
};

TEST_F(SceneInfoTest, AIVersionTextGivesTheVersionAndTheRigGeneration) {
    // The Gen3 rows begin at 3.0.0 with all three parts written: "3.0" keeps its two-part text and
    // counts as Gen2. Empty text falls back to 1.0.0 silently, while text that cannot be converted
    // gives the same 1.0.0 with a warning.
    const VersionCase cases[] = {
        {"3.0.0", "3.0.0", RigType::Gen3, false},
        {"3.1.2-beta", "3.1.2", RigType::Gen3, false},
        {"v3.1.0", "3.1.0", RigType::Gen3, false},
        // A leading "v" and a pre-release label together still name the release.
        {"v3.1.0-beta", "3.1.0", RigType::Gen3, false},
        {"3.0.0-dev", "3.0.0", RigType::Gen3, false},
        {"3.0", "3.0", RigType::Gen2, false},
        {"2.9.9", "2.9.9", RigType::Gen2, false},
        {"", "1.0.0", RigType::Gen2, false},
        {"three", "1.0.0", RigType::Gen2, true},
        {"3.0.0.0.0", "1.0.0", RigType::Gen2, true},
    };
    for (const VersionCase& c : cases) {
        // Clears the previous row's lines, so a warning found below belongs to this row.
        logLines.clear();
        auto scan = Record(nlohmann::json{{"video_url", "https://127.0.0.1/v.mp4"}, {"ai_version", c.text}}.dump());
        ASSERT_TRUE(scan);
        EXPECT_EQ(scan->AIVersion().ToString(), c.version) << c.text;
        EXPECT_EQ(scan->RigType(), c.rig) << c.text;
        EXPECT_EQ(Logged(std::string("Tried to convert version ") + c.text + ", with error: "), c.warns) << c.text;
    }
}

TEST_F(SceneInfoTest, TextFlagsAreTrueExactlyForTheIntegerOne) {
    // Surrounding whitespace, a plus sign and leading zeros are accepted, but the whole text has
    // to be an integer: "1.0" and "1a" are false rather than read as 1.
    const std::pair<const char*, bool> cases[] = {
        {"1", true}, {"01", true}, {" 1 ", true}, {"+1", true}, {"\t001\n", true}, {"0", false},
        {"-1", false}, {"2", false}, {"true", false}, {"", false}, {"1.0", false}, {"1a", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(SceneInfoRaw::TextFlag(text), expected) << '"' << text << '"';
        // The same text also goes through two JSON fields, so the getters are held to the rule of
        // TextFlag.
        auto scan = Record(nlohmann::json{{"fbx_url", "https://127.0.0.1/a.fbx"},
                                          {"is_author", text},
                                          {"warning_multiple_people", text}}
                               .dump());
        EXPECT_EQ(scan->IsAuthor(), expected) << text;
        EXPECT_EQ(scan->WarningMultiplePeople(), expected) << text;
    }
}

TEST_F(SceneInfoTest, RecordsNeedAVideoOrAnAnimationLink) {
    EXPECT_TRUE(static_cast<bool>(Record(R"({"video_url":"https://127.0.0.1/v.mp4"})")->data()));
    EXPECT_TRUE(static_cast<bool>(Record(R"({"fbx_url":"https://127.0.0.1/a.fbx"})")->data()));
    // Without a link the record is still created; it is its data that tests false. The unknown key
    // is ignored.
    EXPECT_FALSE(static_cast<bool>(Record(R"({"title":"No links","unknown":3})")->data()));
}

TEST_F(SceneInfoTest, BadJsonMakesNoRecord) {
    auto empty = SceneInfo::CreateFromJson("");
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error(), "Json is not valid, unable to create a Scene Info.");
    EXPECT_FALSE(SceneInfo::CreateFromJson("{\"video_url\":").ok());
    // A number is refused for this key, although the unknown key in the test above holds a number
    // and passes. The missing link is not the cause, since that test parses without one.
    EXPECT_FALSE(SceneInfo::CreateFromJson(R"({"views":12})").ok());
    EXPECT_FALSE(SceneInfo::CreateFromJson("[1,2]").ok());
}

TEST_F(SceneInfoTest, TextFormListsTheRecord) {
    // The braces in the title must come out unchanged rather than be read as a format placeholder.
    // The sizes arrive as text.
    auto scan = Record(R"({"video_url":"https://127.0.0.1/v.mp4","title":"Jump {1}","videowidth":"1280",
                          "videoheight":"720","related_scans":[4,5,6],"project_id":7,"is_liked":1,"scan_id":99})");
    const std::string text = scan->ToString();
    // rfind with position 0 matches at the start alone, so this means "begins with". The id is 0
    // and the local paths are blank because nothing has been downloaded.
    EXPECT_EQ(text.rfind("Scene:\n-  ID: 0\n-  Video Path: \n-  Animation Path: \nScene Info:\n-  Video URL: "
                         "https://127.0.0.1/v.mp4\n", 0),
              0u)
        << text;
    EXPECT_NE(text.find("\n-  Title: Jump {1}\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n-  Resolution: 1280 x 720\n"), std::string::npos) << text;
    // Related scans are printed as a count, 3 for the ids 4, 5 and 6.
    EXPECT_NE(text.find("\n-  Related scans: 3\n-  Project ID: 7\n-  Is Liked: 1"), std::string::npos) << text;
    // No other value in the JSON contains 99, so finding it would mean that scan_id had been
    // printed.
    EXPECT_EQ(text.find("99"), std::string::npos) << text;
}

}  // namespace

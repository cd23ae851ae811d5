/*
 * Pins down how a ViewerSettings record travels as JSON and how its text fields are read as
 * versions, flags and numbers. Tests start from an empty record or from Filled(), change it
 * directly or through engine::OverwriteFromJson, and mostly compare whole records through
 * ToJson(), so a field changed by accident shows up as well. The version tests also read the log
 * lines the fixture collects, because unreadable version text is reported there and not thrown.
 * The version is kept after its first reading, so the order of filling and reading a record
 * matters.
 */
#include "bridge/ViewerSettings.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

using namespace quorrix;

namespace {

class ViewerSettingsTest : public testing_support::EngineTest {};

// A record that differs from a new one in six fields. showVideo is false here because a new record
// has it true, so a lost or ignored value can be told from the default.
ViewerSettings Filled() {
    ViewerSettings settings;
    settings.scanId = "287354";
    settings.scanTitle = "Old title";
    settings.scanDescription = "About it";
    settings.aiversion = "v3.0.0";
    settings.frameCount = "12";
    settings.showVideo = false;
    return settings;
}

TEST_F(ViewerSettingsTest, ANewRecordHasEveryTextUnsetAndShowsTheVideo) {
    const nlohmann::json written = nlohmann::json::parse(ViewerSettings{}.ToJson());
    // 38 texts and one boolean. A further field written to the JSON changes this count and needs
    // its place in the key list of the next test.
    ASSERT_EQ(written.size(), 39u);
    for (const auto& [key, value] : written.items()) {
        if (key == "showVideo") EXPECT_EQ(value, true);
        else EXPECT_EQ(value, "") << key;
    }
}

TEST_F(ViewerSettingsTest, WritesEveryKeyInDeclarationOrderWithShowVideoAsABoolean) {
    const char* keys[] = {"targetVisualizer", "animInputModelFile", "animInputRigType", "videoFile", "scanId",
                          "isARAvailable", "fps", "frameCount", "frameRotation", "warningEstimatedSensorData",
                          "warningMultiplePeople", "scanurl", "date", "device", "filename", "videowidth",
                          "videoheight", "framecount", "framerotation", "playtime", "aiversion", "latestaiversion",
                          "relatedscans", "is_author", "is_public", "is_discovered", "scanDescription", "scanUsername",
                          "scanTitle", "scanViewsCount", "scanLikesCount", "isScanLiked", "shareURLTwitter",
                          "shareURLFaceboo", "shareURLLinkedIn", "shareURLEmail", "embedCodeString",
                          "selectedMeshName", "showVideo"};
    // ordered_json keeps the keys in the order they were written; plain nlohmann::json sorts them
    // by name, and the order check below would then say nothing about ToJson().
    const nlohmann::ordered_json written = nlohmann::ordered_json::parse(Filled().ToJson());
    // Must stop the test on a mismatch, because the loop below indexes keys once for each entry
    // written and would run past its end.
    ASSERT_EQ(written.size(), std::size(keys));
    std::size_t i = 0;
    for (const auto& [key, value] : written.items()) EXPECT_EQ(key, keys[i++]);
    EXPECT_EQ(written["showVideo"], false);
    EXPECT_EQ(written["frameCount"], "12");
    EXPECT_EQ(written["framecount"], "") << "keys differing only in case are distinct fields";
}

TEST_F(ViewerSettingsTest, OverwriteSetsThePresentKeysAndKeepsEveryOtherField) {
    ViewerSettings settings = Filled();
    // A key the record does not know is skipped and the call still succeeds; it does not make the
    // text unreadable.
    ASSERT_TRUE(engine::OverwriteFromJson(R"({"scanTitle":"New title","unknownKey":"x"})", settings));
    ViewerSettings expected = Filled();
    expected.scanTitle = "New title";
    // Comparing the full JSON covers the fields the overwrite should have left alone, not just the
    // title.
    EXPECT_EQ(settings.ToJson(), expected.ToJson());

    // Applied on top of the first overwrite. The lower-case framecount must land in its own field
    // and leave frameCount at 12, so key matching has to respect case.
    ASSERT_TRUE(engine::OverwriteFromJson(R"({"framecount":"99","showVideo":true})", settings));
    EXPECT_EQ(settings.framecount, "99");
    EXPECT_EQ(settings.frameCount, "12");
    EXPECT_TRUE(settings.showVideo);
}

TEST_F(ViewerSettingsTest, UnreadableJsonLeavesTheRecordAsItWas) {
    // In turn: broken syntax, a number where text belongs, text where a boolean belongs, and an
    // array in place of an object. Values are not converted between types, so even "true" in
    // quotes is refused.
    for (const char* bad : {"{not json", R"({"scanTitle":5})", R"({"showVideo":"true"})", "[1,2]"}) {
        ViewerSettings settings = Filled();
        EXPECT_FALSE(engine::OverwriteFromJson(bad, settings)) << bad;
        EXPECT_EQ(settings.ToJson(), Filled().ToJson()) << bad;
    }
}

TEST_F(ViewerSettingsTest, WhatItWritesReadsBackTheSame) {
    // Starts from the defaults, so equality proves that the false showVideo and the five texts
    // really came through the JSON.
    ViewerSettings copy;
    ASSERT_TRUE(engine::OverwriteFromJson(Filled().ToJson(), copy));
    EXPECT_EQ(copy.ToJson(), Filled().ToJson());
}

// One version text with the reading, rig generation and warning expected from it.
struct VersionCase {
    const char* text;
    Version version;
    RigType rig;
    bool warns;
};

TEST_F(ViewerSettingsTest, TheRigGenerationFollowsTheAIVersionText) {
    // A leading v and a suffix after a dash are ignored, so "v3.0.0-rc1" reads as 3.0.0 and gives
    // Gen3. Two to four numeric parts are accepted. Text such as "v3", "3.0.0.0.0" or an empty one
    // falls back to 1.0.0, which gives Gen2, and logs a warning.
    const VersionCase cases[] = {
        {"v3.0.0", {3, 0, 0}, RigType::Gen3, false},
        {"3.1.2-beta", {3, 1, 2}, RigType::Gen3, false},
        {"2.6.8", {2, 6, 8}, RigType::Gen2, false},
        {"v2.6.8", {2, 6, 8}, RigType::Gen2, false},
        {"3.0", {3, 0}, RigType::Gen2, false},
        {"4.0.0.1", {4, 0, 0, 1}, RigType::Gen3, false},
        {"v3.0.0-rc1", {3, 0, 0}, RigType::Gen3, false},
        {"3.0.0-dev", {3, 0, 0}, RigType::Gen3, false},
        {"dev-3.0.0", {1, 0, 0}, RigType::Gen2, true},
        {"v3", {1, 0, 0}, RigType::Gen2, true},
        {"3.0.0.0.0", {1, 0, 0}, RigType::Gen2, true},
        {"3.x.0", {1, 0, 0}, RigType::Gen2, true},
        {"", {1, 0, 0}, RigType::Gen2, true},
    };
    for (const VersionCase& c : cases) {
        // Without this, a warning left by an earlier case could count for a later one.
        logLines.clear();
        // A new record for each case, since a record keeps the first version it has read.
        ViewerSettings settings;
        settings.aiversion = c.text;
        EXPECT_EQ(settings.CurrentAIVersion(), c.version) << c.text;
        EXPECT_EQ(settings.RigVersion(), c.rig) << c.text;
        // Checks both ways: unreadable text must be quoted in a warning, and readable text must
        // not cause one.
        EXPECT_EQ(Logged(std::string("Tried to convert version ") + c.text + ", with error: "), c.warns) << c.text;
    }
    // A missing part ranks below an explicit zero, so 3.0 is less than 3.0.0. This is why "3.0"
    // gives Gen2 in the table above.
    EXPECT_LT(*Version::Parse("3.0"), ViewerSettings::gen3Version);
    EXPECT_EQ(ViewerSettings::gen3Version.ToString(), "3.0.0");
}

// The host's text is quoted in the warning, but not a huge one whole.
TEST_F(ViewerSettingsTest, AHugeVersionTextIsQuotedCut) {
    ViewerSettings settings;
    // Ten million digits have the form of a number but fit no version part, so the reading falls
    // back to 1.0.0.
    settings.aiversion = std::string(10'000'000, '7');
    settings.fps = settings.aiversion;
    EXPECT_EQ(settings.CurrentAIVersion(), (Version{1, 0, 0}));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_LT(logLines[0].size(), 1000u);
    // The first 256 characters are quoted and the rest is counted: 10,000,000 - 256 = 9,999,744.
    EXPECT_TRUE(Logged("Tried to convert version " + std::string(256, '7') + " [9999744 more bytes cut], with error: "));
    // Caught by hand and not with EXPECT_THROW, because the length of the message is checked too.
    try {
        (void)settings.fpsAsInt();
        ADD_FAILURE() << "a huge fps is not a number";
    } catch (const std::invalid_argument& e) {
        EXPECT_LT(std::string(e.what()).size(), 1000u);
    }
}

TEST_F(ViewerSettingsTest, TheAIVersionReadOnceStaysForTheLifeOfTheRecord) {
    ViewerSettings settings;
    settings.aiversion = "v3.0.0";
    // This first reading fixes the version; RigVersion() and CurrentAIVersion() share it from here
    // on.
    ASSERT_EQ(settings.RigVersion(), RigType::Gen3);
    ASSERT_TRUE(engine::OverwriteFromJson(R"({"aiversion":"v2.6.8"})", settings));
    EXPECT_EQ(settings.aiversion, "v2.6.8");
    // The text field has changed but the reading has not. Code that wants the version of new text
    // has to fill the record before the first reading, or use a new record.
    EXPECT_EQ(settings.CurrentAIVersion(), (Version{3, 0, 0}));
    EXPECT_EQ(settings.RigVersion(), RigType::Gen3);
}

TEST_F(ViewerSettingsTest, FlagsAreTrueOnlyForTheExactTextOne) {
    using Reading = bool (ViewerSettings::*)() const;
    // Pairs each text field with the method that reads it, so one loop runs the same texts through
    // all six.
    const std::pair<std::string ViewerSettings::*, Reading> flags[] = {
        {&ViewerSettings::is_public, &ViewerSettings::uploadSharablePrivacyIsPublic},
        {&ViewerSettings::is_discovered, &ViewerSettings::exploreChannelPrivacyIsPublic},
        {&ViewerSettings::is_author, &ViewerSettings::userCanEditScanMetaData},
        {&ViewerSettings::warningEstimatedSensorData, &ViewerSettings::warningEstimatedSensorDataAsBool},
        {&ViewerSettings::warningMultiplePeople, &ViewerSettings::warningMultiplePeopleAsBool},
        {&ViewerSettings::isScanLiked, &ViewerSettings::isScanLikedAsBool},
    };
    for (const auto& [field, reading] : flags) {
        for (const char* text : {"1", "0", "true", "True", "", " 1", "01", "yes"}) {
            ViewerSettings settings;
            settings.*field = text;
            // The comparison is on text, not on value: "01" and " 1" are false although both would
            // parse as the number 1.
            EXPECT_EQ((settings.*reading)(), std::string(text) == "1") << text;
        }
    }
}

TEST_F(ViewerSettingsTest, ShowVideoAsTextAndFpsAsANumber) {
    ViewerSettings settings;
    EXPECT_EQ(settings.showVideoAsString(), "true");
    settings.showVideo = false;
    EXPECT_EQ(settings.showVideoAsString(), "false");
    settings.fps = "30";
    EXPECT_EQ(settings.fpsAsInt(), 30);
    // The whole text must be an integer. A lenient parser such as std::stoi would take 29 from
    // "29.97" and 30 from "30fps"; here both throw, as does the empty text a new record holds.
    for (const char* bad : {"", "29.97", "30fps", "x"}) {
        settings.fps = bad;
        EXPECT_THROW(settings.fpsAsInt(), std::invalid_argument) << bad;
    }
}

}  // namespace

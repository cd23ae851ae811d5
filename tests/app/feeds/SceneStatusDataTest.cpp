/*
 * Checks how a scan moves between processing, available and failed as records and pushes arrive,
 * and how a lookup or an opened visualizer settles it. SceneStatusData keeps each state as a list
 * of ids with a twin list for changes not yet seen; UpdateScenesIDs fills both, and GetSceneStatus
 * answers with the state while clearing the twin. The table tests start from a fresh object per
 * case and compare six lists at once through Sets. Later tests count the calls of
 * OnAvailableSceneStatusChanged, and the last one drives the data through the visualizer hub's
 * load event.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/feeds/SceneStatusData.h"
#include "engine/storage/Settings.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"
#include "viewer/visualizer/SceneInfo.h"
#include "viewer/visualizer/VisualizerController.h"

namespace {

using quorrix::MySceneInfo;
using quorrix::NotificationData;
using quorrix::SceneStatus;
using quorrix::SceneStatusData;
using Ids = std::vector<int>;

constexpr int kId = 42;

MySceneInfo Record(const std::string& status) {
    MySceneInfo record;
    record.postID = kId;
    record.status = status;
    return record;
}

NotificationData Push(const std::string& type, const std::string& id = std::to_string(kId)) {
    NotificationData push;
    push.type_v3 = type;
    push.scan_id = id;
    return push;
}

// The cases fill this by position, so the field order is part of the tables, and SetsOf has to
// name the lists in the same order. Trailing lists left out of the braces are empty.
struct Sets {
    Ids processing, available, failed, unseenProcessing, unseenAvailable, unseenFailed;
};

Sets SetsOf(const SceneStatusData& data) {
    return {data.ProcessingScenesIDs,     data.AvailableScenesIDs,     data.FailedScenesIDs,
            data.tempProcessingScenesIDs, data.tempAvailableScenesIDs, data.tempFailedScenesIDs};
}

void ExpectSets(const SceneStatusData& data, const Sets& expected, const std::string& what) {
    const Sets sets = SetsOf(data);
    EXPECT_EQ(sets.processing, expected.processing) << what;
    EXPECT_EQ(sets.available, expected.available) << what;
    EXPECT_EQ(sets.failed, expected.failed) << what;
    EXPECT_EQ(sets.unseenProcessing, expected.unseenProcessing) << what;
    EXPECT_EQ(sets.unseenAvailable, expected.unseenAvailable) << what;
    EXPECT_EQ(sets.unseenFailed, expected.unseenFailed) << what;
}

class SceneStatusDataTest : public testing_support::EngineTest {};

// Each record status, applied once to a scan unknown to the sets and once to a scan known as processing.
TEST_F(SceneStatusDataTest, RecordStatusesMoveTheScanBetweenTheSets) {
    const Ids one{kId}, none;
    struct Case {
        std::string status;
        Sets fromUnknown, fromProcessing;
    };
    // "completed" counts only for a scan known as processing, while the failing statuses also take
    // in an unknown one. Status text is matched by exact case, and an unrecognised one such as
    // "Completed" or "" leaves the scan where it was. "processing" applied twice still gives one
    // entry.
    const std::vector<Case> cases = {
        {"processing", {one, none, none, one, none, none}, {one, none, none, one, none, none}},
        {"completed", {none, none, none, none, none, none}, {none, one, none, none, one, none}},
        {"failed", {none, none, one, none, none, one}, {none, none, one, none, none, one}},
        {"need_pay_upload", {none, none, one, none, none, one}, {none, none, one, none, none, one}},
        {"Completed", {none, none, none, none, none, none}, {one, none, none, one, none, none}},
        {"", {none, none, none, none, none, none}, {one, none, none, one, none, none}},
    };
    for (const Case& c : cases) {
        SceneStatusData unknown;
        unknown.UpdateScenesIDs(Record(c.status));
        ExpectSets(unknown, c.fromUnknown, "unknown scan, status '" + c.status + "'");

        SceneStatusData processing;
        processing.UpdateScenesIDs(Record("processing"));
        processing.UpdateScenesIDs(Record(c.status));
        ExpectSets(processing, c.fromProcessing, "processing scan, status '" + c.status + "'");
    }
}

// Each push type, applied to a scan in the available set (pushes leave other sets alone).
TEST_F(SceneStatusDataTest, PushTypesMoveTheScanBetweenTheSets) {
    const Ids one{kId}, none;
    struct Case {
        std::string type;
        Sets expected;
    };
    // Each row starts with 42 in the available lists. The failing pushes add it to the failed
    // lists and upload_completed adds it to the processing lists, with the available entry kept,
    // so a scan can stand in two states at once and GetSceneStatus has to pick one. Unknown types
    // and other letter case change nothing.
    const std::vector<Case> cases = {
        {"need_pay_upload", {none, one, one, none, one, one}},
        {"need_pay_download", {none, one, one, none, one, one}},
        {"scan_failed", {none, one, one, none, one, one}},
        {"preview_is_ready", {none, one, none, none, one, none}},
        {"upload_completed", {one, one, none, one, one, none}},
        {"update_app", {none, one, none, none, one, none}},
        {"Scan_Failed", {none, one, none, none, one, none}},
    };
    for (const Case& c : cases) {
        SceneStatusData data;
        // Processing has to come first, since "completed" is ignored for an unknown scan and the
        // case would start from empty lists.
        data.UpdateScenesIDs(Record("processing"));
        data.UpdateScenesIDs(Record("completed"));
        data.UpdateScenesIDs(Push(c.type));
        ExpectSets(data, c.expected, "push '" + c.type + "'");
    }
}

TEST_F(SceneStatusDataTest, APushFromProcessingToFailedOrAvailableLeavesProcessing) {
    SceneStatusData data;
    data.UpdateScenesIDs(Push("upload_completed"));
    data.UpdateScenesIDs(Push("upload_completed"));
    ExpectSets(data, {{kId}, {}, {}, {kId}, {}, {}}, "the same push twice");
    data.UpdateScenesIDs(Push("preview_is_ready"));
    ExpectSets(data, {{}, {kId}, {}, {}, {kId}, {}}, "preview ready");
    data.UpdateScenesIDs(Push("scan_failed"));
    EXPECT_EQ(data.GetSceneStatus(kId), SceneStatus::Available) << "available wins over failed";
}

TEST_F(SceneStatusDataTest, APushWithoutAWholeNumberChangesNothing) {
    SceneStatusData data;
    // The whole text has to be a number: a leading space is refused just like trailing letters or
    // a fraction, and no part such as the 12 of "12a" is used.
    for (const char* id : {"", "12a", "1.5", " 7"}) data.UpdateScenesIDs(Push("upload_completed", id));
    ExpectSets(data, {}, "bad scan ids");
}

TEST_F(SceneStatusDataTest, LookupsClearTheUnseenTwinAndRaiseTheNoticeOnceForAnAvailableScan) {
    SceneStatusData data;
    int notices = 0;
    data.OnAvailableSceneStatusChanged.Subscribe([&notices] { ++notices; });
    EXPECT_EQ(data.GetSceneStatus(kId), SceneStatus::Scan);
    data.UpdateScenesIDs(Push("preview_is_ready"));
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(data.HasDependencies());
    // This first lookup finds 42 in the unseen twin, removes it and raises the notice a second
    // time; the next lookup finds no twin entry and stays silent, so the count holds at 2.
    EXPECT_EQ(data.GetSceneStatus(kId), SceneStatus::Available);
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(data.GetSceneStatus(kId), SceneStatus::Available);
    EXPECT_EQ(notices, 2);
    EXPECT_FALSE(data.HasDependencies());

    data.UpdateScenesIDs(Record("processing"));
    EXPECT_EQ(notices, 3) << "leaving the available set is a change too";
    EXPECT_EQ(data.GetSceneStatus(kId), SceneStatus::Processing);
    // Going from processing to failed does not touch the available lists, so the count stays at 3.
    data.UpdateScenesIDs(Record("failed"));
    EXPECT_EQ(data.GetSceneStatus(kId), SceneStatus::Failed);
    EXPECT_EQ(notices, 3);
    data.RemoveFromAllLists(kId);
    EXPECT_EQ(data.GetSceneStatus(kId), SceneStatus::Scan);
}

TEST_F(SceneStatusDataTest, AVideoLengthIsKeptOnlyForAnIdWithoutOne) {
    SceneStatusData data;
    data.UpdateProcessingSceneVideoLenght(kId, 12.5f);
    data.UpdateProcessingSceneVideoLenght(kId, 3.0f);
    EXPECT_EQ(data.processingSceneVideoLenght.at(kId), 12.5f);
}

}  // namespace

namespace {

class OpenedScanTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Each change of the variable is followed by a reload so that Settings takes it up.
        // TearDown undoes both before cache_ is destroyed, so a later test is not left with a path
        // into this folder.
        setenv("QUORRIX_CACHE_DIR", cache_.path().c_str(), 1);
        engine::Settings::Reload();
    }
    void TearDown() override {
        unsetenv("QUORRIX_CACHE_DIR");
        engine::Settings::Reload();
        EngineTest::TearDown();
    }
    testing_support::TempFolder cache_;
};

// A scan that became available is an ordinary scan once a visualizer has shown it.
TEST_F(OpenedScanTest, AnAvailableScanOpenedInTheVisualizerLeavesTheAvailableSet) {
    quorrix::VisualizerController hub({"a", "b", "c", "d", "e"}, quorrix::VisualizerSetup::None);
    SceneStatusData data(hub);
    data.UpdateScenesIDs(Push("preview_is_ready"));
    int notices = 0;
    // Subscribed after the push, so the notice for the scan becoming available is not counted and
    // the 1 below belongs to its leaving.
    data.OnAvailableSceneStatusChanged.Subscribe([&notices] { ++notices; });

    // The file has to be in place before DownloadContent runs, which then reaches its cached
    // callback within the three frames stepped below.
    std::ofstream(quorrix::SceneInfo::CachePath(kId)) << "; FBX 7.4.0 project file\n";
    auto scan = quorrix::SceneInfo::CreateFromJson(R"({"title": "Walk", "fbx_url": "https://example.org/42.fbx"})");
    ASSERT_TRUE(scan.ok());
    quorrix::QuorrixAPIRouter router({});
    bool cached = false;
    (*scan)->DownloadContent(router, kId, [&cached] { cached = true; }, {}, {});
    testing_support::StepFrames(3);
    ASSERT_TRUE(cached);

    hub.OnLoadedVisualizer.Invoke(quorrix::VisualizerSetup::Lightweight, *scan);
    EXPECT_TRUE(data.AvailableScenesIDs.empty());
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(data.GetSceneStatus(kId), SceneStatus::Scan);
    hub.OnLoadedVisualizer.Invoke(quorrix::VisualizerSetup::Lightweight, *scan);
    EXPECT_EQ(notices, 1) << "nothing changes a second time";
}

}  // namespace

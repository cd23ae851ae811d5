/*
 * Checks the scan owner's actions against a scripted host, and the FBX download against a fake
 * HTTPS service. A test calls the controller, reads the outgoing calls through NewCalls, plays the
 * host's reply through Answer, and then inspects the bridge's settings record and the modal's two
 * texts. The privacy and rename tests also look at the record between request and reply, because a
 * request alone must not change it. The download tests build on the same fixture: they pump frames
 * and network activity together until a file or an error header appears, then look at what is on
 * disk.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bridge/CommunicationWithNative.h"
#include "engine/net/WebClient.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "overlays/ModalCanvas.h"
#include "tests/engine/video/TempFolder.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeService.h"
#include "tests/support/HostDouble.h"
#include "viewer/studio/DownloadableFBXInfo.h"
#include "viewer/studio/PlaybackController.h"

namespace {

using quorrix::PlaybackController;
using testing_support::FakeService;
using testing_support::StepFrames;

const std::string kFbx = std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/49_08_cmu.fbx";

// Reads in binary mode so that the byte-for-byte comparison sees no newline translation. A file
// that cannot be opened gives an empty string instead of an error.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A bare controller on the host bridge, with the scripted host on the bridge's channel and a modal layer
// whose message the tests read.
class OwnerActionsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bridge_ = engine::SceneObject::Create("CommunicationWithNative")->AddComponent<quorrix::CommunicationWithNative>();
        host_ = std::make_unique<testing_support::HostDouble>(bridge_->sceneObject());
        engine::SceneObject* modalObject = engine::SceneObject::Create("ModalCanvas");
        auto* modal = modalObject->AddComponent<quorrix::ModalCanvas>();
        header_ = engine::NewUiObject("Header", &modalObject->transform()).sceneObject().AddComponent<engine::Text>();
        body_ = engine::NewUiObject("Body", &modalObject->transform()).sceneObject().AddComponent<engine::Text>();
        modal->messageHeader = header_;
        modal->messageDescription = body_;
        quorrix::ViewerSettings& record = bridge_->viewerSettings();
        record.scanId = "7";
        record.scanTitle = "First title";
        record.scanDescription = "First description";
        record.is_author = "1";
        controller_ = engine::SceneObject::Create("PlaybackController")->AddComponent<PlaybackController>();
        controller_->supportEmail = "support@example.com";
        input_ = engine::NewUiObject("Input", nullptr).sceneObject().AddComponent<engine::InputField>();
        label_ = engine::NewUiObject("Label", nullptr).sceneObject().AddComponent<engine::Text>();
        // One frame runs before the baseline is taken, so calls made while the components come up
        // are not counted as results of a test's action.
        StepFrames(1);
        calls_ = host_->calls().size();
    }
    // The host double was built on the bridge's scene object, so it is released before the base
    // class tears the engine down.
    void TearDown() override {
        host_.reset();
        EngineTest::TearDown();
    }

    // The calls made since the last look.
    std::vector<nlohmann::json> NewCalls() {
        // calls_ is an index into the host's full call log. Each look returns the tail past it and
        // moves it to the end, so a call is reported once: a log of 5 with calls_ at 3 gives two
        // entries, and a second look gives none.
        const std::vector<nlohmann::json> all = host_->calls();
        std::vector<nlohmann::json> fresh(all.begin() + static_cast<long>(calls_), all.end());
        calls_ = all.size();
        return fresh;
    }
    // The message is followed by one frame, so the assertions after it see the state once the
    // controller has had a frame to react.
    void Answer(const std::string& message, const std::string& result) {
        host_->Send(message, result);
        StepFrames(1);
    }
    // Returns the live record by reference: tests set up a starting state by writing to it and
    // later read the controller's changes from the same object.
    quorrix::ViewerSettings& record() { return bridge_->viewerSettings(); }

    quorrix::CommunicationWithNative* bridge_ = nullptr;
    std::unique_ptr<testing_support::HostDouble> host_;
    PlaybackController* controller_ = nullptr;
    engine::InputField* input_ = nullptr;
    engine::Text* label_ = nullptr;
    engine::Text* header_ = nullptr;
    engine::Text* body_ = nullptr;
    std::size_t calls_ = 0;
};

struct PrepCase {
    const char* name;
    std::string input;
    std::string expected;
};

TEST_F(OwnerActionsTest, LinksInHostTextsBecomeColouredRichTextLinksInTheSixStepsOrder) {
    // The shared prefix stops right after "<link", so each expected text supplies its own
    // attribute, as in =\"x\">.
    const std::string sprite = " <sprite name=\"iconexternallink\" color=#94B6EC>   <link";
    // In the first case the anchor opening becomes the sprite plus "<link", the quote before ">"
    // gains a colour tag, and "</a>" becomes "</color></link>". The escaped and spaced closings
    // give "</link>" alone. The quote rule also fires outside an anchor, as the third case shows,
    // so changing one replacement or its order can alter several rows.
    const PrepCase cases[] = {
        {"an anchor", "<a href=\"x\">Help</a>", sprite + "=\"x\"><color=#94B6EC>Help</color></link>"},
        {"no anchor", "plain text", "plain text"},
        {"a quote before >", "say \">", "say \"><color=#94B6EC>"},
        {"an escaped closing anchor", "<a href=\"y\">Go<\\/a>", sprite + "=\"y\"><color=#94B6EC>Go</link>"},
        {"a spaced closing anchor", "x</ a >", "x</link>"},
        {"a closing quote tag", "</\">", " /\" >< color=#94B6EC>"},
    };
    for (const PrepCase& c : cases) EXPECT_EQ(controller_->PrepTextForTMProLinkDisplay(c.input), c.expected) << c.name;
    // The colour is taken from the field at call time and appears twice in the output, once in the
    // sprite tag and once around the link text.
    controller_->highlightTextColor = "#123456";
    EXPECT_EQ(controller_->PrepTextForTMProLinkDisplay("<a href=\"x\">H</a>"),
              " <sprite name=\"iconexternallink\" color=#123456>   <link=\"x\"><color=#123456>H</color></link>");
}

TEST_F(OwnerActionsTest, MakingAPublicListedScanPrivateAlsoUnlistsItOnceAndNoMore) {
    record().is_public = "1";
    record().is_discovered = "1";
    // The new state comes from the record, not from the argument: with is_public at "1", passing
    // true still asks the host for false.
    controller_->ToggleUploadPrivacy(true);
    std::vector<nlohmann::json> calls = NewCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["call"], "setUploadPrivacy");
    EXPECT_EQ(calls[0]["args"], nlohmann::json::array({"7", false}));
    EXPECT_EQ(record().is_public, "1") << "nothing changes before the host confirms";

    // The confirmation does two things in the same frame: it flips is_public and sends the
    // follow-up that takes the scan off the listing.
    Answer("accessUpdate", "success");
    EXPECT_EQ(record().is_public, "0");
    calls = NewCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["call"], "toggleExplorePrivacy");
    Answer("exploreUpdate", "success");
    EXPECT_EQ(record().is_discovered, "0");
    // Each toggle can trigger the other, so the confirmation of a follow-up must not send a
    // further call. Otherwise the two would answer each other.
    EXPECT_TRUE(NewCalls().empty()) << "the follow-up does not chain";
}

// The mirror of the previous test: a listed scan has to be public, so going from unlisted to
// listed sends setUploadPrivacy with true once the host has confirmed the listing.
TEST_F(OwnerActionsTest, ListingAPrivateScanAlsoMakesItPublic) {
    record().is_public = "0";
    record().is_discovered = "0";
    controller_->ToggleExplorePrivacy(true);
    ASSERT_EQ(NewCalls().size(), 1u);
    Answer("exploreUpdate", "success");
    EXPECT_EQ(record().is_discovered, "1");
    const std::vector<nlohmann::json> calls = NewCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["call"], "setUploadPrivacy");
    EXPECT_EQ(calls[0]["args"], nlohmann::json::array({"7", true}));
    Answer("accessUpdate", "success");
    EXPECT_EQ(record().is_public, "1");
    EXPECT_TRUE(NewCalls().empty());
}

TEST_F(OwnerActionsTest, APrivacyErrorTextIsShownAndChangesNothing) {
    record().is_public = "1";
    controller_->ToggleUploadPrivacy(true);
    // A reply that is not "success" is shown as the message itself. It passes through the link
    // rewriting first, which is why the body is searched for a "<link=" tag and not for the
    // original anchor.
    Answer("accessUpdate", "Not allowed, see <a href=\"https://help.example\">help</a>");
    EXPECT_EQ(record().is_public, "1");
    EXPECT_EQ(header_->text, "Error");
    EXPECT_NE(body_->text.find("<link=\"https://help.example\">"), std::string::npos) << body_->text;
}

TEST_F(OwnerActionsTest, ARenameReachesTheRecordOnlyWhenTheHostConfirmsIt) {
    // Forty characters are more than the label shows, so one title proves both rules: the host and
    // the record get the full text, while the label gets 32 characters plus "...".
    const std::string longTitle(40, 'T');
    input_->SetText(longTitle);
    controller_->RenameScanName(longTitle, input_, label_);
    const std::vector<nlohmann::json> calls = NewCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["call"], "renameScan");
    EXPECT_EQ(calls[0]["args"], nlohmann::json::array({"7", longTitle}));
    EXPECT_EQ(record().scanTitle, "First title");

    // An unknown reply must leave the request pending, because the "success" that follows still
    // has to apply the same title.
    Answer("renameScan", "maybe");
    EXPECT_EQ(record().scanTitle, "First title") << "neither answer: ignored";
    Answer("renameScan", "success");
    EXPECT_EQ(record().scanTitle, longTitle);
    EXPECT_EQ(label_->text, std::string(32, 'T') + "...");
}

TEST_F(OwnerActionsTest, ARenameErrorRestoresTheOldTitleAndNamesSupport) {
    // The old title is long so that the restored texts reveal their separate limits: the input
    // field cuts at 35 characters, the label at 32, and the record keeps the full 40.
    record().scanTitle = std::string(40, 'o');
    input_->SetText("New");
    label_->text = "New";
    controller_->RenameScanName("New", input_, label_);
    Answer("renameScan", "error");
    EXPECT_EQ(record().scanTitle, std::string(40, 'o'));
    EXPECT_EQ(input_->text(), std::string(35, 'o') + "...");
    EXPECT_EQ(label_->text, std::string(32, 'o') + "...");
    EXPECT_EQ(header_->text, "Error");
    EXPECT_EQ(body_->text, "The operation couldn't be completed. Email support for further help: support@example.com");
}

TEST_F(OwnerActionsTest, ADescriptionEditAndItsErrorFollowTheSameRule) {
    input_->SetText("Described");
    controller_->EditScanDescription("Described", input_, label_);
    EXPECT_EQ(NewCalls().at(0)["call"], "editDescription");
    Answer("scanExcerpt", "success");
    EXPECT_EQ(record().scanDescription, "Described");
    // The first edit was confirmed, so the failed second one must fall back to "Described", the
    // last confirmed text, and not to the description the fixture started with.
    input_->SetText("Other");
    controller_->EditScanDescription("Other", input_, label_);
    Answer("scanExcerpt", "error");
    EXPECT_EQ(record().scanDescription, "Described");
    EXPECT_EQ(input_->text(), "Described");
}

TEST_F(OwnerActionsTest, ADeleteErrorShowsSupportAndASuccessLeavesTheViewer) {
    controller_->DeleteScan(nullptr);
    EXPECT_EQ(NewCalls().at(0)["call"], "deleteScan");
    Answer("deleteScan", "error");
    EXPECT_EQ(header_->text, "Error");
    // The failed attempt must not block a second one. Its deleteScan call is again the first entry
    // in the log, so the test looks at the last entry for the call that leaves the viewer.
    controller_->DeleteScan(nullptr);
    Answer("deleteScan", "success");
    const std::vector<nlohmann::json> calls = NewCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back()["call"], "hideUnityView") << "the back button's path";
}

// The file download against the HTTPS fake service.
class FbxDownloadTest : public OwnerActionsTest {
protected:
    // One service is shared by the whole suite, so files and injections outlive a single test
    // unless they are cleared.
    static void SetUpTestSuite() { service_ = std::make_unique<FakeService>(); }
    static void TearDownTestSuite() { service_.reset(); }

    void SetUp() override {
        OwnerActionsTest::SetUp();
        // The client must know the fake service's certificate bundle before the first download, or
        // its HTTPS connections would fail verification.
        engine::WebClient::Shared().SetCaBundle(service_->CaBundle().string());
        quorrix::QuorrixAPISettings settings;
        settings.domain = service_->Host() + "/";
        router_ = std::make_unique<quorrix::QuorrixAPIRouter>(settings);
        served_ = ReadAll(kFbx);
        service_->ServeFile("/files/7.fbx", served_, "application/octet-stream");
        // ErrorShown reads this header, so it has to start empty for an error to count as the
        // download's own.
        header_->text.clear();
    }
    void TearDown() override {
        router_.reset();
        OwnerActionsTest::TearDown();
    }

    // Gives up silently after 4000 frames, with waits of up to 5 ms each, roughly 20 seconds.
    // Callers must therefore assert the outcome themselves after it returns.
    void RunUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 4000 && !done(); ++frame) {
            StepFrames(1);
            engine::WebClient::Shared().WaitForActivity(std::chrono::milliseconds(5));
        }
    }
    bool ErrorShown() const { return header_->text == "Error"; }

    static inline std::unique_ptr<FakeService> service_;
    std::unique_ptr<quorrix::QuorrixAPIRouter> router_;
    engine::test::TempFolder folder_;
    std::string served_;
};

TEST_F(FbxDownloadTest, TheSavedFileIsTheServedFileByteForByte) {
    const std::string target = folder_.File("scan.fbx");
    quorrix::DownloadableFBXInfo::DownloadFBX(*router_, service_->Url("/files/7.fbx"), target);
    // Stopping on an error as well as on the file makes a failed download report its message at
    // once instead of running into the frame limit.
    RunUntil([&] { return std::filesystem::exists(target) || ErrorShown(); });
    ASSERT_FALSE(ErrorShown()) << body_->text;
    EXPECT_EQ(ReadAll(target), served_);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1) << "no temporary file is left";
}

TEST_F(FbxDownloadTest, AFailedOrRefusedDownloadLeavesNoFile) {
    // The prepare functions need no capture because service_ is a static member.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string link;
        std::string target;
    };
    const std::string target = folder_.File("scan.fbx");
    const Case cases[] = {
        {"dropped", [] { service_->Inject("/files/7.fbx", FakeService::Injection::Drop(), 2); }, service_->Url("/files/7.fbx"), target},
        {"cut short", [] { service_->Inject("/files/7.fbx", FakeService::Injection::Short(), 2); }, service_->Url("/files/7.fbx"), target},
        {"empty body", [] { service_->Inject("/files/7.fbx", FakeService::Injection::Status(200, "", "application/octet-stream")); },
         service_->Url("/files/7.fbx"), target},
        {"not found", [] { service_->Inject("/files/7.fbx", FakeService::Injection::Status(404, "{}")); }, service_->Url("/files/7.fbx"), target},
        {"plain http", [] {}, "http://127.0.0.1:1/files/7.fbx", target},
        {"no folder", [] {}, service_->Url("/files/7.fbx"), folder_.File("missing/scan.fbx")},
    };
    for (const Case& c : cases) {
        // An "Error" left from the previous case would end RunUntil before its first frame and
        // make this case pass unproved.
        header_->text.clear();
        c.prepare();
        quorrix::DownloadableFBXInfo::DownloadFBX(*router_, c.link, c.target);
        RunUntil([&] { return ErrorShown(); });
        EXPECT_TRUE(ErrorShown()) << c.name;
        // Checks more than the target: a leftover temporary file fails it too, and so does a
        // "missing" folder created on the way in the last case.
        EXPECT_TRUE(std::filesystem::is_empty(folder_.Path())) << c.name;
        service_->ClearInjections();
    }
}

}  // namespace

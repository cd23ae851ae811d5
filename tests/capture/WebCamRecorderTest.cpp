/*
 * Checks a recording from the button press to the finished file: an optional countdown, encoding
 * with a timer that runs down, then a file that is completed in the background and announced. A
 * second press cancels the countdown or ends the take, and portrait orientation refuses or cancels
 * a take. The start, finish and cancel events are gathered in one list, and the tests compare that
 * list, the screen texts and the files on disk. Time moves by steps of fixed length, so waits in
 * seconds turn into frame counts: 30 steps of 1/30 s are one second.
 */
#include "capture/WebCamRecorder.h"

#include "capture/ActiveWebCam.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/AppFolders.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiObject.h"
#include "overlays/CanvasGroupSlider.h"
#include "overlays/ModalCanvas.h"
#include "tests/capture/CaptureTest.h"
#include "tests/support/TempFolder.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;
using namespace quorrix;
using testing_support::StepFrames;

namespace {

constexpr double kFrame = 1.0 / 30.0;
// A modal panel's slide is over by then.
constexpr int kPanelFrames = 15;

class WebCamRecorderTest : public capture_test::CaptureTest {
protected:
    void SetUp() override {
        CaptureTest::SetUp();
        // A small landscape screen: the camera is asked for 180 x 240.
        Screen::SetSize(320, 240);
        // This flag is static and would carry over from the test before.
        WebCamRecorder::IsVideoRecordingAlive = false;
        SceneObject* page = SceneObject::Create("Page");
        countdown = &NewText("Countdown", page);
        timer = &NewText("Timer", page);
        recorder = page->AddComponent<WebCamRecorder>();
        recorder->countdownText = countdown;
        recorder->recordingTimerText = timer;
        SceneObject* button = SceneObject::Create("RecordButton", &page->transform());
        button->AddComponent<UiImage>();
        redFlag = SceneObject::Create("RedFlag", &button->transform());
        recorder->recordingRedFlag = redFlag;
        hiddenWhileBusy = SceneObject::Create("Tabs", &page->transform());
        recorder->disableWhenRecording = {hiddenWhileBusy};
        WebCamRecorder::OnWebCamStartRecording.Subscribe(*recorder, [this](const std::string& path) {
            // The path is kept with the event, so a bare "start:" in the tests shows that the
            // start is announced with an empty path.
            events.push_back("start:" + path);
            startedAt = Time::time();
        });
        WebCamRecorder::OnWebCamFinishRecording.Subscribe(*recorder, [this](const std::string& path) {
            events.push_back("finish");
            finishedPath = path;
            // Looked up inside the handler, because the rule is about the moment of the
            // announcement: the final name exists and no .part file is left beside it.
            completeWhenAnnounced = std::filesystem::exists(path) && !std::filesystem::exists(path + ".part");
        });
        WebCamRecorder::OnWebCamCancelRecording.Subscribe(*recorder, [this](const std::string& path) {
            events.push_back("cancel:" + path);
        });
        ASSERT_TRUE(ActiveWebCam::StartWebCamStream(PatternCamera()));
        StepFrames(2, kFrame);
    }

    static Text& NewText(const std::string& name, SceneObject* parent) {
        return *NewUiObject(name, &parent->transform()).sceneObject().AddComponent<Text>();
    }

    static ModalCanvas& modal() { return ModalCanvas::Instance(); }

    void TearDown() override {
        // Removes the takes kept by a test, since other tests expect an exact number of files on
        // disk.
        RemoveRecordings();
        CaptureTest::TearDown();
    }

    WebCamRecorder* recorder = nullptr;
    Text* countdown = nullptr;
    Text* timer = nullptr;
    SceneObject* redFlag = nullptr;
    SceneObject* hiddenWhileBusy = nullptr;
    std::vector<std::string> events;
    std::string finishedPath;
    bool completeWhenAnnounced = false;
    double startedAt = -1;
};

TEST_F(WebCamRecorderTest, APressInPortraitAsksToTurnAndTheMessageLeavesInLandscape) {
    Screen::SetSize(240, 320);
    StepFrames(1, kFrame);
    recorder->RecordButton();
    StepFrames(kPanelFrames, kFrame);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_EQ(modal().messageHeader->text, "Turn the device to landscape to record!");
    EXPECT_EQ(modal().messageDescription->text, "Turn the device to landscape to record!");
    EXPECT_TRUE(modal().message->IsActive());

    Screen::SetSize(320, 240);
    StepFrames(kPanelFrames, kFrame);
    EXPECT_FALSE(modal().message->IsActive());
}

TEST_F(WebCamRecorderTest, ACountdownOfFiveShowsFiveToOneAndStartsAboutSixSecondsLater) {
    const double pressedAt = Time::time();
    recorder->RecordButton();
    EXPECT_TRUE(recorder->IsOnCountdown());
    EXPECT_FALSE(hiddenWhileBusy->activeSelf());
    EXPECT_TRUE(redFlag->activeSelf());
    // The text right after the press opens the list, and after that only changes are added, so a
    // number appears once however many frames it stays; the 10 s limit ends the loop if no start
    // comes.
    std::vector<std::string> shown{countdown->text};
    while (events.empty() && Time::time() - pressedAt < 10) {
        StepFrames(1, kFrame);
        if (countdown->text != shown.back()) shown.push_back(countdown->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", ""}));
    ASSERT_EQ(events, (std::vector<std::string>{"start:"}));
    // Each of the six one-second waits ends in the first frame after its second.
    EXPECT_NEAR(startedAt - pressedAt, 6.0, 7 * kFrame);
    EXPECT_TRUE(recorder->IsRecording());
    EXPECT_EQ(timer->text, "00:00:30");
}

TEST_F(WebCamRecorderTest, WithoutACountdownEncodingBeginsAtTheEndOfThePressFrame) {
    recorder->SetTimerCountdown(0);
    recorder->RecordButton();
    EXPECT_FALSE(recorder->IsRecording());
    StepFrames(1, kFrame);
    EXPECT_TRUE(recorder->IsRecording());
    EXPECT_EQ(events, (std::vector<std::string>{"start:"}));
    EXPECT_EQ(countdown->text, "");
}

TEST_F(WebCamRecorderTest, APressDuringTheCountdownCancelsItAndLeavesNoFile) {
    recorder->RecordButton();
    // 45 frames are 1.5 s, well inside the countdown.
    StepFrames(45, kFrame);
    recorder->RecordButton();
    EXPECT_EQ(events, (std::vector<std::string>{"cancel:"}));
    EXPECT_FALSE(recorder->IsOnCountdown());
    EXPECT_TRUE(hiddenWhileBusy->activeSelf());
    // 240 frames are 8 s, longer than the six seconds a countdown of five takes, so one that was
    // still alive would have started a take by now.
    StepFrames(240, kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"cancel:"}));
    EXPECT_EQ(RecordingsOnDisk(), 0u);
}

TEST_F(WebCamRecorderTest, ARecordingLeftRunningStopsAtTheLimitAndItsFileIsTheCamerasVideo) {
    // The path of the last video must change when the new file is complete, not when the take
    // stops, so it is compared twice below.
    const std::string lastPath = WebCamRecorder::OnPremVideoPath();
    recorder->SetTimerCountdown(0);
    recorder->RecordButton();
    StepFrames(1, 1.0 / 60.0);
    ASSERT_EQ(timer->text, "00:00:30");
    // Twice the camera's rate: frames are taken only when the camera gave a new one.
    std::string timerBefore;
    float recorded = 0;
    while (recorder->IsRecording()) {
        timerBefore = timer->text;
        StepFrames(1, 1.0 / 60.0);
        // Read after each step, so when the loop ends this holds the length of the finished take,
        // while timerBefore holds the text from one step earlier.
        recorded = recorder->currentRecordingTime;
    }
    // The take ends on the first step past 29 s, while the timer counts down from 30 and still
    // reads 1; two steps of 1/60 s are the slack, up to about 29.03 s.
    EXPECT_GT(recorded, 29.0f);
    EXPECT_LT(recorded, 29.0f + 2.0f / 60.0f);
    EXPECT_EQ(timerBefore, "00:00:01");
    EXPECT_EQ(timer->text, "00:00:00");
    EXPECT_EQ(WebCamRecorder::OnPremVideoPath(), lastPath);

    ASSERT_TRUE(StepUntil([&] { return !finishedPath.empty(); }));
    EXPECT_TRUE(completeWhenAnnounced);
    StepFrames(kPanelFrames, kFrame);
    EXPECT_FALSE(modal().loading->IsActive());
    EXPECT_EQ(WebCamRecorder::OnPremVideoPath(), finishedPath);

    const nlohmann::json probe = capture_test::Probe(finishedPath);
    ASSERT_EQ(probe["streams"].size(), 1u) << "a video stream and no sound";
    const nlohmann::json& video = probe["streams"][0];
    EXPECT_EQ(video["codec_type"], "video");
    EXPECT_EQ(video["width"], ActiveWebCam::Instance().Texture->width());
    EXPECT_EQ(video["height"], ActiveWebCam::Instance().Texture->height());
    EXPECT_EQ(video["avg_frame_rate"], "30/1");
    const double duration = std::stod(probe["format"]["duration"].get<std::string>());
    EXPECT_NEAR(duration, recorded, kFrame);
    const int frames = std::stoi(video["nb_read_frames"].get<std::string>());
    // At the camera's 30 frames per second about 29 s give some 870 frames, though roughly 1740
    // steps were made; a frame taken at every step would double the count.
    EXPECT_NEAR(frames, recorded * 30, 2);
    EXPECT_GT(capture_test::DistinctFrames(finishedPath), 100u);
}

TEST_F(WebCamRecorderTest, TurningToPortraitWhileRecordingCancelsAndDeletesTheFile) {
    recorder->SetTimerCountdown(0);
    recorder->RecordButton();
    StepFrames(60, kFrame);
    ASSERT_TRUE(recorder->IsRecording());
    Screen::SetSize(240, 320);
    StepFrames(kPanelFrames, kFrame);
    EXPECT_EQ(events, (std::vector<std::string>{"start:", "cancel:"}));
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_TRUE(modal().message->IsActive());
    StepUntil([&] { return RecordingsOnDisk() == 0; }, 300);
    EXPECT_EQ(RecordingsOnDisk(), 0u);
    // Checked once more after the wait, because a late finish must not follow the cancel.
    EXPECT_EQ(events, (std::vector<std::string>{"start:", "cancel:"}));

    Screen::SetSize(320, 240);
    StepFrames(kPanelFrames, kFrame);
    EXPECT_FALSE(modal().message->IsActive());
}

TEST_F(WebCamRecorderTest, ACancelRightAfterAFinishKeepsTheFinishedFile) {
    recorder->SetTimerCountdown(0);
    recorder->RecordButton();
    StepFrames(30, kFrame);
    recorder->RecordButton();  // finished; its file is still being completed
    // The countdown is still 0, so this press starts a second take while the first file is being
    // completed. The cancel that follows must drop the second one alone.
    recorder->RecordButton();
    StepFrames(10, kFrame);
    recorder->CancelRecording();
    ASSERT_TRUE(StepUntil([&] { return !finishedPath.empty(); }));
    // One more second lets the cancelled take's file disappear, so that a count of one means the
    // finished file.
    StepFrames(30, kFrame);
    EXPECT_TRUE(std::filesystem::exists(finishedPath));
    EXPECT_EQ(RecordingsOnDisk(), 1u);
    EXPECT_EQ(std::count(events.begin(), events.end(), "finish"), 1);
}

TEST_F(WebCamRecorderTest, AFileThatCannotBeWrittenIsReportedAndNothingIsAnnounced) {
    testing_support::TempFolder folder;
    const std::filesystem::path notAFolder = folder.path() / "full";
    // A plain file where the cache folder should be makes it impossible to create a recording
    // inside it.
    std::ofstream(notAFolder) << "x";
    const char* cache = std::getenv("QUORRIX_CACHE_DIR");
    const std::string previous = cache ? cache : "";
    setenv("QUORRIX_CACHE_DIR", notAFolder.c_str(), 1);
    recorder->SetTimerCountdown(0);
    recorder->RecordButton();
    StepFrames(20, kFrame);
    recorder->RecordButton();
    // Set back only after the press that ends the take, so the whole take runs with the unusable
    // path.
    setenv("QUORRIX_CACHE_DIR", previous.c_str(), 1);
    ASSERT_TRUE(StepUntil([&] { return modal().message->IsActive(); }, 300));
    EXPECT_EQ(modal().messageHeader->text, "Error");
    EXPECT_NE(modal().messageDescription->text.find("The recording could not be saved"), std::string::npos);
    EXPECT_FALSE(modal().loading->IsActive());
    EXPECT_EQ(events, (std::vector<std::string>{"start:"}));
    // The one entry is the file planted above; a leftover beside it would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

struct CountdownLabel {
    int seconds;
    std::string label;
    bool tinted;
};

// GoogleTest finds this by argument-dependent lookup and prints a parameter as, for example, 10s;
// without it the bytes of the struct would be shown.
void PrintTo(const CountdownLabel& option, std::ostream* out) { *out << option.seconds << "s"; }

class CountdownOptionTest : public WebCamRecorderTest, public ::testing::WithParamInterface<CountdownLabel> {};

TEST_P(CountdownOptionTest, TheOptionLabelAndTintFollowTheCountdown) {
    Text& label = NewText("Stamp", &recorder->sceneObject());
    UiImage* button = NewUiObject("Timer", &recorder->transform()).sceneObject().AddComponent<UiImage>();
    recorder->currentTimerStamp = &label;
    recorder->timerButton = button;
    recorder->SetTimerCountdown(GetParam().seconds);
    EXPECT_EQ(recorder->countdownTimer, GetParam().seconds);
    EXPECT_EQ(label.text, GetParam().label);
    EXPECT_EQ(button->color, GetParam().tinted ? recorder->timerColor : glm::vec4(1.0f));
}

INSTANTIATE_TEST_SUITE_P(Options, CountdownOptionTest,
                         ::testing::Values(CountdownLabel{5, "5s", true}, CountdownLabel{10, "10s", true},
                                           CountdownLabel{0, "", false}));

}  // namespace

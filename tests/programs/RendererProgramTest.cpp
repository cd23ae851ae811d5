/*
 * Runs the renderer as a child process and judges it from outside: by its exit status, the tail of
 * its output, the images and video it leaves on disk, and the requests a fake service received.
 * The suite's setup makes test videos, broken inputs and a recording script once in a shared
 * folder; each test then gets a data folder of its own inside it. Render starts the program there
 * with an environment built from nothing. The recording script appends to one log in the shared
 * folder, so a test that reads the log or expects it to be absent relies on earlier runs' lines
 * having been removed.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/os/ProcessLauncher.h"
#include "engine/render/ImageFile.h"
#include "tests/programs/FakeRenderService.h"
#include "tests/support/SanitizerEnvironment.h"
#include "tests/support/Expected.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FakeRenderService;

const std::string renderer = std::string(QUORRIX_BINARY_DIR) + "/programs/quorrix-render";
const std::string shippedScript = std::string(QUORRIX_BINARY_DIR) + "/programs/framesToVideo.sh";
// The file's stem, 49_08_cmu, comes back as the middle part of the image names that the tests
// expect.
const std::string scan = std::string(QUORRIX_FIXTURES_DIR) + "/isaacgymenvs-cmu/49_08_cmu.fbx";
// Must stay above 80, because images 0 and 20 are compared with images 60 and 80. The number also
// stands as plain text in an expected message, "not the 90 images", which has to change with it.
constexpr int kFrames = 90;
// Length of the two short videos. The expected message "holds 10 frames" repeats it as text.
constexpr int kServiceFrames = 10;

fs::path MakeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "render-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so it needs the string's own writable
    // buffer. The returned pointer is into that buffer and is copied into the path before the
    // string goes away.
    return mkdtemp(pattern.data());
}

// Reads the whole file, text or binary. A file that cannot be opened gives an empty string, so a
// log or pid file that was not written shows up as a failed comparison.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// quorrix-render run on local files in a private data folder, drawing small images; the video script is a
// wrapper that records how it was called, then runs the shipped script.
class RendererProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = MakeTempFolder();
        // A still picture, so that image differences come from the character alone.
        ASSERT_TRUE(Run("ffmpeg", {"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                                   "color=c=0x3060a0:size=320x180:rate=30", "-frames:v", std::to_string(kFrames),
                                   "-c:v", "libx264", "-pix_fmt", "yuv420p", (folder_ / "scan.mp4").string()})
                        .succeeded());
        // A moving test pattern of 10 frames. It is the video the fake service hands out, and also
        // the whole but wrong video that is set against 90 images.
        ASSERT_TRUE(Run("ffmpeg", {"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30",
                                   "-frames:v", std::to_string(kServiceFrames), "-c:v", "libx264", "-pix_fmt", "yuv420p",
                                   (folder_ / "short.mp4").string()})
                        .succeeded());
        // The colour of scan.mp4 but 10 frames instead of 90, for tests that need a quick render.
        // VideoColouredPixels looks for this same colour.
        ASSERT_TRUE(Run("ffmpeg", {"-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                                   "color=c=0x3060a0:size=320x180:rate=30", "-frames:v", std::to_string(kServiceFrames),
                                   "-c:v", "libx264", "-pix_fmt", "yuv420p", (folder_ / "still.mp4").string()})
                        .succeeded());
        std::ofstream(folder_ / "corrupt.fbx") << "Kaydara FBX Binary  \nnot really";
        std::ofstream(folder_ / "corrupt.mp4") << "not a video";
        std::ofstream wrapper(folder_ / "recordingScript.sh");
        // The log gets the working folder, one line per argument, and the number of images present
        // at that moment. The images path is relative, so the count is right only when the script
        // is started in the renderer's folder. Because of exec, the shipped script's exit status
        // is what the renderer sees.
        wrapper << "#!/bin/sh\n"
                << "{ pwd; printf '%s\\n' \"$@\"; ls data/Data/\"$1\"/images | wc -l; } >> '"
                << (folder_ / "script.log").string() << "'\n"
                << "exec '" << shippedScript << "' \"$@\"\n";
        // Closing writes out the buffered text, and Linux refuses to execute a file that is still
        // open for writing.
        wrapper.close();
        fs::permissions(folder_ / "recordingScript.sh", fs::perms::owner_all);
    }
    static void TearDownTestSuite() { fs::remove_all(folder_); }

    // The folder is named after the running test, which keeps the renders of different tests
    // apart. It lies inside the shared folder, so the suite's teardown removes it too.
    void SetUp() override {
        data_ = folder_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(data_);
        fs::create_directories(data_);
    }

    // For helper tools such as ffmpeg and ffprobe. Runs of the renderer that depend on settings go
    // through Render, which controls the environment.
    static engine::ProcessResult Run(const std::string& program, const std::vector<std::string>& arguments) {
        return testing_support::Expected(engine::ProcessLauncher::Run(program, arguments, folder_));
    }

    engine::ProcessResult Render(const std::vector<std::string>& options,
                                 const std::vector<std::string>& environment = {}) const {
        // env -i starts from an empty environment, so settings on the developer's machine cannot
        // change a result. env reads NAME=value words up to the first word without an equals sign,
        // which is the program, and passes on what follows. The settings must therefore come
        // before the renderer's path and the options after it.
        std::vector<std::string> arguments = {"-i",
                                              "PATH=" + std::string(std::getenv("PATH")),
                                              "HOME=" + data_.string(),
                                              "QUORRIX_DATA_DIR=" + data_.string(),
                                              "QUORRIX_RENDER_WIDTH=320",
                                              "QUORRIX_RENDER_HEIGHT=180",
                                              "QUORRIX_RENDER_VIDEO_SCRIPT=" + (folder_ / "recordingScript.sh").string(),
                                              "MESA_SHADER_CACHE_DISABLE=true",
                                              "SDL_AUDIODRIVER=dummy"};
        // The empty environment would otherwise drop the settings that a sanitizer build needs.
        const std::vector<std::string> sanitizer = testing_support::SanitizerEnvironment();
        arguments.insert(arguments.end(), sanitizer.begin(), sanitizer.end());
        // Added after the defaults because env lets the later of two equal names win. This is how
        // a test puts its own QUORRIX_RENDER_VIDEO_SCRIPT in place of the recording script.
        arguments.insert(arguments.end(), environment.begin(), environment.end());
        arguments.push_back(renderer);
        arguments.insert(arguments.end(), options.begin(), options.end());
        return testing_support::Expected(engine::ProcessLauncher::Run("/usr/bin/env", arguments, data_));
    }

    // The default id is the one the renderer uses when no -sceneId is given, as the script's log
    // shows. The folder above the images is the scan's own, where render.lock lies.
    fs::path Images(const std::string& sceneId = "283974") const {
        return data_ / "renderer" / "data" / "Data" / sceneId / "images";
    }

    // The settings that point the renderer at the fake service, as the environment gives them.
    static std::vector<std::string> ServiceSettings(const FakeRenderService& service) {
        using S = FakeRenderService;
        // The two APIs and the storage endpoint all point at one server, so a single list of
        // received requests shows their order across the three.
        return {"QUORRIX_RENDER_QRX_API=" + service.Base(),
                "QUORRIX_RENDER_QRX_API_KEY=" + std::string(S::kApiKey),
                "QUORRIX_RENDER_WP_API=" + service.Base(),
                "QUORRIX_RENDER_S3_BUCKET_ARCHIVES=" + std::string(S::kBucket),
                "QUORRIX_RENDER_S3_ACCESS_KEY_ID=" + std::string(S::kAccessKeyId),
                "QUORRIX_RENDER_S3_SECRET_ACCESS_KEY=" + std::string(S::kSecretAccessKey),
                "QUORRIX_RENDER_S3_ENDPOINT=" + service.Base(),
                "QUORRIX_CA_BUNDLE=" + service.CaBundle().string()};
    }

    static fs::path folder_;
    fs::path data_;
};

fs::path RendererProgramTest::folder_;

// Pixels that differ clearly between two images of the same size, in the middle third where the character is.
int ChangedPixelsInTheMiddle(const engine::Image& a, const engine::Image& b) {
    // At a width of 320 the columns run from 106 to 212, so the outer parts of the picture do not
    // count.
    int changed = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = a.width / 3; x < 2 * a.width / 3; ++x) {
            // Widened to int first, since a difference of bytes would wrap below zero. The three
            // channel differences are added: 20 in each makes 60 and does not count, while 20, 20
            // and 21 make 61 and do.
            const glm::ivec4 d = glm::ivec4(a.GetPixel(x, y)) - glm::ivec4(b.GetPixel(x, y));
            if (std::abs(d.r) + std::abs(d.g) + std::abs(d.b) > 60) ++changed;
        }
    return changed;
}

TEST_F(RendererProgramTest, LocalScanBecomesOneImagePerVideoFrameThenAVideo) {
    fs::create_directories(Images());
    // A stale image under another name. If the renderer did not clear the folder first, the count
    // below would be 91 instead of 90.
    std::ofstream(Images() / "Cam-0-Older-0x0-120.jpg") << "left from an earlier run";

    const engine::ProcessResult result =
        Render({"-fbxPath", scan, "-videoPath", (folder_ / "scan.mp4").string()});
    ASSERT_TRUE(result.succeeded()) << result.exitStatus << ": " << result.outputTail;

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Images())) names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order. The frame numbers are padded to three digits,
    // so sorting by text also sorts by frame.
    std::sort(names.begin(), names.end());
    // Stops the test on a wrong count, because the loop below indexes the names up to kFrames.
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kFrames));
    for (int k = 0; k < kFrames; ++k) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "Cam-0-49_08_cmu-0x0-%03d.jpg", k);
        EXPECT_EQ(names[static_cast<std::size_t>(k)], expected);
    }

    // Compares image 0 with 60 and 20 with 80, each pair two seconds apart at 30 frames a second.
    // Images that all showed one pose would fail here.
    for (int k : {0, 20}) {
        char first[64], later[64];
        std::snprintf(first, sizeof first, "Cam-0-49_08_cmu-0x0-%03d.jpg", k);
        std::snprintf(later, sizeof later, "Cam-0-49_08_cmu-0x0-%03d.jpg", k + 60);
        const auto a = engine::ImageFile::Read((Images() / first).string());
        const auto b = engine::ImageFile::Read((Images() / later).string());
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->width, 320);
        EXPECT_EQ(a->height, 180);
        EXPECT_GT(ChangedPixelsInTheMiddle(*a, *b), 150) << "images " << k << " and " << k + 60;
    }

    // The script ran once, after the last image, in the renderer's folder with the three arguments.
    const fs::path files = data_ / "renderer" / "files";
    // The expected log is the working folder, 283974, render.mp4, the output folder with its
    // closing slash, and 90. A second run would have appended more lines, so equality also proves
    // a single call. The folder is made canonical because pwd may print a path with its links
    // resolved.
    EXPECT_EQ(ReadText(folder_ / "script.log"), fs::canonical(data_ / "renderer").string() + "\n283974\nrender.mp4\n" +
                                                    files.string() + "/\n" + std::to_string(kFrames) + "\n");
    // ffprobe decodes the stream and counts the frames it read, rather than taking a number from
    // the file's header. The csv option leaves the bare number, so the whole output can be
    // compared with "90" and a newline.
    const engine::ProcessResult probe =
        Run("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                        "stream=nb_read_frames", "-of", "csv=p=0", (files / "render.mp4").string()});
    ASSERT_TRUE(probe.succeeded()) << probe.outputTail;
    EXPECT_EQ(probe.outputTail, std::to_string(kFrames) + "\n");
    fs::remove(folder_ / "script.log");
}

TEST_F(RendererProgramTest, BadInputEndsWithAMessageAndNoVideo) {
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string message;
    };
    const std::string video = (folder_ / "scan.mp4").string();
    // Status 1 stands for options that were accepted but inputs that could not be used, status 2
    // for options that were themselves refused.
    const std::vector<Case> cases = {
        {{"-fbxPath", (folder_ / "missing.fbx").string(), "-videoPath", video}, 1, "model could not be loaded"},
        {{"-fbxPath", (folder_ / "corrupt.fbx").string(), "-videoPath", video}, 1, "model could not be loaded"},
        {{"-fbxPath", scan, "-videoPath", (folder_ / "missing.mp4").string()}, 1, "video cannot be played"},
        {{"-fbxPath", scan, "-videoPath", (folder_ / "corrupt.mp4").string()}, 1, "video cannot be played"},
        {{"-fbxPath", std::string(QUORRIX_FIXTURES_DIR) + "/ufbx/maya_character_7500_ascii.fbx", "-videoPath", video},
         1, "no animation clip in model"},
        {{"-fbxPath", scan}, 2, "-fbxPath and -videoPath go together"},
        {{"-videoPath", video}, 2, "-fbxPath and -videoPath go together"},
        {{"-fbxPath", scan, "-videoPath", video, "-sceneId", "../12"}, 2, "must be 1 to 20 digits"},
        {{"-fbxPath", scan, "-videoPath", video, "-saveFileName", "-y.mp4"}, 2, "must be a plain file name"},
        {{"-fbxPath", scan, "-videoPath", video, "-saveFileName", "x.png"}, 2, "must end in .mp4"},
        {{"-fbxPath", scan, "-videoPath", video, "-meshName", "Nobody"}, 2, "No character is named \"Nobody\""},
    };
    for (const Case& c : cases) {
        const engine::ProcessResult result = Render(c.options);
        EXPECT_EQ(result.exitStatus, c.status) << c.message << "\n" << result.outputTail;
        EXPECT_NE(result.outputTail.find(c.message), std::string::npos) << result.outputTail;
    }
    // Checked once after the loop, since the cases share one data folder: a video or a script call
    // from any of them would still be there.
    EXPECT_FALSE(fs::exists(folder_ / "script.log"));
    EXPECT_FALSE(fs::exists(data_ / "renderer" / "files" / "render.mp4"));
}

// Pixels of the still video's colour in the first image.
int VideoColouredPixels(const fs::path& image) {
    const auto picture = engine::ImageFile::Read(image.string());
    if (!picture) return -1;
    int count = 0;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) {
            const glm::ivec4 d = glm::ivec4(picture->GetPixel(x, y)) - glm::ivec4(0x30, 0x60, 0xa0, 255);
            if (std::abs(d.r) + std::abs(d.g) + std::abs(d.b) < 40) ++count;
        }
    return count;
}

TEST_F(RendererProgramTest, BackgroundOffLeavesTheVideoScreenOutOfTheImages) {
    const std::vector<std::string> local = {"-fbxPath", scan, "-videoPath", (folder_ / "still.mp4").string()};
    ASSERT_TRUE(Render(local).succeeded());
    // Shows that the screen is visible with the background on; without this, the zero below would
    // prove nothing.
    EXPECT_GT(VideoColouredPixels(Images() / "Cam-0-49_08_cmu-0x0-000.jpg"), 200);

    std::vector<std::string> off = local;
    off.insert(off.end(), {"-bgOff", "True"});
    ASSERT_TRUE(Render(off).succeeded());
    EXPECT_EQ(VideoColouredPixels(Images() / "Cam-0-49_08_cmu-0x0-000.jpg"), 0);
    fs::remove(folder_ / "script.log");
}

TEST_F(RendererProgramTest, TheReferenceHandRigsPoseTakesOverTheScansFingers) {
    // A short video, so that the line logged as the scan comes up is still in the output's kept tail.
    const engine::ProcessResult result = Render({"-fbxPath", scan, "-videoPath", (folder_ / "still.mp4").string()});
    ASSERT_TRUE(result.succeeded()) << result.outputTail;
    EXPECT_NE(result.outputTail.find("FixFingersPose(),handPose: handPose_elegantAlmostOpen,fingers: 4/4"),
              std::string::npos)
        << result.outputTail;
    fs::remove(folder_ / "script.log");
}

TEST_F(RendererProgramTest, AFailingScriptFailsTheRender) {
    // Folders cannot be created under /proc, not even by root, so the script fails whoever runs
    // the test. The wrapper hands the shipped script's status on to the renderer.
    const engine::ProcessResult result = Render({"-fbxPath", scan, "-videoPath", (folder_ / "scan.mp4").string(),
                                                 "-saveFilePath", "/proc/no-such-folder"});
    EXPECT_NE(result.exitStatus, 0);
    EXPECT_NE(result.outputTail.find("The video script failed"), std::string::npos) << result.outputTail;
    fs::remove(folder_ / "script.log");
}

// Writes a video script into the test's folder and returns the setting that makes the renderer run it.
std::string VideoScriptSetting(const fs::path& script, const std::string& body) {
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before it is made executable and run.
    std::ofstream(script) << "#!/bin/sh\n" << body;
    fs::permissions(script, fs::perms::owner_all);
    return "QUORRIX_RENDER_VIDEO_SCRIPT=" + script.string();
}

TEST_F(RendererProgramTest, ASecondRenderOfTheSameScanIsRefusedWhileTheFirstHoldsItsFolder) {
    // This test stands for the first render: it holds the scan's lock.
    fs::create_directories(Images());
    std::ofstream(Images() / "Cam-0-First-0x0-000.jpg") << "the first render's image";
    // A flock belongs to the open file, so the renderer's own opening of the same path meets a
    // conflict. O_CLOEXEC keeps the descriptor out of the child, which would otherwise share this
    // lock.
    const int held = open((Images().parent_path() / "render.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

    const engine::ProcessResult second = Render({"-fbxPath", scan, "-videoPath", (folder_ / "still.mp4").string()});
    EXPECT_EQ(second.exitStatus, 1);
    EXPECT_NE(second.outputTail.find("Scan 283974 is already rendering"), std::string::npos) << second.outputTail;
    // The refusal has to come before the renderer clears old images, or the second render would
    // destroy the first one's work.
    EXPECT_TRUE(fs::exists(Images() / "Cam-0-First-0x0-000.jpg"));
    EXPECT_FALSE(fs::exists(folder_ / "script.log"));

    // Closing releases the lock but leaves render.lock on disk. The next render must succeed all
    // the same: the held lock counts, not the file's presence.
    close(held);
    ASSERT_TRUE(Render({"-fbxPath", scan, "-videoPath", (folder_ / "still.mp4").string()}).succeeded());
    fs::remove(folder_ / "script.log");
}

TEST_F(RendererProgramTest, AVideoThatDoesNotDecodeFailsTheRenderThoughTheScriptSucceeded) {
    struct Case {
        std::string script;
        std::string message;
    };
    // The script's third argument is the output folder and its second the file name, the order
    // seen in the recording script's log.
    const std::string output = "\"$3/$2\"";
    const std::vector<Case> cases = {
        // What ffmpeg leaves on a full disk: the start of a file, and status 0.
        {"head -c 1000 '" + (folder_ / "scan.mp4").string() + "' > " + output + "\n", "cannot be"},
        {"echo garbage > " + output + "\n", "cannot be opened"},
        // A whole video, but not of these images.
        {"cp '" + (folder_ / "short.mp4").string() + "' " + output + "\n", "holds 10 frames, not the 90 images"},
    };
    // The scripts end with status 0, so the failure has to come from the renderer's own check of
    // the file they leave.
    for (const Case& c : cases) {
        const engine::ProcessResult result =
            Render({"-fbxPath", scan, "-videoPath", (folder_ / "scan.mp4").string(), "-saveFilePath", data_.string()},
                   {VideoScriptSetting(data_ / "script.sh", c.script)});
        EXPECT_EQ(result.exitStatus, 1) << result.outputTail;
        EXPECT_NE(result.outputTail.find("the video is not whole"), std::string::npos) << result.outputTail;
        EXPECT_NE(result.outputTail.find(c.message), std::string::npos) << result.outputTail;
    }
}

TEST_F(RendererProgramTest, ARenderAskedToCloseDuringItsVideoEndsTheScript) {
    // The script asks its renderer to close, then stands for an ffmpeg that would go on much longer.
    const std::string script = "echo $$ > script.pid\nkill -TERM $PPID\nsleep 20\ntouch script.finished\n";
    const engine::ProcessResult result =
        Render({"-fbxPath", scan, "-videoPath", (folder_ / "still.mp4").string()},
               {VideoScriptSetting(data_ / "script.sh", script)});
    // An ordinary exit status, which shows that the renderer caught the signal and ended by
    // itself.
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.outputTail.find("Interrupted"), std::string::npos) << result.outputTail;
    const std::string pid = ReadText(data_ / "renderer" / "script.pid");
    ASSERT_FALSE(pid.empty());
    // Signal 0 delivers nothing and only asks whether the process exists. ESRCH means that it is
    // gone and has been waited for. The absent script.finished would not prove this alone, as the
    // script could still be in its 20-second sleep.
    EXPECT_EQ(kill(std::stoi(pid), 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_FALSE(fs::exists(data_ / "renderer" / "script.finished"));
}

TEST_F(RendererProgramTest, ServiceModeFetchesRecordsVideoAndThePresignedModelInOrder) {
    FakeRenderService service("4242", ReadText(folder_ / "short.mp4"), ReadText(scan));
    const engine::ProcessResult result = Render({"-sceneId", "4242"}, ServiceSettings(service));
    ASSERT_TRUE(result.succeeded()) << result.exitStatus << ": " << result.outputTail;

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Images("4242"))) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), static_cast<std::size_t>(kServiceFrames));
    for (int k = 0; k < kServiceFrames; ++k) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-0x0-%03d.jpg", k);
        const std::string& name = names[static_cast<std::size_t>(k)];
        // The part between the camera and the frame number is left open. Only the start and the
        // end are compared, for example "-0x0-007.jpg" for frame 7.
        EXPECT_EQ(name.rfind("Cam-0-", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - std::string(suffix).size()), suffix) << name;
    }

    const auto received = service.Received();
    const std::vector<std::string> expectedPaths = {"/api/v1/export/4242/fbx", "/api/v1/scene/4242",
                                                    "/wp-json/qrxapi/v1/getsceneurl/", "/videos/4242.mp4",
                                                    "/scan-archives/4242/stage3d.fbx"};
    // Stops on a missing or extra request, since the checks below use fixed positions in the list.
    ASSERT_EQ(received.size(), expectedPaths.size());
    for (std::size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i].path, expectedPaths[i]);
        // The first two requests go to the API and must carry the key. For the other three the
        // header must read as empty, so the key does not travel to the site or the storage.
        const bool api = i < 2;
        EXPECT_EQ(received[i].Header("x-auth"), api ? FakeRenderService::kApiKey : "") << received[i].path;
        if (api) {
            EXPECT_EQ(received[i].Header("content-type"), "application/json");
        }
    }
    EXPECT_EQ(received[2].rawQuery, "pid=4242");
    const std::string& link = received[4].rawQuery;
    // The trailing ampersand pins the lifetime to exactly 120 seconds; without it 1200 would match
    // too.
    EXPECT_NE(link.find("X-Amz-Expires=120&"), std::string::npos) << link;
    EXPECT_NE(link.find("X-Amz-Credential=AKIDRENDERTEST%2F"), std::string::npos) << link;

    // Secrets never reach the log.
    for (const std::string& secret : {std::string(FakeRenderService::kApiKey), std::string(FakeRenderService::kSecretAccessKey),
                                     std::string("X-Amz-Signature"), std::string("token=t")})
        EXPECT_EQ(result.outputTail.find(secret), std::string::npos) << secret;
    // The line break directly after the path shows that the link is logged without its signed
    // query.
    EXPECT_NE(result.outputTail.find("trying to download: " + service.Base() + "/scan-archives/4242/stage3d.fbx\n"),
              std::string::npos);
}

TEST_F(RendererProgramTest, AnExpiredModelLinkIsRefused) {
    FakeRenderService service("4242", ReadText(folder_ / "short.mp4"), ReadText(scan));
    // One second past the link's 120, so the store already sees it as expired when it arrives.
    service.SetStoreClockAhead(std::chrono::seconds{121});
    const engine::ProcessResult result = Render({"-sceneId", "4242"}, ServiceSettings(service));
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.outputTail.find("asset download error"), std::string::npos) << result.outputTail;
    // The model's request is the last one received: the earlier steps went through, and the render
    // stopped at the refused download.
    EXPECT_EQ(service.Received().back().path, "/scan-archives/4242/stage3d.fbx");
    EXPECT_FALSE(fs::exists(Images("4242")));
}

TEST_F(RendererProgramTest, HelpListsTheOptions) {
    // Started directly rather than through Render, because the help text needs none of the
    // settings.
    const engine::ProcessResult result =
        testing_support::Expected(engine::ProcessLauncher::Run(renderer, {"--help"}, data_));
    EXPECT_TRUE(result.succeeded());
    for (const char* option : {"-fbxPath", "-videoPath", "-sceneId", "-meshName", "-bgOff", "-saveFileName",
                               "-saveFilePath", "-qrxapi", "-wpapi", "-s3region", "-s3fbxbucket", "-s3videobucket",
                               "-qrxapikey", "-s3acceskey", "-s3secretkey"})
        EXPECT_NE(result.outputTail.find(option), std::string::npos) << option;
}

}  // namespace

/*
 * Runs animation downloads of a scan record against a fake service and checks the cache file, the
 * record and the requests the service saw. Each test builds a record from JSON, passes it to the
 * fixture's Download helper, which pumps frames until a callback arrives, and then looks at the
 * results. The cache path follows from the scan id alone, so the tests share one file name and the
 * fixture deletes that file before each of them.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/viewer/visualizer/ScanServiceTest.h"
#include "viewer/visualizer/SceneInfo.h"

namespace visualizer_test {
namespace {

using quorrix::SceneInfo;

// What one download ended in.
struct Outcome {
    // Counters rather than flags, so that a callback arriving twice, or both callbacks arriving,
    // shows up as a sum other than 1.
    int completed = 0;
    int failed = 0;
    std::string error;
    bool Ended() const { return completed + failed > 0; }
};

class SceneInfoDownloadTest : public ScanServiceTest {
protected:
    void SetUp() override {
        ScanServiceTest::SetUp();
        // A file left by an earlier test or run would be taken from the cache and spoil the
        // request counts. Removing a path that does not exist is not an error.
        std::filesystem::remove(SceneInfo::CachePath(kScan));
    }

    static constexpr int kScan = 1101;

    // The video link is filled in whatever fbxUrl holds, so a bad or empty animation link is
    // tested on a record that still has one link. Returns null when the JSON is refused.
    std::shared_ptr<SceneInfo> Record(const std::string& fbxUrl) {
        auto scan = SceneInfo::CreateFromJson(nlohmann::json{{"video_url", service->Url("/files/1101.mp4")},
                                                             {"fbx_url", fbxUrl}}
                                                  .dump());
        return scan.ok() ? *scan : nullptr;
    }

    // The callbacks write into a local by reference, so the helper waits for one of them before it
    // returns.
    Outcome Download(SceneInfo& scan, int id = kScan) {
        Outcome outcome;
        scan.DownloadContent(
            *router, id, [&] { ++outcome.completed; },
            [&](const quorrix::ErrorResponse& e) {
                ++outcome.failed;
                outcome.error = e.Text();
            },
            {});
        RunUntil([&] { return outcome.Ended(); });
        // Extra frames give a surplus callback the chance to arrive before the sum is checked.
        testing_support::StepFrames(3);
        EXPECT_EQ(outcome.completed + outcome.failed, 1);
        return outcome;
    }

    // Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty
    // string, just like an empty file.
    static std::string FileText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static std::string FbxPath() { return "/files/" + std::to_string(kScan) + ".fbx"; }
};

TEST_F(SceneInfoDownloadTest, TheAnimationIsDownloadedOnceIntoTheCacheUnderTheOpeningId) {
    auto first = Record(service->Url(FbxPath()));
    const Outcome downloaded = Download(*first);
    EXPECT_EQ(downloaded.completed, 1) << downloaded.error;
    // The JSON carries no id, so 1101 comes from the argument given to DownloadContent.
    EXPECT_EQ(first->Id(), kScan);
    EXPECT_EQ(first->LocalAnimPath(), SceneInfo::CachePath(kScan).string());
    EXPECT_EQ(FileText(first->LocalAnimPath()), *service->StoredFile(FbxPath()));
    EXPECT_EQ(service->ReceivedAt(FbxPath()).size(), 1u);

    // A fresh record knows nothing of the first one's path; it has to find the file through the
    // id, and the request count stays at 1.
    auto second = Record(service->Url(FbxPath()));
    EXPECT_EQ(Download(*second).completed, 1);
    EXPECT_EQ(second->LocalAnimPath(), first->LocalAnimPath());
    EXPECT_EQ(service->ReceivedAt(FbxPath()).size(), 1u) << "the cached file is used";
}

TEST_F(SceneInfoDownloadTest, ADownloadCutHalfWayLeavesNoCacheFileAndTheNextOpenDownloadsAgain) {
    service->Inject(FbxPath(), testing_support::FakeService::Injection::Short(), 2);
    auto scan = Record(service->Url(FbxPath()));
    const Outcome cut = Download(*scan);
    EXPECT_EQ(cut.failed, 1);
    EXPECT_FALSE(cut.error.empty());
    EXPECT_TRUE(scan->LocalAnimPath().empty());
    EXPECT_FALSE(std::filesystem::exists(SceneInfo::CachePath(kScan)));
    // The loop also catches a partial file under another name. The search covers the whole path,
    // so the cache folder's own path must not contain 1101, and the folder must exist or the
    // iterator throws.
    for (const auto& entry : std::filesystem::directory_iterator(SceneInfo::CachePath(kScan).parent_path()))
        EXPECT_EQ(entry.path().string().find(std::to_string(kScan)), std::string::npos) << entry.path();

    // The same record is used again, so a failed attempt must not block a later one.
    service->ClearInjections();
    EXPECT_EQ(Download(*scan).completed, 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(SceneInfo::CachePath(kScan)));
}

TEST_F(SceneInfoDownloadTest, BadLinksAndAnswersFailWithAMessageAndCacheNothing) {
    struct Case {
        const char* name;
        std::string url;
        // Looked for inside the error text, which may hold more around it.
        const char* message;
    };
    service->ServeFile("/files/empty.fbx", "", "application/octet-stream");
    const Case cases[] = {
        {"Missing", service->Url("/files/none.fbx"), "No route was found"},
        {"Empty", service->Url("/files/empty.fbx"), "The scan's animation file is empty."},
        {"NoLink", "", "The scan's animation file has no https link."},
        {"NotHttps", "http://127.0.0.1:1/a.fbx", "The scan's animation file has no https link."},
        {"LocalPath", "/etc/hostname", "The scan's animation file has no https link."},
    };
    // The rows share one scan id, so the check that nothing was cached also shows that the next
    // row starts without a file.
    for (const Case& c : cases) {
        auto scan = Record(c.url);
        const Outcome outcome = Download(*scan);
        EXPECT_EQ(outcome.failed, 1) << c.name;
        EXPECT_NE(outcome.error.find(c.message), std::string::npos) << c.name << ": " << outcome.error;
        EXPECT_FALSE(std::filesystem::exists(SceneInfo::CachePath(kScan))) << c.name;
    }
}

TEST_F(SceneInfoDownloadTest, ARecordWithNeitherLinkIsRefused) {
    // Parsing accepts a record without links; the refusal comes later, from the download.
    auto scan = SceneInfo::CreateFromJson(R"({"title":"No links"})");
    ASSERT_TRUE(scan.ok());
    const Outcome outcome = Download(**scan);
    EXPECT_EQ(outcome.failed, 1);
    EXPECT_EQ((*scan)->Id(), 0);
    // The refusal comes before any request is sent, and the id keeps its initial 0.
    EXPECT_TRUE(service->Received().empty());
}

}  // namespace
}  // namespace visualizer_test

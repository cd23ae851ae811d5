/*
 * The rules under test are when EnsureDemoScan writes its two scans and video, when it keeps them
 * and when it must leave a file alone. A stamp, demo_scan.json, records a version and the size of
 * each file, and later runs are judged by it. Most of the work follows one pattern: run once in a
 * fresh temporary folder, spoil a file or the stamp, run again, and compare file identities or
 * contents. An optional second folder acts as a cache shared between data folders.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "engine/storage/AppFolders.h"
#include "motion/demo/DemoScan.h"
#include "tests/motion/demo/TempFolder.h"

namespace {

using demo_test::TempFolder;

// Which file lies at a path: a rewrite gives another inode or (when the old inode is reused) a later time.
std::tuple<ino_t, time_t, long> Identity(const std::filesystem::path& file) {
    struct stat info {};
    // A file that cannot be read yields all zeros, which differs from the identity of a real file.
    if (::stat(file.c_str(), &info) != 0) return {};
    return {info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

// A file that cannot be opened reads as an empty string. Binary mode keeps the bytes exact for
// comparison.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the text is
// on disk before the next call looks at it.
void WriteText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The stamp with its version written as `text`.
void SetVersion(const std::filesystem::path& folder, const std::string& text) {
    std::string stamp = Contents(folder / "demo_scan.json");
    const auto at = stamp.find("\"version\": ");
    ASSERT_NE(at, std::string::npos);
    // The replaced stretch is 12 characters long, the key, colon, space and one digit. The new
    // text goes in unquoted, so callers can pass a number, an object or null, and must bring their
    // own quotes for a string.
    stamp.replace(at, std::string("\"version\": 1").size(), "\"version\": " + text);
    WriteText(folder / "demo_scan.json", stamp);
}

// The order matters: the replaced flags in the cases below are matched to these paths by index.
std::vector<std::filesystem::path> All(const quorrix::DemoScanFiles& files) {
    return {files.gen3Scan, files.gen2Scan, files.video};
}

TEST(DemoScanTest, FirstRunWritesTheFilesTheDefaultSettingsNameIntoThePersistentFolder) {
    TempFolder data;
    // Points the persistent folder at the temporary one. The variable is cleared straight after
    // the call and before the result is checked, so a failure here does not carry the setting into
    // later tests.
    ASSERT_EQ(::setenv("QUORRIX_DATA_DIR", data.path().c_str(), 1), 0);
    const auto files = quorrix::EnsureDemoScan(engine::AppFolders::PersistentData());
    ::unsetenv("QUORRIX_DATA_DIR");
    ASSERT_TRUE(files) << files.error();
    EXPECT_EQ(files->gen3Scan, data.path() / "17_reconstructed.amc.fbx");
    EXPECT_EQ(files->gen2Scan, data.path() / "287354.fbx");
    EXPECT_EQ(files->video, data.path() / "287354.mp4");
    for (const auto& file : All(*files)) EXPECT_GT(std::filesystem::file_size(file), 10'000u) << file;
    // Nothing half-made is left beside them.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
        ++entries;
        EXPECT_EQ(entry.path().string().find(".staging"), std::string::npos) << entry.path();
    }
    EXPECT_EQ(entries, 4);  // the three files and the record of what was written
}

TEST(DemoScanTest, ASecondRunKeepsFreshFiles) {
    TempFolder data;
    const auto files = quorrix::EnsureDemoScan(data.path());
    ASSERT_TRUE(files);
    std::vector<std::tuple<ino_t, time_t, long>> before;
    // Identities are compared because a rewrite with the same bytes would leave the contents
    // equal. The stamp is included, so an up-to-date folder must not have that rewritten either.
    for (const auto& file : All(*files)) before.push_back(Identity(file));
    before.push_back(Identity(data.path() / "demo_scan.json"));

    ASSERT_TRUE(quorrix::EnsureDemoScan(data.path()));
    std::vector<std::tuple<ino_t, time_t, long>> after;
    for (const auto& file : All(*files)) after.push_back(Identity(file));
    after.push_back(Identity(data.path() / "demo_scan.json"));
    EXPECT_EQ(after, before);
}

TEST(DemoScanTest, StaleOrPartialFilesAreReplaced) {
    // The spoil functions capture nothing, which lets the lambdas convert to plain function
    // pointers.
    struct Case {
        const char* what;
        void (*spoil)(const std::filesystem::path& folder);
        std::vector<bool> replaced;  // gen3 scan, gen2 scan, video
    };
    // Damage to one file costs only that file, while a stamp that cannot be used, or has another
    // version, causes all three to be made again.
    const Case cases[] = {
        {"a cut-off scan",
         [](const std::filesystem::path& folder) {
             // The stamp still holds the full size, so a length of 1000 bytes gives the cut-off
             // file away.
             std::filesystem::resize_file(folder / "17_reconstructed.amc.fbx", 1000);
         },
         {true, false, false}},
        {"a missing video", [](const std::filesystem::path& folder) { std::filesystem::remove(folder / "287354.mp4"); },
         {false, false, true}},
        {"an older version", [](const std::filesystem::path& folder) { SetVersion(folder, "0"); }, {true, true, true}},
        {"a version in words", [](const std::filesystem::path& folder) { SetVersion(folder, "\"1\""); }, {true, true, true}},
        {"a version as an object", [](const std::filesystem::path& folder) { SetVersion(folder, "{\"n\": 1}"); },
         {true, true, true}},
        {"a version as a fraction", [](const std::filesystem::path& folder) { SetVersion(folder, "1.5"); },
         {true, true, true}},
        {"a version as null", [](const std::filesystem::path& folder) { SetVersion(folder, "null"); },
         {true, true, true}},
        {"a stamp that is not JSON",
         [](const std::filesystem::path& folder) { WriteText(folder / "demo_scan.json", "{\"version\": 1, \"fil"); },
         {true, true, true}},
        {"a stamp whose files are a list",
         [](const std::filesystem::path& folder) {
             // This is valid JSON with the right version, but a list gives no size by file name,
             // so no file can be matched to it.
             WriteText(folder / "demo_scan.json", "{\"version\": 1, \"files\": []}");
         },
         {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder data;
        const auto files = quorrix::EnsureDemoScan(data.path());
        ASSERT_TRUE(files);
        std::vector<std::tuple<ino_t, time_t, long>> before;
        // Taken before the spoiling, so a removed file that is made again counts as replaced.
        for (const auto& file : All(*files)) before.push_back(Identity(file));
        c.spoil(data.path());

        const auto again = quorrix::EnsureDemoScan(data.path());
        ASSERT_TRUE(again) << again.error();
        const auto paths = All(*files);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            ASSERT_TRUE(std::filesystem::exists(paths[i])) << paths[i];
            EXPECT_EQ(Identity(paths[i]) != before[i], c.replaced[i]) << paths[i];
        }
        // The record names each file at its new size.
        const std::string stamp = Contents(data.path() / "demo_scan.json");
        // The search is for exact text, the quoted name, a colon, one space and the size, so the
        // stamp's formatting is part of what is checked.
        for (const auto& file : paths)
            EXPECT_NE(stamp.find("\"" + file.filename().string() + "\": " + std::to_string(std::filesystem::file_size(file))),
                      std::string::npos)
                << stamp;
    }
}

// Made once per machine: a second data folder gets the cached files, not files made again.
TEST(DemoScanTest, TheCacheMakesTheFilesOnceAndLaterFoldersCopyThem) {
    TempFolder cache;
    TempFolder first;
    const auto made = quorrix::EnsureDemoScan(first.path(), cache.path());
    ASSERT_TRUE(made) << made.error();
    const std::filesystem::path cached = cache.path() / "demo_scan-1";
    for (const auto& file : All(*made)) EXPECT_EQ(Contents(cached / file.filename()), Contents(file)) << file;

    // This text could not come from making the video, so finding it in the second folder proves
    // that the file was copied from the cache.
    WriteText(cached / "287354.mp4", "the cached video");
    TempFolder second;
    const auto copied = quorrix::EnsureDemoScan(second.path(), cache.path());
    ASSERT_TRUE(copied) << copied.error();
    EXPECT_EQ(Contents(copied->video), "the cached video");
    EXPECT_EQ(Contents(copied->gen3Scan), Contents(made->gen3Scan));
}

// A cache that cannot be written costs only the time.
TEST(DemoScanTest, AnUnwritableCacheStillGivesTheFiles) {
    TempFolder data;
    WriteText(data.path() / "file", "x");
    TempFolder target;
    // The cache path is an ordinary file, so no folder can be created under it. Unlike removed
    // permissions, this also holds when the tests run as root.
    const auto files = quorrix::EnsureDemoScan(target.path(), data.path() / "file");
    ASSERT_TRUE(files) << files.error();
    for (const auto& file : All(*files)) EXPECT_GT(std::filesystem::file_size(file), 10'000u) << file;
}

TEST(DemoScanTest, AFileOfThatNameItDidNotWriteIsLeftAlone) {
    TempFolder data;
    // The file is there before any stamp exists, so nothing marks it as written by the program.
    WriteText(data.path() / "287354.fbx", "a scan of the user's own");
    const auto files = quorrix::EnsureDemoScan(data.path());
    ASSERT_TRUE(files) << files.error();
    EXPECT_EQ(Contents(files->gen2Scan), "a scan of the user's own");
    EXPECT_TRUE(std::filesystem::exists(files->gen3Scan));
    EXPECT_TRUE(std::filesystem::exists(files->video));
    // The second run finds a stamp left by the first. It must still not treat the user's file as
    // its own.
    ASSERT_TRUE(quorrix::EnsureDemoScan(data.path()));
    EXPECT_EQ(Contents(files->gen2Scan), "a scan of the user's own");
}

// A run that fails part-way still owns the files it did not reach, so a later run mends them.
TEST(DemoScanTest, AFailedRunKeepsItsFilesForTheNextRunToMend) {
    TempFolder data;
    const auto files = quorrix::EnsureDemoScan(data.path());
    ASSERT_TRUE(files);
    std::filesystem::resize_file(files->gen3Scan, 1000);  // remade, then the next file fails
    std::filesystem::remove(files->gen2Scan);
    // A folder in the file's place makes this step fail after the first scan has been dealt with.
    std::filesystem::create_directory(files->gen2Scan);
    const auto failed = quorrix::EnsureDemoScan(data.path());
    EXPECT_FALSE(failed);
    EXPECT_FALSE(failed.error().empty());

    std::filesystem::remove(files->gen2Scan);
    // The video is cut short only after the failed run. It is mended only if the stamp still
    // listed it then, although that run never got as far as the video.
    std::filesystem::resize_file(files->video, 1000);
    const auto mended = quorrix::EnsureDemoScan(data.path());
    ASSERT_TRUE(mended) << mended.error();
    for (const auto& file : All(*files)) EXPECT_GT(std::filesystem::file_size(file), 10'000u) << file;
}

TEST(DemoScanTest, AnUnwritableFolderIsAnError) {
    TempFolder data;
    WriteText(data.path() / "file", "x");
    // The parent of this path is an ordinary file, so the data folder cannot be created.
    const auto made = quorrix::EnsureDemoScan(data.path() / "file" / "below");
    EXPECT_FALSE(made);
    EXPECT_FALSE(made.error().empty());
}

}  // namespace

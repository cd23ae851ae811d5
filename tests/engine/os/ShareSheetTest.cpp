/*
 * Shares files and checks the text handed to the completion: empty on success, the reason on
 * failure. Environment variables choose where a share goes, either a record file or an opener
 * program, here a shell script that writes down its arguments. The completion needs the loop to be
 * stepped, so the tests share through ShareAndWait.
 */
#include "engine/os/ShareSheet.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/EngineTest.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using testing_support::StepFrames;

// Each test starts with a small file to share and a fresh opener script. TearDown clears all three
// variables, as the environment belongs to the whole process and would carry over into the next
// test.
class ShareSheetTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        video = folder.path() / "clip one.mp4";
        std::ofstream(video) << "not really a video";
        // A stand-in file manager that records the arguments it was given, one per line.
        opener = folder.path() / "opener.sh";
        // The arguments go to a file named after the script itself, opener.sh.args. The script
        // inherits STATUS from the test's environment and ends with it, or with 0 when it is
        // unset.
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\nexit ${STATUS:-0}\n";
        fs::permissions(opener, fs::perms::owner_all);
    }
    void TearDown() override {
        unsetenv("QUORRIX_SHARE_RECORD_FILE");
        unsetenv("QUORRIX_SHARE_OPENER");
        unsetenv("STATUS");
        EngineTest::TearDown();
    }
    // Shares and steps the loop until the completion arrives (the opener runs aside).
    std::optional<std::string> ShareAndWait(const fs::path& file, const std::string& message) {
        std::optional<std::string> outcome;
        engine::ShareSheet::Share(file, message, [&](const std::string& failure) { outcome = failure; });
        // The deadline turns a completion that never comes into an empty optional, which is not
        // the same as the empty text of a successful share.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!outcome && std::chrono::steady_clock::now() < deadline) {
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return outcome;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing_support::TempFolder folder;
    fs::path video;
    fs::path opener;
};

TEST_F(ShareSheetTest, TheRecordSettingWritesOneLinePerShare) {
    const fs::path record = folder.path() / "shared.jsonl";
    setenv("QUORRIX_SHARE_RECORD_FILE", record.c_str(), 1);
    EXPECT_EQ(ShareAndWait(video, ""), "");
    EXPECT_EQ(ShareAndWait(video, "look \"at\" this\n"), "");
    std::ifstream in(record);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // The whole object is compared, so a record holds just these two keys, and an empty message is
    // written out rather than dropped.
    EXPECT_EQ(nlohmann::json::parse(first), (nlohmann::json{{"path", video.string()}, {"message", ""}}));
    // The line break inside the message has to be escaped in the record. Written raw, it would end
    // the line early and getline would hand the parser half an object.
    EXPECT_EQ(nlohmann::json::parse(second)["message"], "look \"at\" this\n");
}

TEST_F(ShareSheetTest, TheOpenerGetsTheFilesFolderAsOneArgument) {
    setenv("QUORRIX_SHARE_OPENER", opener.c_str(), 1);
    EXPECT_EQ(ShareAndWait(video, "ignored by a file manager"), "");
    // One line means one argument: the folder alone, with neither the file's name nor the message.
    EXPECT_EQ(Read(opener.string() + ".args"), folder.path().string() + "\n");
}

TEST_F(ShareSheetTest, FailuresAreToldNotHidden) {
    setenv("QUORRIX_SHARE_OPENER", opener.c_str(), 1);
    // The opener works here, so this failure comes from the missing file alone.
    const std::optional<std::string> missing = ShareAndWait(folder.path() / "gone.mp4", "");
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("no file to share"), std::string::npos) << *missing;

    // The opener now starts but ends with 3, and that number must reach the completion's text.
    setenv("STATUS", "3", 1);
    const std::optional<std::string> failed = ShareAndWait(video, "");
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->find("exit status 3"), std::string::npos) << *failed;

    // A program that cannot be started is told apart from one that ran and failed.
    setenv("QUORRIX_SHARE_OPENER", (folder.path() / "no-such-program").c_str(), 1);
    const std::optional<std::string> unstarted = ShareAndWait(video, "");
    ASSERT_TRUE(unstarted);
    EXPECT_NE(unstarted->find("could not be opened"), std::string::npos) << *unstarted;
}

}  // namespace

/*
 * Checks which links may be opened and that an accepted one reaches the opener program whole. The
 * fixture names a script as the opener in an environment variable and then reloads the settings so
 * that it counts. The script writes its arguments next to itself, and RecordedArguments waits for
 * that file because the script runs on its own.
 */
#include "engine/os/UrlOpener.h"

#include "engine/storage/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("url-opener-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // A stand-in browser that records the arguments it was given, one per line.
        opener = folder / "opener.sh";
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";
        fs::permissions(opener, fs::perms::owner_all);
        setenv("QUORRIX_URL_OPENER", opener.c_str(), 1);
        engine::Settings::Reload();
    }
    void TearDown() override {
        unsetenv("QUORRIX_URL_OPENER");
        fs::remove_all(folder);
    }
    // The recorded arguments, once the opener has run (it runs aside).
    std::string RecordedArguments() const {
        const fs::path args = opener.string() + ".args";
        // Waits up to about five seconds. If the file never appears, the result is an empty text
        // and the comparison fails.
        for (int i = 0; i < 500 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(args);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path folder;
    fs::path opener;
};

TEST_F(UrlOpenerTest, HandsAnHttpsLinkOverAsOneArgument) {
    // Shell syntax in a link stays text: no shell ever sees it.
    const std::string link = "https://example.com/help?topic=a&b=$(touch${IFS}" + (folder / "x").string() + ");c'd";
    ASSERT_TRUE(engine::UrlOpener::Open(link));
    EXPECT_EQ(RecordedArguments(), link + "\n");
    // A shell would have expanded ${IFS} to a blank and run touch on this path.
    EXPECT_FALSE(fs::exists(folder / "x"));
}

TEST_F(UrlOpenerTest, RefusesEverythingButHttpsAndMailto) {
    // Besides other schemes, these cover a blank or line break inside an https link, a leading
    // dash, and a mailto without an address.
    for (const char* refused : {"http://example.com", "file:///etc/passwd", "javascript:alert(1)", "https://a b",
                                "https://a\nb", "-https://example.com", "mailto:", ""})
        EXPECT_FALSE(engine::UrlOpener::Open(refused)) << refused;
    // Asks IsAllowed rather than Open, so no opener is started for this address.
    EXPECT_TRUE(engine::UrlOpener::IsAllowed("mailto:team@example.com"));
}

}  // namespace

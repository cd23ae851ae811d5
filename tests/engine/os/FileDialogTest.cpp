/*
 * Answers the open-file dialog through an environment variable, reloading the settings after each
 * change so that the next call sees it.
 */
#include "engine/os/FileDialog.h"

#include "engine/storage/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Without a dialog program, the setting is the user's answer.
class FileDialogTest : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("QUORRIX_FILE_DIALOG_ANSWER");
        engine::Settings::Reload();
    }
    static void Answer(const char* path) {
        setenv("QUORRIX_FILE_DIALOG_ANSWER", path, 1);
        engine::Settings::Reload();
    }
};

TEST_F(FileDialogTest, TheSettingNamesTheChosenFileAndAnEmptyOneCancels) {
    Answer("/some/where/take.json");
    auto chosen = engine::FileDialog::OpenFile("Open", "json");
    ASSERT_TRUE(chosen) << chosen.error();
    ASSERT_TRUE(chosen->has_value());
    EXPECT_EQ(chosen->value(), "/some/where/take.json");

    // An empty answer is still a success, only one that holds no path, so a cancelled dialog can
    // be told apart from an error.
    Answer("");
    chosen = engine::FileDialog::OpenFile("Open", "json");
    ASSERT_TRUE(chosen) << chosen.error();
    EXPECT_FALSE(chosen->has_value());
}

}  // namespace

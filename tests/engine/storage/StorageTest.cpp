/*
 * Checks where the engine's folders lie, where settings come from and which settings files are
 * refused, that preferences last, and that a file is replaced whole. Each test works in its own
 * emptied folder, to which SetUp points the environment variables before it reloads Settings and
 * Preferences. The order matters because settings from the file and preferences are held in
 * memory: a change to the settings file shows only after the next Reload.
 */
#include "engine/storage/AppFolders.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. Tests of one process
        // share the name, so whatever an earlier one left is removed first.
        root = fs::temp_directory_path() / ("quorrix-storage-" + std::to_string(::getpid()));
        fs::remove_all(root);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        setenv("QUORRIX_SETTINGS_FILE", (root / "settings.json").c_str(), 1);
        // Both would override what the tests set up: the first replaces the XDG data folder, the
        // second wins over api_key in the settings file.
        unsetenv("QUORRIX_DATA_DIR");
        unsetenv("QUORRIX_API_KEY");
        Settings::Reload();
        Preferences::Reload();
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(StorageTest, FoldersFollowXdgAndSettingsAndAreCreated) {
    // Asking for the folder also creates it, as the next check shows.
    EXPECT_EQ(AppFolders::PersistentData(), root / "data" / "quorrix");
    EXPECT_TRUE(fs::is_directory(root / "data" / "quorrix"));
    EXPECT_EQ(AppFolders::TemporaryCache(), root / "cache" / "quorrix");
    // Takes effect without a Reload and is used as it stands, with no "quorrix" folder added below
    // it.
    setenv("QUORRIX_DATA_DIR", (root / "elsewhere").c_str(), 1);
    EXPECT_EQ(AppFolders::PersistentData(), root / "elsewhere");
    EXPECT_TRUE(fs::is_directory(root / "elsewhere"));
    unsetenv("QUORRIX_DATA_DIR");
}

TEST_F(StorageTest, SettingsComeFromTheEnvironmentThenAPrivateFile) {
    ASSERT_TRUE(WriteFileAtomically(root / "settings.json", R"({"api_key":"from-file","region":"eu"})"));
    Settings::Reload();
    EXPECT_EQ(Settings::Get("api_key"), "from-file");
    // The environment is looked at on each Get, so no Reload is needed, unlike after a change to
    // the file. The key api_key is looked up there as QUORRIX_API_KEY.
    setenv("QUORRIX_API_KEY", "from-env", 1);
    EXPECT_EQ(Settings::Get("api_key"), "from-env");
    unsetenv("QUORRIX_API_KEY");
    EXPECT_EQ(Settings::GetOr("missing", "fallback"), "fallback");
    // ReadInto leaves its target alone when the key is missing, so a caller can put the default
    // there beforehand.
    std::string region = "kept", missing = "kept";
    Settings::ReadInto("region", region);
    Settings::ReadInto("missing", missing);
    EXPECT_EQ(region, "eu");
    EXPECT_EQ(missing, "kept");

    fs::permissions(root / "settings.json", fs::perms::others_read, fs::perm_options::add);
    Settings::Reload();
    EXPECT_FALSE(Settings::Get("region"));  // a file others can read is not trusted with secrets
}

TEST_F(StorageTest, PreferencesPersistAcrossReloads) {
    Preferences::SetString("username", "ada");
    Preferences::SetInt("statTimesBeenToVisualizer", 4);
    // Drops what is held in memory, so the values below can come only from disk: the setters must
    // have stored them without a separate save.
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("username"), "ada");
    EXPECT_EQ(Preferences::GetInt("statTimesBeenToVisualizer"), 4);
    Preferences::DeleteKey("username");
    // The deletion has to reach the disk as well, or the name would be back after this.
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("username"));
    EXPECT_EQ(Preferences::GetInt("absent", 7), 7);
}

TEST_F(StorageTest, AtomicWriteFailsCleanlyWhereNoFileCanBeMade) {
    ASSERT_TRUE(WriteFileAtomically(root / "plain", "x"));
    EXPECT_FALSE(WriteFileAtomically(root / "plain" / "inside", "data"));  // a file is no folder, even for root
    ASSERT_TRUE(WriteFileAtomically(root / "kept", "old"));
    ASSERT_TRUE(WriteFileAtomically(root / "kept", "new"));
    std::ifstream in(root / "kept");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");
    // The two entries are "plain" and "kept"; a leftover from the failed or the replacing write
    // would make it three.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 2);  // no temporaries left
}

TEST_F(StorageTest, FolderSettingsMustBeAbsolute) {
    // Empty, relative and "." settings are passed over in favour of the XDG folder, so data never
    // lands in whatever directory the program was started from.
    for (const char* bad : {"", "relative/folder", "."}) {
        setenv("QUORRIX_DATA_DIR", bad, 1);
        EXPECT_EQ(AppFolders::PersistentData(), root / "data" / "quorrix") << '"' << bad << '"';
    }
    unsetenv("QUORRIX_DATA_DIR");
}

TEST_F(StorageTest, SettingsFileValuesAreTextsNumbersOrFlagsAndNothingDeeper) {
    // Nested far deeper than any stack could follow when written back out.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    ASSERT_TRUE(WriteFileAtomically(root / "settings.json",
                                    R"({"width":1280,"shown":true,"name":"x","deep":)" + deep + R"(,"list":[1]})"));
    // Without this the file could be refused for its permissions, and the checks would say nothing
    // about its values.
    fs::permissions(root / "settings.json", fs::perms::owner_read | fs::perms::owner_write);
    Settings::Reload();
    // Numbers and flags come back as text. That these three are found at all shows that a value of
    // the wrong kind is passed over alone and does not spoil the rest of the file.
    EXPECT_EQ(Settings::Get("width"), "1280");
    EXPECT_EQ(Settings::Get("shown"), "true");
    EXPECT_EQ(Settings::Get("name"), "x");
    EXPECT_FALSE(Settings::Get("deep"));
    EXPECT_FALSE(Settings::Get("list"));
}

TEST_F(StorageTest, ASettingsFileThatIsNoPlainFileIsIgnoredWithoutWaiting) {
    // mkfifo does not create missing folders.
    fs::create_directories(root);
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a plain open in Reload would hang the test.
    ASSERT_EQ(mkfifo((root / "settings.json").c_str(), 0600), 0);
    Settings::Reload();
    EXPECT_FALSE(Settings::Get("api_key"));
}

TEST_F(StorageTest, ASettingsFileOfAnotherUserIsNotTrusted) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    ASSERT_TRUE(WriteFileAtomically(root / "settings.json", R"({"api_key":"planted"})"));
    // With private permissions in place, the owner is the only thing left for which the file can
    // be refused.
    fs::permissions(root / "settings.json", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(chown((root / "settings.json").c_str(), 65534, 65534), 0);
    Settings::Reload();
    EXPECT_FALSE(Settings::Get("api_key"));
}

}  // namespace

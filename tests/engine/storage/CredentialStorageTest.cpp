/*
 * Checks where CredentialStorage keeps secrets and how it reports trouble: in a private file in
 * the data folder when there is no session bus, and in the keyring when there is one. The place is
 * steered through environment variables, and CredentialStorage::Reset has to follow each change so
 * that the next call starts from the new values. Results have three outcomes that the tests keep
 * apart: a secret, no secret under that name, and a failure with a reason.
 */
#include "engine/storage/CredentialStorage.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Settings.h"
#include "tests/support/KeyringSession.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using engine::CredentialStorage;

namespace {

// Reads through stream buffer iterators, so white space is kept. A file that cannot be opened
// gives an empty string.
std::string Content(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CredentialStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is set before the two calls below, so that neither works on with the values
        // of an earlier test.
        setenv("QUORRIX_DATA_DIR", data_.path().c_str(), 1);
        engine::Settings::Reload();
        CredentialStorage::Reset();
    }
    void TearDown() override {
        unsetenv("QUORRIX_DATA_DIR");
        // Set again even if the test left it alone. The keyring session is a local of its test and
        // has ended by now, so its address must not reach the next test.
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        CredentialStorage::Reset();
    }
    testing_support::TempFolder data_;
};

// The test environment has no session bus: the file stands in.
TEST_F(CredentialStorageTest, WithoutAKeyringSecretsGoToAPrivateFile) {
    // A missing name is a successful result holding an empty optional, not an error.
    EXPECT_FALSE(CredentialStorage::Get("password")->has_value());
    ASSERT_TRUE(CredentialStorage::Set("password", "s3cret pass"));
    ASSERT_TRUE(CredentialStorage::Set("other", "kept"));
    EXPECT_EQ(CredentialStorage::Get("password")->value(), "s3cret pass");
    const fs::path file = CredentialStorage::FallbackFile();
    // Compared for equality, so any further permission bit, for the group or for others, fails the
    // test.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(CredentialStorage::Delete("password"));
    EXPECT_FALSE(CredentialStorage::Get("password")->has_value());
    EXPECT_EQ(CredentialStorage::Get("other")->value(), "kept");
    // Deleting a name that was never stored counts as success, so callers need not look it up
    // first.
    EXPECT_TRUE(CredentialStorage::Delete("never-kept"));
}

TEST_F(CredentialStorageTest, ADamagedOrExposedFileIsAFailureNotASecret) {
    const fs::path file = CredentialStorage::FallbackFile();
    struct Case {
        const char* content;
        fs::perms permissions;
        const char* reason;
    };
    // Text that does not parse, a value that is not a string, and a well-formed file that others
    // may read. The reason is a part of the expected error message.
    const Case cases[] = {
        {"{not json", fs::perms::owner_read | fs::perms::owner_write, "damaged"},
        {R"({"password": 17})", fs::perms::owner_read | fs::perms::owner_write, "damaged"},
        {R"({"password": "pw"})", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read,
         "read by others"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(engine::WriteFileAtomically(file, c.content));
        // Set after the write, replacing whatever permissions the new file was given.
        fs::permissions(file, c.permissions);
        const auto found = CredentialStorage::Get("password");
        ASSERT_FALSE(found.ok()) << c.content;
        EXPECT_NE(found.error().find(c.reason), std::string::npos) << found.error();
        // Only the third content holds this text. The message may name the reason but must not
        // quote the secret from the file.
        EXPECT_EQ(found.error().find("pw\""), std::string::npos);
    }
    // Saving again replaces what cannot be read.
    ASSERT_TRUE(engine::WriteFileAtomically(file, "{not json"));
    ASSERT_TRUE(CredentialStorage::Set("password", "new"));
    EXPECT_EQ(CredentialStorage::Get("password")->value(), "new");
}

TEST_F(CredentialStorageTest, WithAKeyringSecretsStayOutOfTheDataFolder) {
    testing_support::KeyringSession keyring;
    ASSERT_TRUE(keyring.started()) << "dbus-daemon and gnome-keyring-daemon are needed";
    setenv("DBUS_SESSION_BUS_ADDRESS", keyring.address().c_str(), 1);
    // Makes the storage look at the bus address just set; the Reset in SetUp came before the
    // keyring existed.
    CredentialStorage::Reset();
    ASSERT_TRUE(CredentialStorage::Set("password", "in the keyring"));
    EXPECT_EQ(CredentialStorage::Get("password")->value(), "in the keyring");
    EXPECT_FALSE(fs::exists(CredentialStorage::FallbackFile()));
    // Searches all files below the data folder and not just the fallback file, so a copy of the
    // secret under another name would be found too.
    for (const auto& entry : fs::recursive_directory_iterator(data_.path())) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(Content(entry.path()).find("in the keyring"), std::string::npos);
        }
    }
    ASSERT_TRUE(CredentialStorage::Delete("password"));
    EXPECT_FALSE(CredentialStorage::Get("password")->has_value());
}

}  // namespace

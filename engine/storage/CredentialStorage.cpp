/*
 * Keeps named secrets in the desktop keyring, or in one JSON file when the keyring does not
 * answer. Get, Set and Delete first ask UseKeyring, whose verdict is held for the whole process
 * until Reset clears it. On the file side a change reads the full object, alters one entry and
 * writes everything back through WriteFileAtomically. Secrets are not carried from one store to
 * the other when the verdict changes.
 */
#include "engine/storage/CredentialStorage.h"

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/storage/AppFolders.h"
#include "engine/storage/AtomicFile.h"

#include <libsecret/secret.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace engine {
namespace {

enum class Backend { Unknown, Keyring, File };

Backend& CurrentBackend() {
    static Backend backend = Backend::Unknown;
    return backend;
}

// Lookup, store and clear all pass this schema and its single attribute "name"; an item stored
// under one name is found again only if both match.
const SecretSchema& Schema() {
    static const SecretSchema schema = {
        "org.quorrix.Credential", SECRET_SCHEMA_NONE, {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return schema;
}

// Takes the error's message and frees it.
std::string Consume(GError* error) {
    std::string message = error->message ? error->message : "unknown keyring error";
    g_error_free(error);
    return message;
}

// The keyring is asked once; a bus or keyring that does not answer turns the file on for the run.
bool UseKeyring() {
    Backend& backend = CurrentBackend();
    if (backend == Backend::Unknown) {
        GError* error = nullptr;
        // What the lookup finds is irrelevant here. Finding nothing leaves error null and counts
        // as a working keyring; only an error selects the file.
        gchar* found = secret_password_lookup_sync(&Schema(), nullptr, &error, "name", "", nullptr);
        if (found) secret_password_free(found);
        if (error) {
            Log::Warning("No keyring answers (" + Consume(error) + "); saved logins are kept unprotected in " +
                         CredentialStorage::FallbackFile().string());
            backend = Backend::File;
        } else {
            backend = Backend::Keyring;
        }
    }
    return backend == Backend::Keyring;
}

// A file that does not exist reads as an empty object, so a first Get finds nothing instead of
// failing. A file that exists but cannot be opened, has the wrong owner or mode, or does not hold
// a JSON object is a failure.
Result<nlohmann::json> ReadFallback() {
    const std::filesystem::path path = CredentialStorage::FallbackFile();
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return nlohmann::json::object();
    Result<RegularFile> file = RegularFile::Open(path.string());
    if (!file) return Fail("The saved credentials cannot be read: " + file.error());
    // The check looks at the opened descriptor, so it describes the same file that is read below.
    // Mode 0600 masked with 077 gives 0 and passes; 0640 gives 040 and is refused.
    struct stat info {};
    if (fstat(file->descriptor(), &info) != 0 || info.st_uid != geteuid() || (info.st_mode & 077) != 0)
        return Fail("The saved credentials file may be read by others and is not used: " + path.string());
    Result<std::vector<std::uint8_t>> bytes = file->ReadRest();
    if (!bytes) return Fail("The saved credentials cannot be read: " + bytes.error());
    // The final false turns parse exceptions off: malformed text yields a discarded value, which
    // is not an object and so fails the next test.
    nlohmann::json values = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!values.is_object()) return Fail("The saved credentials file is damaged: " + path.string());
    return values;
}

// Relies on the default permissions of WriteFileAtomically, owner read and write, which are what
// ReadFallback demands on the next read.
Status WriteFallback(const nlohmann::json& values) {
    if (!WriteFileAtomically(CredentialStorage::FallbackFile(), values.dump()))
        return Fail("The credentials could not be saved in " + CredentialStorage::FallbackFile().string());
    return {};
}

}  // namespace

std::filesystem::path CredentialStorage::FallbackFile() { return AppFolders::PersistentData() / "credentials.json"; }

// The next call that needs the verdict probes the keyring again, and logs the warning again if it
// still fails.
void CredentialStorage::Reset() { CurrentBackend() = Backend::Unknown; }

bool CredentialStorage::IsProtected() { return UseKeyring(); }

Result<std::optional<std::string>> CredentialStorage::Get(std::string_view name) {
    const std::string key(name);
    if (UseKeyring()) {
        GError* error = nullptr;
        gchar* found = secret_password_lookup_sync(&Schema(), nullptr, &error, "name", key.c_str(), nullptr);
        // A null result can mean either a failure or no such secret, so the error has to be looked
        // at before the result.
        if (error) return Fail("The keyring cannot be read: " + Consume(error));
        if (!found) return std::optional<std::string>();
        // The text is copied before libsecret's own buffer is released.
        std::optional<std::string> secret(found);
        secret_password_free(found);
        return secret;
    }
    Result<nlohmann::json> values = ReadFallback();
    if (!values) return Fail(values.error());
    auto entry = values->find(key);
    if (entry == values->end()) return std::optional<std::string>();
    if (!entry->is_string()) return Fail("The saved credentials file is damaged: " + FallbackFile().string());
    return std::optional<std::string>(entry->get<std::string>());
}

Status CredentialStorage::Set(std::string_view name, std::string_view secret) {
    const std::string key(name), value(secret);
    if (UseKeyring()) {
        GError* error = nullptr;
        const std::string label = "Quorrix " + key;
        secret_password_store_sync(&Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr,
                                   &error, "name", key.c_str(), nullptr);
        if (error) return Fail("The keyring cannot keep the secret: " + Consume(error));
        return {};
    }
    // A damaged file is replaced: what it held cannot be read anyway.
    nlohmann::json values = ReadFallback().value_or(nlohmann::json::object());
    values[key] = value;
    return WriteFallback(values);
}

Status CredentialStorage::Delete(std::string_view name) {
    const std::string key(name);
    if (UseKeyring()) {
        GError* error = nullptr;
        secret_password_clear_sync(&Schema(), nullptr, &error, "name", key.c_str(), nullptr);
        // Clearing a name that matched nothing sets no error, so only the error decides and a
        // missing secret counts as deleted.
        if (error) return Fail("The keyring cannot forget the secret: " + Consume(error));
        return {};
    }
    Result<nlohmann::json> values = ReadFallback();
    if (!values) {
        std::error_code ignored;
        std::filesystem::remove(FallbackFile(), ignored);
        return {};
    }
    // Nothing was removed, so the file is left untouched.
    if (values->erase(key) == 0) return {};
    return WriteFallback(*values);
}

}  // namespace engine

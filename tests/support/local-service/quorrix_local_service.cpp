// A local stand-in for the service: the tests' fake service on 127.0.0.1, seeded with accounts and scans
// that play the demonstration scan, with a mosquitto broker of its own for the pushes. It writes the
// settings that point the app at it and runs until it is asked to end.

#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/WholeNumber.h"
#include "motion/demo/DemoScan.h"
#include "tests/support/FakeService.h"
#include "tests/support/MessageBroker.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Printed to standard output for --help, and to standard error behind the message about an unknown
// or incomplete option.
constexpr const char* usage =
    "Usage: quorrix-local-service [options]\n"
    "  --port N             listen on port N of 127.0.0.1 (default: a free port)\n"
    "  --settings-file PATH write the app's settings there (default: a file in the service's own temporary\n"
    "                       folder, removed when the service ends)\n"
    "  --help               show this list\n"
    "Serves the service's API over HTTPS with a certificate made at start, the accounts tester\n"
    "(tester-password) and dancer (dancer-password), their scans playing the demonstration scan, and\n"
    "uploads. With mosquitto installed it starts a broker of its own and publishes the pushes of each new\n"
    "scan there: \"upload_completed\", then \"preview_is_ready\" once the scan has finished processing.\n"
    "Start the app with QUORRIX_SETTINGS_FILE set to the settings file it names. Ends on Ctrl-C.\n";

// What the command line asked for. Port 0 stands for a free port, and an unset settingsFile for
// one in the temporary folder.
struct Options {
    bool help = false;
    int port = 0;
    std::optional<fs::path> settingsFile;
};

// Gives nothing after it has printed what was wrong, so the caller only has to choose the exit
// code.
std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // False for the last argument: a trailing "--port" then matches no branch with a value and
        // is reported as incomplete.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help") {
            // Parsing goes on after --help, so a bad option behind it still fails the whole
            // command line.
            options.help = true;
        } else if (arg == "--port" && hasValue) {
            const std::optional<int> port = engine::ParseWholeNumber<int>(argv[++i]);
            // 0 is refused here although it is the default: a free port is asked for by leaving
            // the option out.
            if (!port || *port <= 0 || *port > 65535) {
                std::fprintf(stderr, "--port needs a port number from 1 to 65535\n");
                return std::nullopt;
            }
            options.port = *port;
        } else if (arg == "--settings-file" && hasValue) {
            options.settingsFile = argv[++i];
        } else {
            std::fprintf(stderr, "Unknown or incomplete option '%s'\n%s", argv[i], usage);
            return std::nullopt;
        }
    }
    return options;
}

// Reads the file's bytes as they are. A file that cannot be opened gives an empty string, not an
// error.
std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file store's key: 22 letters and digits.
std::string RandomKey() {
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string key;
    // The remainder of the division by 62 is an index from 0 to 61, so it stays inside the
    // alphabet.
    for (int i = 0; i < 22; ++i) key += kAlphabet[random() % kAlphabet.size()];
    return key;
}

// Made private before anything is in it: it holds the file store's key.
bool WritePrivately(const fs::path& path, const std::string& text) {
    std::error_code error;
    // A failure here is not checked by itself: without the folder there is no file, and setting
    // the permissions below then fails.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), error);
    // Creates the file, or empties one left from an earlier run, before its permissions are
    // narrowed.
    std::ofstream(path, std::ios::trunc).close();
    // Replaces the permissions instead of adding to them, which leaves reading and writing to the
    // owner alone.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, error);
    if (error) return false;
    std::ofstream out(path, std::ios::trunc);
    out << text;
    // Flushed before the stream is tested, so that a write that fails late, as on a full disk, is
    // reported too.
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    // The exit code is 2 for a bad command line, 1 when the start fails and 0 after --help or a
    // requested end.
    if (!options) return 2;
    if (options->help) {
        std::fputs(usage, stdout);
        return 0;
    }
    try {
        // Declared first and so destroyed last: the demonstration files and the default settings
        // file outlive the broker and the service.
        testing_support::TempFolder folder;
        std::fprintf(stderr, "Writing the demonstration scan...\n");
        const engine::Result<quorrix::DemoScanFiles> demo = quorrix::EnsureDemoScan(folder.path() / "demo");
        if (!demo) {
            std::fprintf(stderr, "The demonstration scan could not be written: %s\n", demo.error().c_str());
            return 1;
        }
        // The broker is started before the signals are held, so that it can be ended by them.
        testing_support::MessageBroker broker;
        sigset_t endSignals;
        sigemptyset(&endSignals);
        sigaddset(&endSignals, SIGINT);
        sigaddset(&endSignals, SIGTERM);
        // Threads started from here on inherit the blocked signals. A Ctrl-C during the remaining
        // setup therefore stays pending until sigwait takes it, and main returns normally with its
        // destructors run.
        pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

        testing_support::FakeService service(options->port);
        service.SetScanMedia(FileText(demo->gen3Scan), FileText(demo->video));
        const std::string fileStoreKey = RandomKey();
        service.SetFileStoreKey(fileStoreKey);
        // The port is asked of the service, because options->port may still be 0.
        const std::string address = "127.0.0.1:" + std::to_string(service.Port());
        nlohmann::json settings = {{"backend", "Production"},
                                   {"domain", address + "/"},
                                   {"ca_bundle", service.CaBundle().string()},
                                   {"filestore_host", address},
                                   {"filestore_key_production", fileStoreKey}};
        // A missing broker does not stop the start; the settings then simply have no push_broker
        // entry.
        if (broker.running()) {
            service.SetPushBroker(broker.Address(), testing_support::MessageBroker::serviceUser,
                                  broker.ServicePassword());
            settings["push_broker"] = broker.Address();
        } else {
            std::fprintf(stderr, "mosquitto could not be started: the service sends no pushes\n");
        }
        const fs::path settingsFile = options->settingsFile.value_or(folder.path() / "app-settings.json");
        // Written only now, since the settings need the service's port, its certificate file, the
        // key and the broker's address.
        if (!WritePrivately(settingsFile, settings.dump(2) + "\n")) {
            std::fprintf(stderr, "The settings file %s could not be written\n", settingsFile.c_str());
            return 1;
        }
        std::fprintf(stderr, "The local service listens on https://%s/\n", address.c_str());
        if (broker.running()) std::fprintf(stderr, "Its push broker listens on %s\n", broker.Address().c_str());
        std::fprintf(stderr, "Settings for the app: %s\n", settingsFile.c_str());
        std::fprintf(stderr, "  QUORRIX_SETTINGS_FILE=%s quorrix-app\n", settingsFile.c_str());
        int signal = 0;
        // Holds main here, with the service and the broker alive, until one of the two blocked
        // signals arrives.
        sigwait(&endSignals, &signal);
        std::fprintf(stderr, "The local service ends\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The local service could not start: %s\n", e.what());
        return 1;
    }
    return 0;
}

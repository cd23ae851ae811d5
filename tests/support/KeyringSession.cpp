/*
 * Starts a session bus and then a keyring daemon on it through shell commands, both with their
 * home in the temporary folder. The bus comes first because its printed address is handed to the
 * daemon.
 */
#include "tests/support/KeyringSession.h"

#include <csignal>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace testing_support {
namespace {

// The command's standard output; the exit status in `status`.
std::string Run(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return output;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // A wait status, which is 0 only when the shell exited normally with 0.
    status = pclose(pipe);
    return output;
}

}  // namespace

KeyringSession::KeyringSession() {
    const std::string home = "HOME='" + home_.path().string() + "' XDG_RUNTIME_DIR='" + home_.path().string() + "' ";
    int status = 0;
    std::istringstream started(Run(home + "dbus-daemon --session --fork --print-address=1 --print-pid=1", status));
    // The address and the process id are read in the order they are printed; if either is missing,
    // busPid_ goes back to -1 and the destructor signals nothing.
    if (status != 0 || !(started >> address_ >> busPid_)) {
        busPid_ = -1;
        return;
    }
    Run("printf %s keyring-test | " + home + "DBUS_SESSION_BUS_ADDRESS='" + address_ +
            "' gnome-keyring-daemon --unlock --components=secrets",
        status);
    unlocked_ = status == 0;
}

KeyringSession::~KeyringSession() {
    if (busPid_ > 0) kill(busPid_, SIGTERM);
}

}  // namespace testing_support

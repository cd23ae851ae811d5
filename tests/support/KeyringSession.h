#pragma once

#include <string>
#include <sys/types.h>

#include "tests/support/TempFolder.h"

namespace testing_support {

// A private session bus with an unlocked gnome-keyring on it, its files in a temporary home; the keyring
// daemon leaves when the bus ends with this object. No desktop session is assumed.
class KeyringSession {
public:
    KeyringSession();
    ~KeyringSession();
    KeyringSession(const KeyringSession&) = delete;
    KeyringSession& operator=(const KeyringSession&) = delete;

    bool started() const { return busPid_ > 0 && unlocked_; }
    // The value for DBUS_SESSION_BUS_ADDRESS.
    const std::string& address() const { return address_; }
    const std::filesystem::path& home() const { return home_.path(); }

private:
    TempFolder home_;
    std::string address_;
    pid_t busPid_ = -1;
    bool unlocked_ = false;
};

}  // namespace testing_support

/*
 * Holds a separate version string for each of six platforms; they are not derived from one
 * another, so a version change means editing each one.
 */
#pragma once

namespace quorrix {

// The app's version per platform.
struct Constants {
    static constexpr const char* currentAppVersion_mac = "0.0.1";
    static constexpr const char* currentAppVersion_win = "0.0.1";
    static constexpr const char* currentAppVersion_linux = "0.0.1";
    static constexpr const char* currentAppVersion_ios = "0.0.1";
    static constexpr const char* currentAppVersion_android = "0.0.1";
    static constexpr const char* currentAppVersion_web = "0.0.1";
};

}  // namespace quorrix

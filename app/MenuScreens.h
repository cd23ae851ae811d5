#pragma once

namespace quorrix {

// The app's five pages behind the bottom bar, in the order of the bar.
enum class MenuScreens { NewScan = 0, Scenes = 1, Explore = 2, Notifications = 3, MyProfile = 4 };

inline constexpr int menuScreenCount = 5;

}  // namespace quorrix

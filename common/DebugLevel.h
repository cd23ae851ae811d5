/*
 * Lists the levels a log call carries; DebugHandler writes only All.
 */
#pragma once

namespace quorrix {

enum class DebugLevel { None = 0, Editor = 1, DevelopmentBuild = 2, All = 3 };

}  // namespace quorrix

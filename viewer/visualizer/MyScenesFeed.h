#pragma once

#include <functional>

namespace quorrix {

// The user's own scans' feed as the visualizer knows it: a scan deleted here must leave that list. The
// feed lives in the app, above this module, so it is found by this face among the loaded objects.
class MyScenesFeed {
public:
    virtual ~MyScenesFeed() = default;
    virtual void ReloadScenes(bool reloadOnSuccess, std::function<void()> onSuccess) = 0;
};

}  // namespace quorrix

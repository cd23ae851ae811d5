/*
 * Caches one counter in a function-local static, filled from the preferences at first use. Both
 * public calls load before touching it; otherwise an increase would count from 0 and overwrite the
 * stored total.
 */
#include "common/StatsKeeper.h"

#include "engine/storage/Preferences.h"

namespace quorrix {
namespace {

// Renaming this key would abandon counts already stored.
constexpr const char* kKey = "statTimesBeenToVisualizer";

struct Stats {
    int timesBeenToVisualizer = 0;
    bool loaded = false;
};

Stats& State() {
    static Stats stats;
    return stats;
}

void Load() {
    Stats& s = State();
    if (s.loaded) return;
    s.timesBeenToVisualizer = engine::Preferences::GetInt(kKey, 0);
    s.loaded = true;
}

}  // namespace

int StatsKeeper::statTimesBeenToVisualizer() {
    Load();
    return State().timesBeenToVisualizer;
}

void StatsKeeper::IncreaseStatTimesBeenToVisualizer() {
    Load();
    engine::Preferences::SetInt(kKey, ++State().timesBeenToVisualizer);
}

void StatsKeeper::Unload() { State() = Stats{}; }

}  // namespace quorrix

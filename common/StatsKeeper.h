#pragma once

namespace quorrix {

// How many times the user entered the viewer, kept in the preferences as "statTimesBeenToVisualizer".
// Read from the store once, then kept in memory and written back at each increase.
class StatsKeeper {
public:
    static int statTimesBeenToVisualizer();
    static void IncreaseStatTimesBeenToVisualizer();
    // Forgets the loaded count so the next read goes to the store again (tests).
    static void Unload();
};

}  // namespace quorrix

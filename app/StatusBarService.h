#pragma once

namespace quorrix {

// The phone's status bar as the pages ask for it: shown or hidden, and a style by number. The desktop has
// no such bar, so the requests are only kept for whoever reads them.
struct StatusBarService {
    bool shown = true;
    int style = 0;

    void Show(bool visible) { shown = visible; }
    void SetStyle(int number) { style = number; }
};

}  // namespace quorrix

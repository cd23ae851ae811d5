#pragma once

#include "engine/render/Display.h"
#include "engine/render/Image.h"

namespace engine {

// Reads the screen back through two pixel buffers: one frame's copy is queued behind its drawing and
// collected a frame later, so the loop prepares the next frame instead of waiting for the rasteriser.
// Pictures come out in the order they were started. Needs the display's GL context.
class ScreenReadback {
public:
    ScreenReadback() = default;
    ScreenReadback(const ScreenReadback&) = delete;
    ScreenReadback& operator=(const ScreenReadback&) = delete;
    ~ScreenReadback();

    // Queues a copy of the screen as it is now; nothing while two are queued: collect one first.
    void Start(Display& display);
    // The oldest queued picture, rows from the bottom and alpha as drawn, into `into` (its buffer reused when
    // the size stays); false when none is queued.
    bool Collect(Image& into);

private:
    bool EnsureBuffers(int width, int height);
    bool full() const { return pending_ == 2; }
    bool empty() const { return pending_ == 0; }

    unsigned generation_ = 0;
    unsigned buffers_[2] = {};
    int width_ = 0;
    int height_ = 0;
    int next_ = 0;     // the buffer the next Start fills
    int pending_ = 0;  // queued copies, the oldest in buffer (next_ - pending_) mod 2
};

}  // namespace engine

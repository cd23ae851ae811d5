#pragma once

#include "engine/render/Display.h"
#include "engine/render/Image.h"

namespace engine {

// Reads the screen back a frame late, so the loop prepares the next frame instead of waiting for the
// rasteriser. On a display whose screens alternate, the presented frame is read straight into memory when
// collected, by then drawn; otherwise its copy is queued behind its drawing into one of two pixel buffers.
// Pictures come out in the order they were started; each is to be collected before the display draws two
// more frames. Needs the display's GL context.
class ScreenReadback {
public:
    ScreenReadback() = default;
    ScreenReadback(const ScreenReadback&) = delete;
    ScreenReadback& operator=(const ScreenReadback&) = delete;
    ~ScreenReadback();

    // Queues the last presented picture (the screen as it is now, when screens do not alternate); nothing
    // while two are queued: collect one first.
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
    // Per queued picture: the framebuffer to read when collected, or 0 when it was copied into its buffer.
    unsigned framebuffers_[2] = {};
    int width_ = 0;
    int height_ = 0;
    int next_ = 0;     // the slot the next Start fills
    int pending_ = 0;  // queued pictures, the oldest in slot (next_ - pending_) mod 2
};

}  // namespace engine

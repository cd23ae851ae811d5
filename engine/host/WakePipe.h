#pragma once

namespace engine {

// A self-pipe that wakes a thread blocked in poll() so that it can stop.
class WakePipe {
public:
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    // Readable once Wake was called.
    int fd() const { return read_; }
    void Wake();

private:
    int read_ = -1;
    int write_ = -1;
};

}  // namespace engine

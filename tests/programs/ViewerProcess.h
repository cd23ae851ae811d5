#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace program_test {

// quorrix-viewer (or another of the programs) as a child with a scripted host on its standard input and
// output; its log is read from standard error. The child runs in its own process group, with the program
// given in `wrapper` (for instance a virtual display) in front of it when there is one. `environment`
// entries ("NAME=value") take the place of the ones every child gets under the same names.
class ViewerProcess {
public:
    explicit ViewerProcess(std::vector<std::string> args, std::vector<std::string> wrapper = {},
                           std::vector<std::string> environment = {}, std::string program = Program());
    ~ViewerProcess();
    ViewerProcess(const ViewerProcess&) = delete;
    ViewerProcess& operator=(const ViewerProcess&) = delete;

    static const std::string& Program();
    // The data folder the viewer is given.
    static std::string DataDir();

    bool started() const { return pid_ > 0; }
    void Send(const std::string& message, const std::string& arg);
    void SendLine(const std::string& line);
    // Reads the log until a line holds `text`; that line is left in `matched`, the lines before it in
    // `passed`. The deadline only guards against a hang.
    bool WaitForLog(const std::string& text);
    std::string NextCallLine();
    // What the viewer has logged and nobody has read yet, without waiting: the story behind a failure.
    std::string PendingLog();
    // Asks the viewer to end and waits for the child; its exit status (-1 when it did not exit).
    int Stop();
    // The viewer's own process when the wrapper runs it as another one (the stop goes there).
    void SetViewerPid(pid_t pid) { viewerPid_ = pid; }
    pid_t viewerPid() const { return viewerPid_ > 0 ? viewerPid_ : pid_; }
    std::vector<std::string> passed;
    std::string matched;

private:
    bool ReadLine(int fd, std::vector<std::string>& lines);

    pid_t pid_ = -1;
    pid_t viewerPid_ = -1;
    bool waited_ = false;
    int input_ = -1, output_ = -1, log_ = -1;
};

}  // namespace program_test

/*
 * Sends text through a pipe into LineReader::ReadLines and compares the numbered lines it hands
 * out. The cases cover the kinds of line end, a last line without one and lines at and over the
 * length limit.
 */
#include "engine/host/LineReader.h"

#include "tests/support/EngineTest.h"

#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using testing_support::EngineTest;

class LineReaderTest : public EngineTest {
protected:
    // Everything written goes through a real pipe, from another thread, as a host would send it.
    std::vector<std::pair<long, std::string>> Read(const std::string& input) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        // Writing happens on its own thread because a pipe holds a limited amount: a long input
        // would block the writer before the reading below had begun.
        std::thread writer([&input, fd = fds[1]] {
            // write may take only part of the data, so the loop goes on from where it stopped.
            for (std::size_t at = 0; at < input.size();) {
                const ssize_t put = write(fd, input.data() + at, input.size() - at);
                if (put <= 0) break;
                at += static_cast<std::size_t>(put);
            }
            // Closing the write end is what gives the reader its end of input; without it
            // ReadLines would keep waiting.
            close(fd);
        });
        std::vector<std::pair<long, std::string>> lines;
        engine::WakePipe wake;
        const auto ending = engine::LineReader::ReadLines(
            fds[0], wake, [&](long number, std::string line) { lines.emplace_back(number, std::move(line)); });
        writer.join();
        close(fds[0]);
        EXPECT_EQ(ending, engine::LineReader::Ending::EndOfInput);
        return lines;
    }
};

TEST_F(LineReaderTest, SplitsLinesEndsAndALastLineWithoutAnEnd) {
    const auto lines = Read("first\r\n\nsecond\nlast");
    const std::vector<std::pair<long, std::string>> expected = {{1, "first"}, {2, ""}, {3, "second"}, {4, "last"}};
    EXPECT_EQ(lines, expected);
}

TEST_F(LineReaderTest, ALineOverTheLimitIsDroppedWholeAndTheNextStillArrives) {
    const std::string huge(engine::LineReader::maxLineBytes + 1, 'x');
    const auto lines = Read("before\n" + huge + "\n{\"message\":\"after\"}\n" + huge);
    const std::vector<std::pair<long, std::string>> expected = {{1, "before"}, {3, "{\"message\":\"after\"}"}};
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(Logged("Host line 2 is longer than"));
    EXPECT_TRUE(Logged("Host line 4 is longer than"));
}

TEST_F(LineReaderTest, ALineJustAtTheLimitIsKept) {
    const std::string full(engine::LineReader::maxLineBytes, 'y');
    const auto lines = Read(full + "\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second.size(), full.size());
}

}  // namespace

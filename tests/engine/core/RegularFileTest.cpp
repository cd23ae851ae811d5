/*
 * Writes files of chosen sizes into a temporary folder and reads them back through RegularFile, as
 * bytes and as text, then passes paths that lead to no regular file and expects an error that
 * names the path.
 */
#include "engine/core/RegularFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// The added i / 251 keeps the pattern from repeating every 256 bytes, so chunks swapped or read
// twice show up: byte 0 is 0, while byte 65536 is 0 + 261, cut to 5.
std::vector<std::uint8_t> Bytes(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

// Read whole, as bytes and as a string, whatever the size: empty, under one chunk, and several chunks with a rest.
TEST(RegularFileTest, AFileIsReadWholeByteForByte) {
    testing_support::TempFolder folder;
    for (std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{3 * 65536 + 17}}) {
        const std::string path = (folder.path() / ("file" + std::to_string(size))).string();
        const std::vector<std::uint8_t> written = Bytes(size);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(written.data()),
                                                    static_cast<std::streamsize>(written.size()));
        const Result<std::vector<std::uint8_t>> read = RegularFile::Read(path);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(*read, written) << size << " bytes";
        const Result<std::string> text = RegularFile::ReadString(path);
        ASSERT_TRUE(text) << text.error();
        EXPECT_EQ(*text, std::string(written.begin(), written.end())) << size << " bytes as a string";
    }
}

TEST(RegularFileTest, WhatIsNotARegularFileIsRefused) {
    testing_support::TempFolder folder;
    const std::string fifo = (folder.path() / "fifo").string();
    // Opening a fifo for reading normally blocks until a writer comes, and none does here, so a
    // plain open would hang the test instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, folder.path().string(), (folder.path() / "missing").string()}) {
        const Result<std::vector<std::uint8_t>> read = RegularFile::Read(path);
        EXPECT_FALSE(read) << path;
        EXPECT_NE(read.error().find(path), std::string::npos) << read.error();
    }
}

}  // namespace
}  // namespace engine

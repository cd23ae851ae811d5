/*
 * Checks that pictures survive being written and read again as PNG or JPEG, and that bad input or
 * a failed write gives an error and a log line instead of a picture or a leftover file. ImageFile
 * works on paths and ImageCodec on bytes in memory, so some tests damage encoded bytes and decode
 * them without touching the disk. The fixture gives each test an empty folder and removes it
 * afterwards. Lossless and lossy formats share one round-trip test, with error limits for each
 * format.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/render/ImageCodec.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Expected.h"
#include "tests/support/FifoGuard.h"

namespace {

using namespace engine;

class ImageFileTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // One folder per process: the test cases run side by side.
        folder = std::filesystem::path(QUORRIX_BINARY_DIR) / "test-output" / ("image-file-" + std::to_string(::getpid()));
        // A crashed run may have left a folder under the same process id, and the tests need to
        // start with an empty one.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        EngineTest::TearDown();
    }
    std::string PathFor(const std::string& name) const { return (folder / name).string(); }

    // Smooth gradients with a few solid blocks: the kind of picture a render writes.
    static Image Picture() {
        // The size keeps both gradients within a byte: 63 * 4 = 252 and 47 * 5 = 235. Larger
        // dimensions would wrap around and put hard edges into the smooth part.
        Image image(64, 48);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.SetPixel(x, y, {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 5), 128, 255});
        for (int y = 8; y < 24; ++y)
            for (int x = 8; x < 24; ++x) image.SetPixel(x, y, {250, 20, 20, 255});
        return image;
    }

    std::filesystem::path folder;
};

// Returns an empty vector when the file can't be opened, so the caller's at(0) throws instead of
// reading out of bounds.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Error between two pictures in steps of 0 to 255, over the colour channels.
struct Difference {
    double mean = 0;
    int worst = 0;
};

// Both pictures must have the same size, because the first one's length indexes both. Alpha, every
// fourth byte, is skipped since JPEG doesn't store it. For 64 by 48 pixels the mean is taken over
// 3072 * 3 = 9216 values.
Difference Compare(const Image& a, const Image& b) {
    Difference d;
    long total = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        if (i % 4 == 3) continue;
        int delta = std::abs(int(a.pixels[i]) - int(b.pixels[i]));
        total += delta;
        d.worst = std::max(d.worst, delta);
    }
    d.mean = double(total) / double(a.pixels.size() / 4 * 3);
    return d;
}

// A file name with the largest errors allowed for its format. The first byte tells the formats
// apart: PNG files start with 0x89 and JPEG files with 0xff.
struct RoundTrip {
    const char* name;
    double meanError;
    int worstError;
    std::uint8_t firstByte;
};

// Printed by name, so that test names are the same between listing and running.
void PrintTo(const RoundTrip& c, std::ostream* out) { *out << c.name; }

class ImageRoundTripTest : public ImageFileTest, public testing::WithParamInterface<RoundTrip> {};

TEST_P(ImageRoundTripTest, FileDecodesBackToTheSamePicture) {
    const RoundTrip& c = GetParam();
    Image original = Picture();
    std::string path = PathFor(c.name);
    ASSERT_TRUE(ImageFile::Write(path, original));
    // The extension decides the encoding.
    EXPECT_EQ(FileBytes(path).at(0), c.firstByte);
    Result<Image> decoded = ImageFile::Read(path);
    ASSERT_TRUE(decoded);
    // The sizes are asserted before Compare, which would read past the end of a smaller picture.
    ASSERT_EQ(decoded->width, original.width);
    ASSERT_EQ(decoded->height, original.height);
    Difference d = Compare(original, *decoded);
    EXPECT_LE(d.mean, c.meanError);
    EXPECT_LE(d.worst, c.worstError);
    // Writing goes through a temporary file with this suffix, which must be gone once the write
    // succeeds.
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    std::shared_ptr<Texture2D> texture = testing_support::Expected(Texture2D::Load(path));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), original.width);
    // Pixel (16, 16) is inside the solid block. The texture is compared with the decoded file and
    // not the original, so JPEG loss doesn't matter here.
    EXPECT_EQ(texture->image().GetPixel(16, 16), decoded->GetPixel(16, 16));
}

// PNG must come back exactly. JPEG may be off by 2 on average but by 40 at single pixels, as at
// the block's hard edges. The upper-case name checks that the extension's case is ignored.
INSTANTIATE_TEST_SUITE_P(Formats, ImageRoundTripTest,
                         testing::Values(RoundTrip{"frame.png", 0.0, 0, 0x89}, RoundTrip{"frame.PNG", 0.0, 0, 0x89},
                                         RoundTrip{"frame.jpg", 2.0, 40, 0xff}, RoundTrip{"frame.jpeg", 2.0, 40, 0xff}));

TEST_F(ImageFileTest, UnknownExtensionWritesNothing) {
    std::string path = PathFor("frame.bmp");
    EXPECT_FALSE(ImageFile::Write(path, Picture()));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(Logged("frame.bmp"));
}

TEST_F(ImageFileTest, UnreadableFilesGiveAnErrorNotAPicture) {
    std::string garbage = PathFor("garbage.png");
    std::ofstream(garbage) << "not an image";
    EXPECT_FALSE(ImageFile::Read(garbage));
    EXPECT_TRUE(Logged("not a PNG or JPEG"));

    // A JPEG cut short after its header.
    std::vector<std::uint8_t> jpeg = ImageCodec::EncodeJpeg(Picture());
    jpeg.resize(40);
    const Result<Image> cut = ImageCodec::Decode(jpeg);
    EXPECT_FALSE(cut);
    EXPECT_NE(cut.error().find("JPEG"), std::string::npos);
    EXPECT_FALSE(ImageFile::Read(PathFor("missing.png")));
}

TEST_F(ImageFileTest, AFifoIsRefusedInsteadOfWaitedFor) {
    const std::string fifo = PathFor("texture.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    bool refused = false;
    // Opening a FIFO for reading normally blocks until a writer appears. The helper tells whether
    // the read came back without one, and the captured flag whether it came back with an error.
    EXPECT_TRUE(testing_support::FinishesWithoutAWriter(fifo, [&] { refused = !ImageFile::Read(fifo); }));
    EXPECT_TRUE(refused);
    EXPECT_TRUE(Logged("not a regular file"));
}

TEST_F(ImageFileTest, AFullDiskFailsTheWriteAndLeavesNoFile) {
    // The temporary file lands on a device that is always full; a small picture stays in the stream's buffer
    // until the file is closed.
    std::string path = PathFor("frame.png");
    std::filesystem::create_symlink("/dev/full", path + ".part");
    EXPECT_FALSE(ImageFile::Write(path, Image(8, 8)));
    // symlink_status looks at the link itself and doesn't follow it to the device. A link renamed
    // to the final name, or left under the temporary one, is therefore noticed.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".part")));
    EXPECT_TRUE(Logged("could not be written"));
}

// Overwrites size bytes from the given position, highest byte first: 0x1234 with size 2 becomes
// 0x12, 0x34. The vector doesn't grow, so the range must already exist.
void PutBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + static_cast<std::size_t>(i)] = (value >> (8 * (size - 1 - i))) & 0xff;
}

// Claims a huge picture in a small file: the PNG's IHDR size (with its checksum), the JPEG's SOF0 size.
std::vector<std::uint8_t> ClaimingPng(std::uint32_t side) {
    std::vector<std::uint8_t> png = ImageCodec::EncodePng(Image(4, 4));
    // The 8-byte signature and the 4-byte chunk length come before the type. Width and height
    // follow at 16 and 20.
    constexpr std::size_t kIhdrType = 12;
    PutBigEndian(png, kIhdrType + 4, side, 4);
    PutBigEndian(png, kIhdrType + 8, side, 4);
    // The checksum covers the 4 type bytes and 13 data bytes and is stored right after them, at
    // 29. Left stale, it could get the file refused for corruption before its size is looked at.
    const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + kIhdrType, 4 + 13));
    PutBigEndian(png, kIhdrType + 4 + 13, crc, 4);
    return png;
}

std::vector<std::uint8_t> ClaimingJpeg(std::uint32_t side) {
    std::vector<std::uint8_t> jpeg = ImageCodec::EncodeJpeg(Image(4, 4));
    // The search starts after the two-byte start marker and stops while byte i + 8, the last one
    // written, is still inside the file. After the marker come two length bytes and one precision
    // byte, so height is at i + 5 and width at i + 7.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            PutBigEndian(jpeg, i + 5, side, 2);
            PutBigEndian(jpeg, i + 7, side, 2);
            break;
        }
    }
    return jpeg;
}

TEST_F(ImageFileTest, APictureClaimingAHugeSizeIsRefusedWithAReason) {
    // Each side fits its format's field, 32 bits for PNG and 16 bits for JPEG (at most 65535). The
    // claim itself is thus well formed and must be refused for its size.
    const struct {
        const char* format;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"PNG", ClaimingPng(1'000'000)}, {"JPEG", ClaimingJpeg(65'000)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const Result<Image> refused = ImageCodec::Decode(c.bytes);
        EXPECT_FALSE(refused);
        EXPECT_NE(refused.error().find(c.format), std::string::npos) << refused.error();
        EXPECT_NE(refused.error().find("too large"), std::string::npos) << refused.error();
    }
}

}  // namespace

/*
 * Checks the writer that turns captured screens into image files in the background. A capture
 * takes a buffer, fills it and moves it back in with a path and a format; Finish waits for the
 * queued writes and reports a failure among them. The tests read the files back to check
 * orientation, alpha and size, and follow the buffers through reuse and release.
 */
#include "renderer/ImageWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/ImageFile.h"
#include "tests/support/TempFolder.h"

namespace {

using quorrix::ImageWriteFormat;
using quorrix::ImageWriter;

// The halves differ strongly in red and blue, so a flipped picture or swapped channels cannot pass
// the comparison. Alpha is 0 so that an opaque result must come from the writer.
constexpr glm::u8vec4 kTop{20, 40, 230, 0};
constexpr glm::u8vec4 kBottom{230, 30, 20, 0};

// 8 x 8, as GL reads it back: the first stored rows are the picture's bottom half, alpha left at 0.
engine::Image BottomUpScreen() {
    engine::Image image(8, 8);
    // Row 0 is stored first and belongs to the bottom, so rows 0 to 3 get the bottom colour and
    // rows 4 to 7 the top one.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) image.SetPixel(x, y, y < 4 ? kBottom : kTop);
    return image;
}

// Takes a buffer as a capture does, fills it and hands it over.
void Queue(ImageWriter& writer, const std::filesystem::path& path, ImageWriteFormat format) {
    // Taking a buffer comes before each write, because this call is what waits when too many
    // captures are in flight.
    engine::Image screen = writer.TakeBuffer();
    screen = BottomUpScreen();
    writer.Write(path.string(), format, std::move(screen));
}

std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The first pixel of the first row of the written file, read the way its format lays out pixels.
glm::u8vec4 FirstPixel(const std::filesystem::path& path, ImageWriteFormat format) {
    if (format == ImageWriteFormat::JPG || format == ImageWriteFormat::PNG) {
        const auto image = engine::ImageFile::Read(path.string());
        // An unreadable file gives alpha 0, which the opacity check then rejects.
        return image ? image->GetPixel(0, 0) : glm::u8vec4(0);
    }
    const std::vector<std::uint8_t> bytes = Bytes(path);
    // The PPM header takes 3 + 4 + 4 = 11 bytes, and the pixels start right after it. RAW has no
    // header.
    const std::size_t start = format == ImageWriteFormat::PPM ? std::string("P6\n8 8\n255\n").size() : 0;
    if (bytes.size() < start + 4) return glm::u8vec4(0);
    // PPM stores no alpha, so 255 is filled in; its opacity check therefore holds by construction.
    return {bytes[start], bytes[start + 1], bytes[start + 2], format == ImageWriteFormat::RAW ? bytes[start + 3] : 255};
}

// Alpha is left out here and checked separately by the caller.
bool Near(glm::u8vec4 a, glm::u8vec4 b, int tolerance) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > tolerance) return false;
    return true;
}

TEST(ImageWriterTest, EachFormatIsWrittenUprightAndOpaque) {
    testing_support::TempFolder folder;
    ImageWriter writer(2, 4);
    struct Case {
        ImageWriteFormat format;
        const char* name;
        int tolerance;  // JPEG is lossy
        std::size_t size;
    };
    // A size of 0 means that the length is not checked, since it depends on the compression. For 8
    // x 8 pixels PPM needs 11 + 192 = 203 bytes and RAW 256.
    const Case cases[] = {{ImageWriteFormat::JPG, "a.jpg", 12, 0},
                          {ImageWriteFormat::PNG, "a.png", 0, 0},
                          {ImageWriteFormat::PPM, "a.ppm", 0, 11 + 8 * 8 * 3},
                          {ImageWriteFormat::RAW, "a.raw", 0, 8 * 8 * 4}};
    for (const Case& c : cases) Queue(writer, folder.path() / c.name, c.format);
    // The files may be read only after this, as the writes run in the background.
    ASSERT_TRUE(writer.Finish().ok());
    for (const Case& c : cases) {
        const glm::u8vec4 first = FirstPixel(folder.path() / c.name, c.format);
        EXPECT_TRUE(Near(first, kTop, c.tolerance)) << c.name << ": " << int(first.r) << "," << int(first.g) << ","
                                                    << int(first.b);
        EXPECT_EQ(first.a, 255) << c.name;
        if (c.size != 0) {
            EXPECT_EQ(Bytes(folder.path() / c.name).size(), c.size) << c.name;
        }
    }
}

TEST(ImageWriterTest, AFailedWriteIsReportedOnceAndTheOthersAreStillWritten) {
    testing_support::TempFolder folder;
    ImageWriter writer(1, 2);
    // The parent folder does not exist, so opening this file fails.
    const std::filesystem::path missing = folder.path() / "no-such-folder" / "a.jpg";
    Queue(writer, missing, ImageWriteFormat::JPG);
    Queue(writer, folder.path() / "b.jpg", ImageWriteFormat::JPG);
    const engine::Status finished = writer.Finish();
    ASSERT_FALSE(finished.ok());
    EXPECT_NE(finished.error().find(missing.string()), std::string::npos) << finished.error();
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "b.jpg"));
    // The first Finish handed the failure over and cleared it, so neither a second Finish nor
    // TakeFailure repeats it.
    EXPECT_TRUE(writer.Finish().ok());
    EXPECT_EQ(writer.TakeFailure(), "");
}

TEST(ImageWriterTest, BuffersComeBackForTheNextCaptures) {
    testing_support::TempFolder folder;
    ImageWriter writer(1, 1);
    engine::Image first = writer.TakeBuffer();
    EXPECT_TRUE(first.pixels.empty());
    first = BottomUpScreen();
    // The address is noted after the fill, since the buffer was empty before, and before the move,
    // which passes the storage on without copying it.
    const std::uint8_t* storage = first.pixels.data();
    writer.Write((folder.path() / "a.raw").string(), ImageWriteFormat::RAW, std::move(first));
    // With one capture allowed in flight, this waits for the first write and gets its buffer.
    const engine::Image second = writer.TakeBuffer();
    EXPECT_EQ(second.pixels.data(), storage);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "a.raw"));
}

// The video is made after the last image: its encoder gets the memory the buffers held.
TEST(ImageWriterTest, FinishingLetsTheBuffersGo) {
    testing_support::TempFolder folder;
    ImageWriter writer(1, 2);
    Queue(writer, folder.path() / "a.raw", ImageWriteFormat::RAW);
    Queue(writer, folder.path() / "b.raw", ImageWriteFormat::RAW);
    ASSERT_TRUE(writer.Finish().ok());
    // Two buffers were in use, so two are taken: an empty one each time shows that neither was
    // kept.
    EXPECT_TRUE(writer.TakeBuffer().pixels.empty());
    EXPECT_TRUE(writer.TakeBuffer().pixels.empty());
}

}  // namespace

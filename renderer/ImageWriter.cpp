/*
 * Encodes and saves pictures on worker threads, with a cap on how many are held at once. For each
 * picture the caller takes a buffer with TakeBuffer, fills it and hands it back through Write;
 * Finish then waits for all of them. inFlight_ counts from TakeBuffer to the end of the save, so a
 * buffer taken but not passed to Write would keep Finish waiting for ever.
 */
#include "renderer/ImageWriter.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "engine/render/ImageFile.h"

namespace quorrix {

namespace {

constexpr int kJpegQuality = 92;

bool WriteBytes(const std::string& path, const std::string& header, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << header;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the stream's state is read after it; a full disk
    // may show only here.
    out.close();
    return static_cast<bool>(out);
}

// JPEG has no alpha and takes its rows in any order; the other formats get an upright, opaque picture.
bool WriteImage(const std::string& path, ImageWriteFormat format, engine::Image& bottomUp) {
    if (format == ImageWriteFormat::JPG)
        return engine::ImageFile::Write(path, bottomUp, kJpegQuality, engine::RowOrder::BottomUp).ok();
    bottomUp.MakeOpaque();
    if (format == ImageWriteFormat::PNG)
        return engine::ImageFile::Write(path, bottomUp, kJpegQuality, engine::RowOrder::BottomUp).ok();
    bottomUp.FlipVertically();
    if (format == ImageWriteFormat::RAW) return WriteBytes(path, "", bottomUp.pixels);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(bottomUp.pixels.size() / 4 * 3);
    // Leaves out the fourth byte of each pixel: 8 bytes, two pixels, become 6.
    for (std::size_t i = 0; i + 3 < bottomUp.pixels.size(); i += 4)
        rgb.insert(rgb.end(), bottomUp.pixels.begin() + static_cast<std::ptrdiff_t>(i),
                   bottomUp.pixels.begin() + static_cast<std::ptrdiff_t>(i + 3));
    return WriteBytes(path, "P6\n" + std::to_string(bottomUp.width) + " " + std::to_string(bottomUp.height) + "\n255\n",
                      rgb);
}

}  // namespace

ImageWriter::ImageWriter(int workers, int maxInFlight) : maxInFlight_(std::max(1, maxInFlight)) {
    for (int i = 0; i < std::max(1, workers); ++i) workers_.emplace_back([this] { Work(); });
}

ImageWriter::~ImageWriter() {
    {
        // Set under the lock: otherwise a worker between its test and its sleep could miss the
        // notification, and join would not return.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    jobReady_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

engine::Image ImageWriter::TakeBuffer() {
    std::unique_lock lock(mutex_);
    slotFree_.wait(lock, [this] { return inFlight_ < maxInFlight_; });
    ++inFlight_;
    if (spare_.empty()) return {};
    engine::Image buffer = std::move(spare_.back());
    spare_.pop_back();
    return buffer;
}

void ImageWriter::Write(std::string path, ImageWriteFormat format, engine::Image bottomUp) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(path), format, std::move(bottomUp)});
    }
    jobReady_.notify_one();
}

engine::Status ImageWriter::Finish() {
    std::unique_lock lock(mutex_);
    slotFree_.wait(lock, [this] { return inFlight_ == 0; });
    // Nothing waits to be written: the pictures' memory goes back before the video is made.
    spare_.clear();
    spare_.shrink_to_fit();
    if (failure_.empty()) return {};
    return engine::Fail(std::exchange(failure_, {}));
}

std::string ImageWriter::TakeFailure() {
    std::lock_guard lock(mutex_);
    return std::exchange(failure_, {});
}

void ImageWriter::Work() {
    for (;;) {
        std::unique_lock lock(mutex_);
        jobReady_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // The queue is empty here only when stopping, so jobs still queued at destruction are
        // written first.
        if (queue_.empty()) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Encoding runs unlocked, so that workers can save different pictures at the same time.
        lock.unlock();
        const bool written = WriteImage(job.path, job.format, job.pixels);
        lock.lock();
        if (!written && failure_.empty()) failure_ = "cannot write the image " + job.path;
        spare_.push_back(std::move(job.pixels));
        --inFlight_;
        lock.unlock();
        // TakeBuffer and Finish wait on the same condition variable for different things; waking
        // just one could pick the waiter whose test does not hold yet.
        slotFree_.notify_all();
    }
}

}  // namespace quorrix

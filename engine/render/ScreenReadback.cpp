/*
 * Queues screen pictures in two alternating slots and hands them out oldest first. Start either
 * notes the framebuffer that holds the picture or begins a copy into the slot's pixel buffer, and
 * Collect reads from whichever was recorded. Both work on next_ and pending_, from which the
 * oldest slot follows.
 */
#include "engine/render/ScreenReadback.h"

#include <cstring>

#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"

namespace engine {

ScreenReadback::~ScreenReadback() {
    if (GlContext::IsAlive(generation_)) glDeleteBuffers(2, buffers_);
}

bool ScreenReadback::EnsureBuffers(int width, int height) {
    if (GlContext::generation() == 0) return false;
    // The old buffers went with their context, so new ones are made; the zero size forces their
    // storage to be allocated below.
    if (!GlContext::IsAlive(generation_)) {
        generation_ = GlContext::generation();
        glGenBuffers(2, buffers_);
        width_ = height_ = 0;
        pending_ = 0;
    }
    if (width == width_ && height == height_) return true;
    // A new size drops what was queued at the old one.
    width_ = width;
    height_ = height;
    // next_ can stay as it is, since the oldest slot is worked out relative to it.
    pending_ = 0;
    for (unsigned buffer : buffers_) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(width) * height * 4, nullptr, GL_STREAM_READ);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return true;
}

void ScreenReadback::Start(Display& display) {
    if (full() || !EnsureBuffers(display.width(), display.height())) return;
    // Clears what an earlier picture left in this slot; 0 sends Collect to the pixel buffer.
    framebuffers_[next_] = 0;
    if (const unsigned shown = display.shownFramebuffer(); shown != display.screenFramebuffer()) {
        // Kept apart while the next frame draws: nothing to copy now.
        framebuffers_[next_] = shown;
        next_ = 1 - next_;
        ++pending_;
        return;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, display.screenFramebuffer());
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[next_]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack buffer bound, the null pointer is an offset of 0 into it, so the copy is queued
    // without waiting for the pixels.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    next_ = 1 - next_;
    ++pending_;
}

bool ScreenReadback::Collect(Image& into) {
    if (empty() || !GlContext::IsAlive(generation_)) return false;
    // With two queued, the slot to be filled next is also the oldest; with one, it is the other
    // slot. If next_ is 1 and one is queued, the oldest is 0.
    const int oldest = pending_ == 2 ? next_ : 1 - next_;
    // Counted as taken before the read, so a picture whose mapping fails is dropped and not tried
    // again.
    --pending_;
    const std::size_t size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    into.width = width_;
    into.height = height_;
    into.pixels.resize(size);
    if (framebuffers_[oldest] != 0) {
        GLint previous = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers_[oldest]);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, into.pixels.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
        return true;
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[oldest]);
    // Mapping waits until the queued copy has finished.
    const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(size), GL_MAP_READ_BIT);
    if (mapped) std::memcpy(into.pixels.data(), mapped, size);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return mapped != nullptr;
}

}  // namespace engine

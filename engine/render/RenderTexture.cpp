/*
 * Makes the GL objects of an off-screen target on first use, and makes them again when the context
 * they came from is gone. Whatever needs a GL name goes through EnsureCreated first, which
 * compares generation_ with the living context. With multisampling there are two framebuffers:
 * drawing goes into msFramebuffer_, while sampling and reading use the single-sample colour, so
 * Resolve has to run between drawing and either of them.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"

namespace engine {
namespace {

// The caller owns the returned name; the buffer is left bound to GL_RENDERBUFFER.
GLuint MakeRenderbuffer(GLenum format, int samples, int width, int height) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 1) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }
    return buffer;
}

}  // namespace

// Sizes and sample count are raised to at least 1, so 0 x -5 becomes 1 x 1 and later code need not
// check them.
RenderTexture::RenderTexture(int width, int height, int depthBits, int antiAliasing)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      depthBits_(depthBits),
      antiAliasing_(std::max(1, antiAliasing)) {}

RenderTexture::~RenderTexture() { Release(); }

bool RenderTexture::Create() { return EnsureCreated(); }

bool RenderTexture::EnsureCreated() {
    if (GlContext::generation() == 0) return false;
    if (GlContext::IsAlive(generation_) && framebuffer_ != 0) return true;
    // Set before anything is generated, because Release deletes objects only when the generation
    // is alive, and the failure path below relies on that.
    generation_ = GlContext::generation();
    // Creation can happen on first use in the middle of other drawing, so the caller's framebuffer
    // binding is put back afterwards.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);

    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampling(colorTexture_);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    bool complete = true;
    // Depth is attached to the multisampled framebuffer alone in this case; the resolved one holds
    // just colour, which is all that Resolve copies.
    if (antiAliasing_ > 1) {
        glGenFramebuffers(1, &msFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
        msColorBuffer_ = MakeRenderbuffer(GL_RGBA8, antiAliasing_, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColorBuffer_);
        // The depth count works as a switch: 16 and 24 both give 24 bits of depth with 8 of
        // stencil, and 0 gives neither.
        if (depthBits_ > 0) {
            msDepthBuffer_ = MakeRenderbuffer(GL_DEPTH24_STENCIL8, antiAliasing_, width_, height_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepthBuffer_);
        }
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    } else if (depthBits_ > 0) {
        depthBuffer_ = MakeRenderbuffer(GL_DEPTH24_STENCIL8, 1, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // With multisampling both framebuffers have to be complete, so the earlier result is carried
    // along.
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        Log::Error("render texture " + std::to_string(width_) + "x" + std::to_string(height_) +
                   " could not be created");
        // Frees what was made so far and zeroes the names, so the next use tries again from the
        // start.
        Release();
        return false;
    }
    return true;
}

void RenderTexture::Release() {
    // Names from a lost context are only forgotten, not deleted: the same numbers may belong to
    // other objects in a newer context.
    if (framebuffer_ != 0 && GlContext::IsAlive(generation_)) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &colorTexture_);
        if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
        if (msFramebuffer_) glDeleteFramebuffers(1, &msFramebuffer_);
        if (msColorBuffer_) glDeleteRenderbuffers(1, &msColorBuffer_);
        if (msDepthBuffer_) glDeleteRenderbuffers(1, &msDepthBuffer_);
    }
    framebuffer_ = colorTexture_ = depthBuffer_ = msFramebuffer_ = msColorBuffer_ = msDepthBuffer_ = 0;
    generation_ = 0;
}

unsigned RenderTexture::framebuffer() {
    if (!EnsureCreated()) return 0;
    return antiAliasing_ > 1 ? msFramebuffer_ : framebuffer_;
}

void RenderTexture::Resolve() {
    if (antiAliasing_ <= 1 || !EnsureCreated()) return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    // Source and destination rectangles are equal because a multisample resolve cannot scale.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

unsigned RenderTexture::glTexture() {
    if (!EnsureCreated()) return 0;
    ApplySampling(colorTexture_);
    return colorTexture_;
}

Image RenderTexture::ReadPixels() {
    // Without GPU objects the caller still gets an image of the texture's size.
    if (!EnsureCreated()) return Image(width_, height_);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // This is the resolved colour: multisampled drawing done since the last Resolve is not in it.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    Image bottomUp(width_, height_);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // glReadPixels delivers the bottom row first, while the returned image starts at the top.
    bottomUp.FlipVertically();
    return bottomUp;
}

}  // namespace engine

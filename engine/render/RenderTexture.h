#pragma once

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

// An off-screen colour (RGBA8) and depth target that cameras draw into and materials can sample.
// With antiAliasing > 1 the drawing goes to a multisampled buffer, resolved after each camera.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24, int antiAliasing = 1);
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;
    ~RenderTexture() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    int depthBits() const { return depthBits_; }
    int antiAliasing() const { return antiAliasing_; }

    // Makes the GPU objects (done on first use as well); false without a GL context or when incomplete.
    bool Create();
    // Frees the GPU objects: the contents are lost; the next use makes them again.
    void Release();
    // The framebuffer to draw into; 0 without a GL context.
    unsigned framebuffer();
    // Copies the multisampled drawing into the sampled colour; nothing to do without multisampling.
    void Resolve();
    unsigned glTexture() override;
    // The colour as it is now, rows from the top.
    Image ReadPixels();

private:
    bool EnsureCreated();

    int width_;
    int height_;
    int depthBits_;
    int antiAliasing_;
    unsigned generation_ = 0;
    unsigned framebuffer_ = 0;      // resolved colour + (without multisampling) depth
    unsigned colorTexture_ = 0;
    unsigned depthBuffer_ = 0;
    unsigned msFramebuffer_ = 0;    // multisampled colour + depth
    unsigned msColorBuffer_ = 0;
    unsigned msDepthBuffer_ = 0;
};

}  // namespace engine

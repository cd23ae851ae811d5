#pragma once

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

// Anything a material can sample: an uploaded picture or a render target's colour.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The GL texture to sample, created or updated as needed; 0 without a GL context.
    virtual unsigned glTexture() = 0;

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

protected:
    void ApplySampling(unsigned texture) const;
};

}  // namespace engine

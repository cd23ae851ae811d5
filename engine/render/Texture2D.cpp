/*
 * Keeps a picture in memory and copies it to a GL texture when glTexture() is asked for one.
 * SetPixels() and Overwrite() only change the memory side and set modified_; the next glTexture()
 * call uploads and clears it. A new GL context forces a fresh texture and a full upload from the
 * kept picture.
 */
#include "engine/render/Texture2D.h"

#include <utility>

#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"
#include "engine/render/ImageFile.h"

namespace engine {

Texture2D::Texture2D(Image image) : image_(std::move(image)) {}

Texture2D::~Texture2D() { Release(); }

Result<std::shared_ptr<Texture2D>> Texture2D::Load(const std::string& path) {
    Result<Image> image = ImageFile::Read(path);
    if (!image) return Fail(image.error());
    return std::make_shared<Texture2D>(std::move(*image));
}

void Texture2D::SetPixels(Image image) {
    image_ = std::move(image);
    rows_ = RowOrder::TopDown;
    modified_ = true;
}

Image Texture2D::TopDownImage() const {
    Image copy = image_;
    if (rows_ == RowOrder::BottomUp) copy.FlipVertically();
    return copy;
}

Image& Texture2D::Overwrite(int width, int height, RowOrder rows) {
    image_.width = width;
    image_.height = height;
    // Four bytes a pixel: 3 x 2 needs 24.
    image_.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    rows_ = rows;
    modified_ = true;
    return image_;
}

unsigned Texture2D::glTexture() {
    if (GlContext::generation() == 0 || image_.empty()) return 0;
    if (!GlContext::IsAlive(generation_)) {
        generation_ = GlContext::generation();
        texture_ = 0;
        uploadedWidth_ = 0;
        uploadedHeight_ = 0;
        modified_ = true;
    }
    if (texture_ == 0) glGenTextures(1, &texture_);
    // Also binds the texture, which the upload below relies on. Running it on every call lets
    // changed filter or wrap modes take effect without new pixels.
    ApplySampling(texture_);
    if (modified_) {
        // GL's first row is the bottom one: upload bottom-up so that uv (0, 0) is the picture's lower left.
        Image flipped;
        if (rows_ == RowOrder::TopDown) {
            flipped = image_;
            flipped.FlipVertically();
        }
        const std::uint8_t* bottomUp = rows_ == RowOrder::TopDown ? flipped.pixels.data() : image_.pixels.data();
        // Rows are packed without padding. With an alignment of 8, a row 3 pixels wide (12 bytes)
        // would be read as 16.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The same size reuses the texture's storage; otherwise it is allocated anew.
        if (uploadedWidth_ == image_.width && uploadedHeight_ == image_.height) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image_.width, image_.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image_.width, image_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         bottomUp);
            uploadedWidth_ = image_.width;
            uploadedHeight_ = image_.height;
        }
        modified_ = false;
    }
    return texture_;
}

void Texture2D::Release() {
    if (texture_ != 0 && GlContext::IsAlive(generation_)) glDeleteTextures(1, &texture_);
    texture_ = 0;
}

}  // namespace engine

#pragma once

#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

// A picture in memory with a GPU copy made on the next draw after Apply().
class Texture2D : public Texture {
public:
    Texture2D() = default;
    explicit Texture2D(Image image);
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;
    ~Texture2D() override;

    // Fails (with the reason logged) when the file is not a readable PNG or JPEG.
    static Result<std::shared_ptr<Texture2D>> Load(const std::string& path);

    int width() const override { return image_.width; }
    int height() const override { return image_.height; }
    // The picture, its rows in rowOrder().
    const Image& image() const { return image_; }
    RowOrder rowOrder() const { return rows_; }
    // A copy of the picture with rows from the top, whatever order it is kept in.
    Image TopDownImage() const;
    // Replaces the picture (rows from the top); upload happens on the next draw.
    void SetPixels(Image image);
    // The picture's buffer at this size, to be written in place with rows in `rows` order; the buffer is
    // reused while the size stays, and uploaded on the next draw. Rows from the bottom go up without a copy.
    Image& Overwrite(int width, int height, RowOrder rows);
    void Apply() { modified_ = true; }
    unsigned glTexture() override;

private:
    void Release();

    Image image_;
    RowOrder rows_ = RowOrder::TopDown;
    bool modified_ = true;
    unsigned generation_ = 0;
    unsigned texture_ = 0;
    int uploadedWidth_ = 0;
    int uploadedHeight_ = 0;
};

}  // namespace engine

/*
 * Binds a texture and gives it this object's filter and wrap modes, leaving it bound for the
 * caller.
 */
#include "engine/render/Texture.h"

#include "engine/render/Gl.h"

namespace engine {

void Texture::ApplySampling(unsigned texture) const {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Neither filter reads mipmaps, so a texture with just level 0 can be sampled.
    GLint filter = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint wrap = wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace engine

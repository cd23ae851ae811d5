/*
 * Collects the quads of the visible graphics and draws them over the screen with one shader.
 * EnsureRegistered hooks Draw into the renderer's overlays; each Draw then builds a fresh list,
 * prepares the GPU objects if needed and sends the quads in batches. Building the list needs no
 * GPU objects of this renderer, so it can be used alone. The shader, buffers and white texture
 * live in one static state, while the overlay registration belongs to the runtime.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/render/Display.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTraversal.h"

#include <vector>

namespace engine {
namespace {

// Positions arrive in screen pixels and are scaled to the range -1 to 1: x = 960 on a screen 1920
// wide becomes 0. The unscaled position is passed on for the clip test.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_clip;
uniform vec4 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_clip;
out vec2 v_position;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_clip = a_clip;
    v_position = a_position;
    gl_Position = vec4(a_position / u_screen.xy * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Clipping per fragment, with the rectangle carried by the vertices, lets quads with different
// clips share a draw call. Here v_clip holds the minimum and maximum corners, not a size.
constexpr const char* kFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in vec4 v_clip;
in vec2 v_position;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() {
    if (v_position.x < v_clip.x || v_position.y < v_clip.y || v_position.x > v_clip.z || v_position.y > v_clip.w)
        discard;
    fragColor = texture(u_texture, v_uv) * v_color;
}
)";

// Position 2, uv 2, colour 4 and clip 4. The shader inputs, the sizes in PrepareBuffers and the
// order in AppendVertex must all agree with it.
constexpr int kFloatsPerVertex = 12;

struct GpuState {
    Shader shader{"ui", kVertex, kFragment};
    std::unique_ptr<Texture2D> white;
    unsigned generation = 0;
    unsigned vertexArray = 0;
    unsigned buffer = 0;
};

// Whether the running runtime draws the interface.
struct Registration {
    // Zero means that no overlay has been added yet.
    int overlay = 0;
};

GpuState& Gpu() {
    static GpuState state;
    return state;
}

void PrepareBuffers(GpuState& gpu) {
    // Object names mean nothing once their context is gone, so a new generation makes new ones.
    if (gpu.vertexArray != 0 && GlContext::IsAlive(gpu.generation)) return;
    gpu.generation = GlContext::generation();
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.buffer);
    glBindVertexArray(gpu.vertexArray);
    // The buffer must be bound before the attribute pointers are set, because each pointer records
    // the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffer);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[4] = {2, 2, 4, 4};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        // The attributes start at bytes 0, 8, 16 and 32 of a 48-byte vertex.
        offset += static_cast<std::size_t>(sizes[i]) * sizeof(float);
    }
}

// Turns the clip's origin and size into the two corners the fragment shader compares with.
void AppendVertex(std::vector<float>& out, const UiQuad& quad, int corner) {
    const auto i = static_cast<std::size_t>(corner);
    const float v[kFloatsPerVertex] = {quad.corners[i].x, quad.corners[i].y, quad.uvs[i].x, quad.uvs[i].y,
                                       quad.color.r,      quad.color.g,      quad.color.b,  quad.color.a,
                                       quad.clip.x,       quad.clip.y,       quad.clip.x + quad.clip.width,
                                       quad.clip.y + quad.clip.height};
    out.insert(out.end(), v, v + kFloatsPerVertex);
}

}  // namespace

void UiRenderer::EnsureRegistered() {
    Registration& registration = Installed<Registration>::Get("engine::UiRenderer");
    if (registration.overlay == 0)
        registration.overlay = Renderer::AddScreenOverlay([](Display& display) { Draw(display); });
}

SystemState UiRenderer::NewSystem() { return SystemState::Make<Registration>(); }

UiDrawList UiRenderer::BuildDrawList() {
    UiDrawList list;
    UiTraversal::ForEachGraphic([&list](Graphic& graphic, const Rect& clip) {
        const float alpha = CanvasGroup::EffectiveAlpha(graphic.sceneObject());
        // Fully faded elements add no quads and so cost no draw calls.
        if (alpha <= 0.0f) return;
        // Draw receives only the list and the alpha, so the clip travels in the list and has to be
        // set before each graphic.
        list.clip = clip;
        graphic.Draw(list, alpha);
    });
    return list;
}

void UiRenderer::Draw(Display& display) {
    const UiDrawList list = BuildDrawList();
    if (list.quads.empty()) return;
    GpuState& gpu = Gpu();
    if (!gpu.shader.Use()) return;
    PrepareBuffers(gpu);
    // Quads without a texture sample this white pixel, which leaves their colour unchanged and
    // spares a second shader.
    if (!gpu.white) {
        Image pixel(1, 1);
        pixel.SetPixel(0, 0, {255, 255, 255, 255});
        gpu.white = std::make_unique<Texture2D>(std::move(pixel));
    }
    // Comes after BuildDrawList because glyphs are looked up while the list is built, and before
    // the first draw that samples them.
    GlyphAtlas::Default().Sync();

    // Order alone decides what lies on top, so the depth test must not reject later quads.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha is blended with a source factor of one so that coverage adds up: 0.5 over 0.5 gives
    // 0.75, where GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gpu.shader.Set("u_screen", glm::vec4(static_cast<float>(display.width()), static_cast<float>(display.height()), 0, 0));
    gpu.shader.Set("u_texture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffer);

    std::vector<float> vertices;
    std::size_t start = 0;
    while (start < list.quads.size()) {
        Texture* texture = list.quads[start].texture;
        std::size_t end = start;
        vertices.clear();
        // Only neighbours with the same texture are joined, since gathering distant ones would
        // change what covers what: textures A, A, B, A take three draws. The first quad always
        // matches, so each round moves forward.
        for (; end < list.quads.size() && list.quads[end].texture == texture; ++end)
            for (int corner : {0, 1, 2, 0, 2, 3}) AppendVertex(vertices, list.quads[end], corner);
        const unsigned name = (texture ? texture : gpu.white.get())->glTexture();
        glBindTexture(GL_TEXTURE_2D, name);
        // Each batch replaces the buffer's whole contents, so drawing starts at vertex 0 every
        // time.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / kFloatsPerVertex));
        start = end;
    }
    // Blending goes off and the depth test back on for whatever draws next; face culling stays
    // disabled.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine

/*
 * Holds the renderer's GLSL as text and builds each program the first time it is asked for. The
 * bodies carry no version line; Source puts it in front together with the light limit and optional
 * defines, which is how one vertex body serves plain and skinned meshes. Full-viewport passes need
 * no vertex buffer: they derive a triangle from gl_VertexID, so the caller draws three vertices.
 * Their corners are (-1,-1), (3,-1) and (-1,3), and what lies outside the viewport is clipped.
 */
#include "engine/render/BuiltinShaders.h"

#include <string>

namespace engine {
namespace {

// Skinning comes before u_model, so bone matrices work in the mesh's space. The four weights must
// add up to 1, as nothing here normalises them. With u_boneOffset 20, bone 3 is read from row 23,
// its columns in texels 0 to 3. SKINNED guards the bone inputs too, so plain meshes need not
// supply them.
const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
#ifdef SKINNED
layout(location = 4) in ivec4 a_boneIndex;
layout(location = 5) in vec4 a_boneWeight;
// One bone per row, four texels per matrix column-wise; this mesh's bones start at row u_boneOffset.
uniform sampler2D u_boneMatrices;
uniform int u_boneOffset;
mat4 BoneMatrix(int bone) {
    int row = u_boneOffset + bone;
    return mat4(texelFetch(u_boneMatrices, ivec2(0, row), 0), texelFetch(u_boneMatrices, ivec2(1, row), 0),
                texelFetch(u_boneMatrices, ivec2(2, row), 0), texelFetch(u_boneMatrices, ivec2(3, row), 0));
}
#endif
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 position = vec4(a_position, 1.0);
    vec3 normal = a_normal;
#ifdef SKINNED
    mat4 skin = a_boneWeight.x * BoneMatrix(a_boneIndex.x) + a_boneWeight.y * BoneMatrix(a_boneIndex.y) +
                a_boneWeight.z * BoneMatrix(a_boneIndex.z) + a_boneWeight.w * BoneMatrix(a_boneIndex.w);
    position = skin * position;
    normal = mat3(skin) * normal;
#endif
    vec4 world = u_model * position;
    v_worldPosition = world.xyz;
    v_normal = u_normalMatrix * normal;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * world;
}
)";

// Light is summed over the ambient term and u_lightCount lights, which must not exceed MAX_LIGHTS,
// then fog is mixed in last so that it covers lit and unlit surfaces alike. A point light fades as
// 1 / (1 + 25r²) with r = distance / range: at half the range about 0.14 is left, and from r = 1
// on it is cut to 0. The shadow dims light 0 but not the ambient term. Fog keeps exp(-d²) of the
// surface's colour, so density 0.01 at distance 100 leaves about 37%. Alpha passes through both
// steps unchanged.
const char* kSurfaceFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 u_color;
uniform int u_textured;
uniform sampler2D u_mainTexture;
uniform int u_lit;
uniform vec3 u_ambient;
uniform int u_lightCount;
// xyz: direction the light travels (w = 0) or position (w = 1).
uniform vec4 u_lightPosition[MAX_LIGHTS];
// rgb: colour times intensity; a: range of a point light.
uniform vec4 u_lightColor[MAX_LIGHTS];
uniform int u_fog;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
uniform vec3 u_cameraPosition;
// The first light's shadow: 0 strength draws none.
uniform float u_shadowStrength;
uniform sampler2DShadow u_shadowMap;
uniform mat4 u_worldToShadow;
out vec4 o_color;
float Lit() {
    vec3 p = (u_worldToShadow * vec4(v_worldPosition, 1.0)).xyz;
    // A little nearer than the surface, so that it does not shadow itself.
    p.z -= 0.0015;
    return mix(1.0, texture(u_shadowMap, p), u_shadowStrength);
}
void main() {
    vec4 albedo = u_color * v_color;
    if (u_textured != 0) albedo *= texture(u_mainTexture, v_uv);
    vec3 rgb = albedo.rgb;
    if (u_lit != 0) {
        vec3 n = normalize(v_normal);
        vec3 light = u_ambient;
        for (int i = 0; i < u_lightCount; ++i) {
            vec3 toLight;
            float attenuation = 1.0;
            if (u_lightPosition[i].w == 0.0) {
                toLight = -normalize(u_lightPosition[i].xyz);
            } else {
                vec3 offset = u_lightPosition[i].xyz - v_worldPosition;
                float distance = length(offset);
                float range = max(u_lightColor[i].a, 1e-4);
                toLight = offset / max(distance, 1e-6);
                float r = distance / range;
                attenuation = r < 1.0 ? 1.0 / (1.0 + 25.0 * r * r) : 0.0;
            }
            if (i == 0 && u_shadowStrength > 0.0) attenuation *= Lit();
            light += u_lightColor[i].rgb * max(dot(n, toLight), 0.0) * attenuation;
        }
        rgb *= light;
    }
    if (u_fog != 0) {
        float d = u_fogDensity * length(v_worldPosition - u_cameraPosition);
        rgb = mix(u_fogColor, rgb, exp(-d * d));
    }
    o_color = vec4(rgb, albedo.a);
}
)";

// Empty on purpose: the depth is written without any help from the fragment shader.
const char* kDepthOnlyFragment = R"(
void main() {}
)";

// A triangle that covers the viewport.
const char* kFullscreenVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Behind everything drawn before it: the sky is shaded only where nothing covers it. The view ray is affine
// in the viewport, so it is worked out at the corners and only normalised per pixel.
const char* kSkyVertex = R"(
uniform mat4 u_inverseViewProjection;
out vec3 v_direction;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 nearPoint = u_inverseViewProjection * vec4(corner, -1.0, 1.0);
    vec4 farPoint = u_inverseViewProjection * vec4(corner, 1.0, 1.0);
    v_direction = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// After normalising, y is the sine of the angle above the horizon, so a ray 30 degrees up gets an
// even mix of horizon and zenith. Both branches give u_horizon at 0, which leaves no seam. The
// direction is normalised per pixel because interpolation does not keep its length.
const char* kSkyFragment = R"(
in vec3 v_direction;
uniform vec4 u_zenith;
uniform vec4 u_horizon;
uniform vec4 u_ground;
out vec4 o_color;
void main() {
    float up = normalize(v_direction).y;
    o_color = up >= 0.0 ? mix(u_horizon, u_zenith, up) : mix(u_horizon, u_ground, -up);
}
)";

// Averages a square of u_factor by u_factor texels for each pixel. gl_FragCoord counts from the
// window's corner, so the viewport's origin is taken off first. With factor 2, the pixel at (3, 1)
// in the viewport reads columns 6 to 7 and rows 2 to 3 and divides by 4. The source must be
// u_factor times the viewport in both directions, as texelFetch does not clamp.
const char* kDownsampleFragment = R"(
uniform sampler2D u_source;
uniform int u_factor;
uniform ivec2 u_viewportOrigin;
out vec4 o_color;
void main() {
    ivec2 origin = (ivec2(gl_FragCoord.xy) - u_viewportOrigin) * u_factor;
    vec4 sum = vec4(0.0);
    for (int y = 0; y < u_factor; ++y)
        for (int x = 0; x < u_factor; ++x) sum += texelFetch(u_source, origin + ivec2(x, y), 0);
    o_color = sum / float(u_factor * u_factor);
}
)";

// The position is brought from -1..1 to 0..1 before scale and offset are applied. A vertical scale
// of -1 with an offset of 1 turns the picture upside down: 0 becomes 1 and 1 becomes 0.
const char* kBlitFragment = R"(
in vec2 v_ndc;
uniform sampler2D u_source;
uniform vec2 u_uvScale;
uniform vec2 u_uvOffset;
out vec4 o_color;
void main() { o_color = texture(u_source, (v_ndc * 0.5 + 0.5) * u_uvScale + u_uvOffset); }
)";

// No matrix is applied, so the caller must supply finished clip-space positions.
const char* kLinesVertex = R"(
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = a_position;
}
)";

const char* kLinesFragment = R"(
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// GLSL wants #version ahead of everything but blanks and comments, and the defines must precede
// the body whose #ifdef and array sizes use them. Taking the limit from kMaxLights keeps the
// shader's arrays in step with the C++ side.
std::string Source(const char* body, const std::string& defines = "") {
    return "#version 330 core\n#define MAX_LIGHTS " + std::to_string(kMaxLights) + "\n" + defines + body;
}

}  // namespace

// Both variants are made on the first call, whichever is asked for. The references stay good until
// the process ends.
Shader& BuiltinShaders::Surface(bool skinned) {
    static Shader plain("surface", Source(kSurfaceVertex), Source(kSurfaceFragment));
    static Shader skin("skinned surface", Source(kSurfaceVertex, "#define SKINNED 1\n"), Source(kSurfaceFragment));
    return skinned ? skin : plain;
}

// Shares the surface's vertex body, so a mesh is placed and skinned by the same steps as in the
// colour pass.
Shader& BuiltinShaders::DepthOnly(bool skinned) {
    static Shader plain("depth only", Source(kSurfaceVertex), Source(kDepthOnlyFragment));
    static Shader skin("skinned depth only", Source(kSurfaceVertex, "#define SKINNED 1\n"),
                       Source(kDepthOnlyFragment));
    return skinned ? skin : plain;
}

// The triangle lies at depth 1, the far end. Where the depth was cleared to 1, it is drawn only if
// the depth test lets equal values through.
Shader& BuiltinShaders::Sky() {
    static Shader shader("sky", Source(kSkyVertex), Source(kSkyFragment));
    return shader;
}

Shader& BuiltinShaders::Blit() {
    static Shader shader("blit", Source(kFullscreenVertex), Source(kBlitFragment));
    return shader;
}

Shader& BuiltinShaders::Downsample() {
    static Shader shader("downsample", Source(kFullscreenVertex), Source(kDownsampleFragment));
    return shader;
}

Shader& BuiltinShaders::Lines() {
    static Shader shader("lines", Source(kLinesVertex), Source(kLinesFragment));
    return shader;
}

}  // namespace engine

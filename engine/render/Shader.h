#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// A GLSL 3.30 program, compiled on first use in the current context. A compile or link error is logged once
// and the program is then skipped.
class Shader {
public:
    Shader(std::string name, std::string vertexSource, std::string fragmentSource);
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    ~Shader();

    // Makes the program current; false when it cannot be built.
    bool Use();

    void Set(const char* uniform, int value);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, const glm::ivec2& value);
    void Set(const char* uniform, const glm::vec2& value);
    void Set(const char* uniform, const glm::vec3& value);
    void Set(const char* uniform, const glm::vec4& value);
    void Set(const char* uniform, const glm::mat3& value);
    void Set(const char* uniform, const glm::mat4& value);
    void Set(const char* uniform, const glm::vec4* values, int count);

private:
    bool Build();
    int Location(const char* uniform);

    std::string name_;
    std::string vertexSource_;
    std::string fragmentSource_;
    unsigned generation_ = 0;
    unsigned program_ = 0;
    bool failed_ = false;
    // Looked up by the caller's text without making a string: a few thousand lookups a frame.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> locations_;
};

}  // namespace engine

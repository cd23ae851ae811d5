/*
 * Builds a GLSL program the first time it is used in a GL context and sets its uniforms by name.
 * Use() comes first: it spots a new context, drops what belonged to the old one, and has Build()
 * compile both stages and link them. Set() then finds the uniform through Location(), which
 * remembers earlier answers. The glUniform calls write to whichever program is bound, so values
 * must be set after this shader's Use() returns true and before another shader's Use().
 */
#include "engine/render/Shader.h"

#include <utility>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"

namespace engine {
namespace {

GLuint Compile(GLenum stage, const std::string& source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra zeroed byte keeps the buffer non-empty and terminated even when the driver
        // reports a log length of 0.
        std::vector<char> text_log(static_cast<std::size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, text_log.data());
        log = text_log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)), vertexSource_(std::move(vertexSource)), fragmentSource_(std::move(fragmentSource)) {}

Shader::~Shader() {
    // A program id means something only in the context that made it; in a later context the same
    // number could name another object.
    if (program_ != 0 && GlContext::IsAlive(generation_)) glDeleteProgram(program_);
}

bool Shader::Use() {
    if (GlContext::generation() == 0) return false;
    // Ids from a lost context are forgotten, not deleted. Clearing failed_ gives a shader that
    // failed before another try in the new context.
    if (!GlContext::IsAlive(generation_)) {
        generation_ = GlContext::generation();
        program_ = 0;
        failed_ = false;
        locations_.clear();
    }
    // The failure is remembered, so a broken shader costs one build and one log entry per context,
    // not one per frame.
    if (program_ == 0 && !failed_) failed_ = !Build();
    if (failed_) return false;
    glUseProgram(program_);
    return true;
}

bool Shader::Build() {
    std::string log;
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource_, log);
    // Skipped when the vertex stage failed, so log still holds the vertex error.
    GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource_, log) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        Log::Error("shader \"" + name_ + "\" does not compile: " + log);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // While attached, the stages are only flagged for deletion; GL frees them together with the
    // program, whether linking worked or not.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[2048] = {};
        glGetProgramInfoLog(program, sizeof(text) - 1, nullptr, text);
        Log::Error("shader \"" + name_ + "\" does not link: " + text);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

int Shader::Location(const char* uniform) {
    auto found = locations_.find(std::string_view(uniform));
    if (found != locations_.end()) return found->second;
    int location = glGetUniformLocation(program_, uniform);
    // A name the program lacks gives -1, which is cached too; glUniform calls silently ignore that
    // location.
    locations_.emplace(uniform, location);
    return location;
}

void Shader::Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
void Shader::Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
void Shader::Set(const char* uniform, const glm::ivec2& value) { glUniform2i(Location(uniform), value.x, value.y); }
void Shader::Set(const char* uniform, const glm::vec2& value) { glUniform2fv(Location(uniform), 1, glm::value_ptr(value)); }
void Shader::Set(const char* uniform, const glm::vec3& value) { glUniform3fv(Location(uniform), 1, glm::value_ptr(value)); }
void Shader::Set(const char* uniform, const glm::vec4& value) { glUniform4fv(Location(uniform), 1, glm::value_ptr(value)); }
void Shader::Set(const char* uniform, const glm::mat3& value) {
    glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void Shader::Set(const char* uniform, const glm::mat4& value) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void Shader::Set(const char* uniform, const glm::vec4* values, int count) {
    glUniform4fv(Location(uniform), count, glm::value_ptr(values[0]));
}

}  // namespace engine

/*
 * Each stage is compiled from its parts, then both are linked into one program that the caller
 * owns. A step that fails deletes the GL objects made so far and returns 0, its log passed up
 * through `error`, which success leaves untouched.
 */
#include "platform/sdl/ShaderProgram.h"

#include <algorithm>
#include "platform/sdl/Gl.h"
#include <fmt/format.h>
#include <vector>

#include "platform/sdl/GlShaders.h"

namespace platform {
namespace {

// GL joins the parts in order with nothing between them; null lengths mean each must end in a zero
// byte.
GLuint CompileStage(GLenum type, std::initializer_list<const char*> parts, std::string& error) {
    std::vector<const char*> sources(parts);
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the closing zero and is 0 without a log, hence at least one byte;
    // c_str() below drops the padding.
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(shader, len, nullptr, log.data());
    error =
        fmt::format("{} shader does not compile: {}", type == GL_VERTEX_SHADER ? "vertex" : "fragment", log.c_str());
    glDeleteShader(shader);
    return 0;
}

} // namespace

// Must come first among a stage's parts, since GLSL allows only blanks and comments before
// #version.
const char* ShaderProgram::VersionLine() { return gl::IsDesktop() ? shaders::kGlslCore : shaders::kGlslEs; }

unsigned ShaderProgram::Link(const char* name, std::initializer_list<const char*> vertex,
                             std::initializer_list<const char*> fragment, std::string& error) {
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex, error);
    // Skipped after a vertex failure, so `error` keeps that stage's log.
    const GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = fmt::format("{} program: {}", name, error);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    GLint len = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetProgramInfoLog(program, len, nullptr, log.data());
    error = fmt::format("{} program does not link: {}", name, log.c_str());
    glDeleteProgram(program);
    return 0;
}

} // namespace platform

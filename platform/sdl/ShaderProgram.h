// ShaderProgram: compiles and links a GL program from source parts (a version line, shared
// functions, the body), with the driver's log in the error when it fails.
#pragma once
#include <initializer_list>
#include <string>

namespace platform {

class ShaderProgram {
public:
    /// Needs a current GL context. Returns the program, or 0 with `error` naming the program, the
    /// stage and the driver's log.
    static unsigned Link(const char* name, std::initializer_list<const char*> vertex,
                         std::initializer_list<const char*> fragment, std::string& error);
    /// The #version line for shader bodies written without one: GLSL 3.30 core on desktop GL,
    /// GLSL ES 3.00 on GL ES. Needs a current context.
    static const char* VersionLine();
};

} // namespace platform

/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting program name. Each
 * source passes through a translation step that swaps the desktop version line for an ES one when
 * the context calls for it. Build installs the new program only after linking succeeds, so a
 * failed rebuild leaves the earlier one in use.
 */
#include "engine/render/GlProgram.h"

#include "engine/render/GlHeaders.h"

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The sources are written for GLSL 330 core. An OpenGL ES 3.0 context (the
// browser's WebGL2) takes the same bodies under its own version line, with
// the precision ES asks for; GL_ES lets a source pick what ES lacks.
bool ContextIsEs() {
    // Asked once, at the first compile, and kept for the process, so a context must be current by
    // then.
    static const bool es = [] {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return version != nullptr && std::string_view(version).starts_with("OpenGL ES");
    }();
    return es;
}

std::string ForContext(const std::string& source) {
    constexpr std::string_view core = "#version 330 core\n";
    // A source that does not begin with exactly this line is passed on unchanged.
    if (!ContextIsEs() || !std::string_view(source).starts_with(core)) return source;
    // ES fragment shaders have no default precision for float or usampler2D, and the version line
    // must come first.
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp usampler2D;\n" +
           source.substr(core.size());
}

GLuint Compile(std::string_view name, GLenum stage, const std::string& original) {
    const GLuint shader = glCreateShader(stage);
    const std::string source = ForContext(original);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminator. At least one zero byte is kept so that an empty
    // log still prints as a string.
    std::vector<char> info(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, info.data());
    Log::Error("GlProgram '{0}': {1} shader does not compile: {2}", name,
               stage == GL_VERTEX_SHADER ? "vertex" : "fragment", info.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_id != 0) glDeleteProgram(_id);
}

// Leaving 0 behind keeps the moved-from object's destructor from deleting the program.
GlProgram::GlProgram(GlProgram&& other) noexcept : _id(std::exchange(other._id, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (_id != 0) glDeleteProgram(_id);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

bool GlProgram::Build(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    // The fragment stage is skipped once the vertex stage has failed, so only the first error is
    // logged.
    const GLuint fs = vs ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (vs == 0 || fs == 0) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> info(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, info.data());
        Log::Error("GlProgram '{0}': does not link: {1}", name, info.data());
        glDeleteProgram(program);
        return false;
    }
    if (_id != 0) glDeleteProgram(_id);
    _id = program;
    return true;
}

void GlProgram::Use() const { glUseProgram(_id); }

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

}  // namespace engine

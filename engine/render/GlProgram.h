#pragma once
#include <string>
#include <string_view>

namespace engine {

// A linked GLSL program. Needs a current OpenGL context for its whole life.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;

    // Compiles and links; false, with the driver's message logged, on failure.
    bool Build(std::string_view name, const std::string& vertexSource, const std::string& fragmentSource);
    void Use() const;
    // -1 when the program has no such active uniform.
    int Uniform(const char* name) const;
    unsigned int Id() const { return _id; }

private:
    unsigned int _id = 0;
};

}  // namespace engine

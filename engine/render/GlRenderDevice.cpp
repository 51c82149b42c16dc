/*
 * Draws a whole frame at its end: EndFrame has the batcher group what was submitted, then issues
 * opaque meshes and cube faces, the backdrop, transparent ones, lines, edge smoothing and finally
 * the screen quads. Each pass depends on the depth, blend and cull state set just before it, so
 * the order matters. Meshes and textures are copied to the GPU on first use, kept by id, refreshed
 * when their version changes and dropped after going undrawn for a while. Instances, lines and
 * quads are streamed anew each frame.
 */
#include "engine/render/GlRenderDevice.h"

#include "engine/render/GlHeaders.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlShaderSource.h"

namespace engine {
namespace {

// Frames a GPU copy survives without being drawn.
constexpr std::uint64_t kEvictAfterFrames = 300;

// Interleaved and without gaps, 32 bytes a vertex; MeshFor fills it and describes it to OpenGL
// through offsetof.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// With a buffer bound, OpenGL takes the pointer argument as a byte offset into it.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// The affine rows (3 x vec4) and an RGBA8 colour at the start of an instance
// record, as DrawBatcher lays them out.
void PointInstanceRowsAndColor(GLuint firstLocation, GLsizei stride, size_t base) {
    for (GLuint r = 0; r < 3; ++r) {
        glEnableVertexAttribArray(firstLocation + r);
        // With a base of 520, which is ten 52-byte mesh instances in, the rows start at 520, 536
        // and 552 and the colour at 568.
        glVertexAttribPointer(firstLocation + r, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + r * 16));
        // Divisor 1 moves to the next record once per instance instead of once per vertex.
        glVertexAttribDivisor(firstLocation + r, 1);
    }
    glEnableVertexAttribArray(firstLocation + 3);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(firstLocation + 3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(base + 48));
    glVertexAttribDivisor(firstLocation + 3, 1);
}

void SetColor3(int location, const Color& c, float scale = 1.0f) {
    glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

}  // namespace

std::unique_ptr<GlRenderDevice> GlRenderDevice::Create(int multisamples) {
#if !VC_GL_ES
    // libepoxy reports the version as ten times the major number plus the minor, so 3.3 is 33.
    if (epoxy_gl_version() < 33) {
        Log::Error("GlRenderDevice: no current OpenGL 3.3 context");
        return nullptr;
    }
#endif
    std::unique_ptr<GlRenderDevice> device(new GlRenderDevice());
    if (!device->_smoother.Initialise(multisamples)) return nullptr;
    if (!device->Initialise()) return nullptr;
    return device;
}

bool GlRenderDevice::Initialise() {
    namespace src = GlShaderSource;
    using src::Sampling;
    // Index 0 is the untextured variant and index 1 the textured one; the draw passes pick by
    // whether a batch has a texture. The chain stops at the first program that fails.
    if (!_meshPrograms[0].Build("mesh", src::MeshVertex(), src::MeshFragment(Sampling::Untextured)) ||
        !_meshPrograms[1].Build("textured mesh", src::MeshVertex(), src::MeshFragment(Sampling::Textured)) ||
        !_facePrograms[0].Build("cube face", src::CubeFaceVertex(), src::CubeFaceFragment(Sampling::Untextured)) ||
        !_facePrograms[1].Build("textured cube face", src::CubeFaceVertex(), src::CubeFaceFragment(Sampling::Textured)) ||
        !_lineProgram.Build("line", src::LineVertex(), src::LineFragment()) ||
        !_quadProgram.Build("screen quad", src::QuadVertex(), src::QuadFragment()) ||
        !_backdropProgram.Build("backdrop", src::BackdropVertex(), src::BackdropFragment()))
        return false;

    // A sampler uniform stays with its program, so the unit is set once here. Unit 0 is where
    // BindTexture puts the colour texture.
    for (const GlProgram* p : {&_meshPrograms[1], &_facePrograms[1], &_lineProgram, &_quadProgram}) {
        p->Use();
        glUniform1i(p->Uniform("uTexture"), 0);
    }
    // The face records live on unit 1, so binding a batch's texture on unit 0 does not displace
    // them.
    for (const GlProgram& p : _facePrograms) {
        p.Use();
        glUniform1i(p.Uniform("uFaces"), 1);
    }

    glGenVertexArrays(1, &_emptyVao);
    glGenBuffers(1, &_meshInstanceBuffer);

    // This vertex array carries only an index buffer and no attributes; the shader gets the face
    // records through uFaces.
    glGenVertexArrays(1, &_faceVao);
    glGenBuffers(1, &_faceInstanceBuffer);
    glGenBuffers(1, &_faceIndexBuffer);
    glGenTextures(1, &_faceBufferTexture);
#if VC_GL_ES
    // No buffer textures: the records go into rows of a 2D integer texture,
    // sized at the first draw.
    glBindTexture(GL_TEXTURE_2D, _faceBufferTexture);
    // An integer texture cannot be filtered linearly and would count as incomplete without these
    // settings.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
#else
    glBindBuffer(GL_TEXTURE_BUFFER, _faceInstanceBuffer);
    glBufferData(GL_TEXTURE_BUFFER, sizeof(DrawBatcher::FaceInstance), nullptr, GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_BUFFER, _faceBufferTexture);
    // One RGBA32UI texel is 16 bytes, so a 64-byte face record takes four. The integer format
    // carries the bits of the float rows unchanged. The texture stays tied to the buffer when
    // DrawFaceBatches gives it new storage.
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32UI, _faceInstanceBuffer);
#endif
    glGenVertexArrays(1, &_lineVao);
    glGenBuffers(1, &_lineBuffer);
    // The vertex array remembers the buffer each pointer was set with, so DrawLines only has to
    // refill that buffer.
    glBindVertexArray(_lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, _lineBuffer);
    using Line = DrawBatcher::LineVertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Line), Offset(offsetof(Line, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Line), Offset(offsetof(Line, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Line), Offset(offsetof(Line, color)));

    glGenVertexArrays(1, &_quadVao);
    glGenBuffers(1, &_quadBuffer);
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadBuffer);
    using Quad = DrawBatcher::QuadInstance;
    const size_t quadFields[] = {offsetof(Quad, rect),         offsetof(Quad, fill),
                                 offsetof(Quad, uv),           offsetof(Quad, color),
                                 offsetof(Quad, outlineColor), offsetof(Quad, shadowColor),
                                 offsetof(Quad, params),       offsetof(Quad, shadowOffsetClip),
                                 offsetof(Quad, clip),         offsetof(Quad, turn)};
    // The position in quadFields is the attribute location. Location 7, the clip shadow offset,
    // has two floats; the others have four.
    for (GLuint i = 0; i < 10; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, i == 7 ? 2 : 4, GL_FLOAT, GL_FALSE, sizeof(Quad), Offset(quadFields[i]));
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    // Stands in for a missing texture, so lines and quads need no untextured program: every sample
    // reads 1 in all channels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and with a single level the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // A sprite stretched over a quad, repeated, would bleed its far edge into
    // the near one under linear filtering (a sky's ground colour along its top).
    glGenSamplers(2, _quadSamplers);
    // Index 0 filters linearly, index 1 takes the nearest texel; DrawQuads chooses between them by
    // the texture's own filter.
    for (int i = 0; i < 2; ++i) {
        const GLint filter = i == 0 ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(_quadSamplers[i], GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(_quadSamplers[i], GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(_quadSamplers[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(_quadSamplers[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        Log::Error("GlRenderDevice: OpenGL error 0x{0:x} while setting up", error);
        return false;
    }
    return true;
}

// The context must still be current here, and also for the programs and the smoother, whose
// destructors run after this body.
GlRenderDevice::~GlRenderDevice() {
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
    for (auto& [id, t] : _textures) glDeleteTextures(1, &t.id);
    const GLuint vaos[] = {_emptyVao, _faceVao, _lineVao, _quadVao};
    glDeleteVertexArrays(4, vaos);
    const GLuint buffers[] = {_meshInstanceBuffer, _faceInstanceBuffer, _faceIndexBuffer, _lineBuffer, _quadBuffer};
    glDeleteBuffers(5, buffers);
    if (_faceBufferTexture) glDeleteTextures(1, &_faceBufferTexture);
    if (_whiteTexture) glDeleteTextures(1, &_whiteTexture);
    if (_quadSamplers[0]) glDeleteSamplers(2, _quadSamplers);
}

// Returns the GPU copy of a mesh, uploading it when it is new or its version has moved on. An
// upload changes the array buffer and vertex array bindings, so callers bind theirs again
// afterwards.
const GlRenderDevice::GpuMesh& GlRenderDevice::MeshFor(const Mesh& mesh) {
    GpuMesh& gpu = _meshes[mesh.Id()];
    // Stamped before the early return, since otherwise a mesh drawn every frame from its existing
    // copy would look unused to EvictUnused.
    gpu.lastUsedFrame = _frame;
    if (gpu.vao != 0 && gpu.version == mesh.Version()) return gpu;
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    const auto& positions = mesh.Positions();
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.Uvs();
    std::vector<GpuVertex> vertices(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        // Normals and texture coordinates may be shorter than the positions. The missing ones
        // become straight up and a default Vec2, so every vertex is complete.
        const Vec3 n = i < normals.size() ? normals[i] : Vec3::Up();
        const Vec2 uv = i < uvs.size() ? uvs[i] : Vec2{};
        vertices[i] = {{positions[i].x, positions[i].y, positions[i].z}, {n.x, n.y, n.z}, {uv.x, uv.y}};
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // Locations 0 to 2 belong to the mesh and advance per vertex; DrawMeshBatches adds 3 to 6 per
    // instance to the same vertex array.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), Offset(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), Offset(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), Offset(offsetof(GpuVertex, uv)));
    // The index buffer binding is stored in the vertex array, so it has to happen while the mesh's
    // own is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding cannot end up in this mesh's vertex array.
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.Indices().size());
    gpu.version = mesh.Version();
    return gpu;
}

void GlRenderDevice::BindTexture(const Texture* texture) {
    glActiveTexture(GL_TEXTURE0);
    if (texture == nullptr) {
        glBindTexture(GL_TEXTURE_2D, _whiteTexture);
        return;
    }
    // The first lookup creates the entry, and the texture name is generated when its id is still
    // 0.
    GpuTexture& gpu = _textures[texture->Id()];
    gpu.lastUsedFrame = _frame;
    if (gpu.id == 0) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // Filter and wrap are sent only along with the pixels, so they too take effect when the
    // version differs.
    if (gpu.version == texture->Version()) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->Pixels().data());
    const GLint filter = texture->Filter() == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture->Wrap() == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.version = texture->Version();
}

// Uniforms belong to a program, so the callers run this whenever they switch between the
// untextured and textured variant. It also makes the program current, which the glUniform calls
// after it rely on.
void GlRenderDevice::SetShadingUniforms(const GlProgram& program) {
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, &_batcher.ViewProjection().m[0][0]);
    // The light's direction points the way the light travels; the shader receives the opposite, at
    // unit length.
    const Vec3 toLight = (-_light.direction).Normalized();
    glUniform3f(program.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
    SetColor3(program.Uniform("uLightColor"), _light.color, _light.intensity);
    SetColor3(program.Uniform("uAmbientSky"), _light.ambientSky);
    SetColor3(program.Uniform("uAmbientGround"), _light.ambientGround);
    glUniform1f(program.Uniform("uTime"), static_cast<float>(_batcher.Setup().timeSeconds));
    const Vec3& eye = _batcher.Camera().position;
    glUniform3f(program.Uniform("uCameraPosition"), eye.x, eye.y, eye.z);
}

void GlRenderDevice::ClearTargets() {
    const Color& c = _batcher.Setup().backdrop.bottom;
    glClearColor(c.r, c.g, c.b, 1.0f);
#if VC_GL_ES
    glClearDepthf(1.0f);
#else
    glClearDepth(1.0);
#endif
    // glClear obeys the depth mask, so with writing off the old depths would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderDevice::DrawBackdrop() {
    const Backdrop& b = _batcher.Setup().backdrop;
    // The other kinds are finished already, because ClearTargets filled the picture with the
    // bottom colour.
    if (b.kind != BackdropKind::Gradient) return;
    // After the opaque pass, on the far plane: covered pixels fail the depth test.
    glEnable(GL_DEPTH_TEST);
    // The cleared depth is 1.0, the same as the far plane, so with GL_LESS the backdrop would fail
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    _backdropProgram.Use();
    glUniform4f(_backdropProgram.Uniform("uBottom"), b.bottom.r, b.bottom.g, b.bottom.b, 1.0f);
    glUniform4f(_backdropProgram.Uniform("uTop"), b.top.r, b.top.g, b.top.b, 1.0f);
    glBindVertexArray(_emptyVao);
    // No attributes are bound, so the vertex shader has only the vertex index to place the three
    // corners with.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Back to the comparison EndFrame set, which the transparent passes and lines go on using.
    glDepthFunc(GL_LESS);
}

// Draws the mesh batches of one blend mode with one instanced call each. All their instances share
// a buffer, with offset marking where each batch starts.
void GlRenderDevice::DrawMeshBatches(BlendMode pass) {
    const auto batches = _batcher.MeshBatches();
    using Instance = DrawBatcher::MeshInstance;
    // The sum comes first because the buffer is sized once and then filled piece by piece.
    size_t total = 0;
    for (const auto& b : batches)
        if (b.blend == pass) total += b.instances.size();
    if (total == 0) return;

    glBindBuffer(GL_ARRAY_BUFFER, _meshInstanceBuffer);
    // Passing null asks for fresh storage, so the driver need not wait for draws that still read
    // the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    const GlProgram* current = nullptr;
    size_t offset = 0;
    for (const auto& b : batches) {
        if (b.blend != pass) continue;
        const size_t bytes = b.instances.size() * sizeof(Instance);
        const GpuMesh& gpu = MeshFor(*b.mesh);
        // MeshFor may have left a mesh's vertex buffer bound, and the instances would then
        // overwrite its vertices.
        glBindBuffer(GL_ARRAY_BUFFER, _meshInstanceBuffer);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                        b.instances.data());
        glBindVertexArray(gpu.vao);
        // OpenGL 3.3 has no base instance, so the pointers are moved instead. After a batch of 10
        // instances the next one starts at byte 520. They are set again for each draw because they
        // are stored in the mesh's vertex array.
        PointInstanceRowsAndColor(3, sizeof(Instance), offset);
        const GlProgram& program = _meshPrograms[b.texture != nullptr ? 1 : 0];
        if (current != &program) {
            SetShadingUniforms(program);
            current = &program;
        }
        BindTexture(b.texture);
        glUniform1i(program.Uniform("uShading"), static_cast<int>(b.shading));
        // Culling and the shader are told together: a two-sided mesh shows its back faces, and
        // uTwoSided lets the shader know of it.
        const bool twoSided = b.mesh->Sides() == MeshSides::TwoSided;
        glUniform1i(program.Uniform("uTwoSided"), twoSided ? 1 : 0);
        glUniform1i(program.Uniform("uCubeRim"), b.mesh->Shape() == MeshShape::UnitCube ? 1 : 0);
        if (twoSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instances.size()));
        // Advances only for batches of this pass, in step with the sum that sized the buffer.
        offset += bytes;
    }
    glEnable(GL_CULL_FACE);
}

// Grows the shared index buffer to cover at least the given number of faces; it does not shrink.
// Capacity doubles from 4096, so a request for 10000 faces makes room for 16384 and later growth
// is rare.
void GlRenderDevice::EnsureFaceIndices(size_t faces) {
    if (faces <= _faceIndexCapacity) return;
    size_t capacity = _faceIndexCapacity > 0 ? _faceIndexCapacity : 4096;
    while (capacity < faces) capacity *= 2;
    // Two front-facing triangles per face over its corners (-u-v, +u-v, -u+v, +u+v).
    std::vector<std::uint32_t> indices(capacity * 6);
    for (std::uint32_t f = 0; f < capacity; ++f) {
        const std::uint32_t b = f * 4;
        // Each face owns four consecutive vertex numbers: face 2 starts at 8 and gives 8, 9, 10
        // and 10, 9, 11.
        const std::uint32_t quad[6] = {b, b + 1, b + 2, b + 2, b + 1, b + 3};
        std::copy_n(quad, 6, &indices[static_cast<size_t>(f) * 6]);
    }
    // The index buffer attaches to whichever vertex array is bound, and DrawFaceBatches draws with
    // this one.
    glBindVertexArray(_faceVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _faceIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    _faceIndexCapacity = capacity;
}

// Draws the cube faces of one blend mode. The records of all its batches are uploaded in one go,
// then each batch is drawn as plain indexed triangles that look up their records by position.
void GlRenderDevice::DrawFaceBatches(BlendMode pass) {
    const auto batches = _batcher.FaceBatches();
    using Instance = DrawBatcher::FaceInstance;
    size_t total = 0, largest = 0;
    for (const auto& b : batches)
        if (b.blend == pass) {
            total += b.instances.size();
            largest = std::max(largest, b.instances.size());
        }
    if (total == 0) return;

    // The largest batch is enough because every draw starts at index 0: batches of 300 and 5000
    // faces need room for 5000, which makes 8192.
    EnsureFaceIndices(largest);
    glBindVertexArray(_faceVao);
    size_t first = 0;
#if VC_GL_ES
    constexpr size_t kRow = GlShaderSource::kFaceRecordRowTexels;
    constexpr size_t kTexelsPerFace = sizeof(Instance) / 16;
    // Rounded up to whole rows, since the upload below is a full rectangle. Were a row 1024 texels
    // wide, 300 faces of four texels would need 1200 texels and so two rows.
    const size_t rows = (total * kTexelsPerFace + kRow - 1) / kRow;
    // Four 32-bit values per texel, padded to the end of the last row so that the upload does not
    // read past the vector.
    _faceStaging.resize(rows * kRow * 4);
    for (const auto& b : batches) {
        if (b.blend != pass) continue;
        std::memcpy(&_faceStaging[first * kTexelsPerFace * 4], b.instances.data(), b.instances.size() * sizeof(Instance));
        first += b.instances.size();
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _faceBufferTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The texture is reallocated only to gain rows; a smaller frame overwrites the first rows and
    // leaves the rest untouched.
    if (rows > _faceTextureRows) {
        _faceTextureRows = rows;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32UI, static_cast<GLsizei>(kRow), static_cast<GLsizei>(rows), 0,
                     GL_RGBA_INTEGER, GL_UNSIGNED_INT, _faceStaging.data());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(kRow), static_cast<GLsizei>(rows),
                        GL_RGBA_INTEGER, GL_UNSIGNED_INT, _faceStaging.data());
    }
#else
    glBindBuffer(GL_TEXTURE_BUFFER, _faceInstanceBuffer);
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(total * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    for (const auto& b : batches) {
        if (b.blend != pass) continue;
        glBufferSubData(GL_TEXTURE_BUFFER, static_cast<GLintptr>(first * sizeof(Instance)),
                        static_cast<GLsizeiptr>(b.instances.size() * sizeof(Instance)), b.instances.data());
        first += b.instances.size();
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_BUFFER, _faceBufferTexture);
#endif
    const GlProgram* current = nullptr;
    // The second walk skips the same batches in the same order as the upload, which is what makes
    // first match the stored positions.
    first = 0;
    for (const auto& b : batches) {
        if (b.blend != pass) continue;
        const GlProgram& program = _facePrograms[b.texture != nullptr ? 1 : 0];
        if (current != &program) {
            SetShadingUniforms(program);
            current = &program;
        }
        BindTexture(b.texture);
        glUniform1i(program.Uniform("uShading"), static_cast<int>(b.shading));
        // Indices begin at 0 for each batch, so the shader needs this to find its records. With
        // batches of 300 and 5000 faces the second gets 300.
        glUniform1i(program.Uniform("uFirstFace"), static_cast<int>(first));
        // Six indices per face, two triangles.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.instances.size() * 6), GL_UNSIGNED_INT, nullptr);
        first += b.instances.size();
    }
}

// Uploads the ribbons of all lines together and draws them batch by batch. EndFrame leaves depth
// testing on and depth writing off here, so solid things hide lines but lines do not hide each
// other.
void GlRenderDevice::DrawLines() {
    const auto vertices = _batcher.LineVertices();
    if (vertices.empty()) return;
    glBindVertexArray(_lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, _lineBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
    _lineProgram.Use();
    glUniformMatrix4fv(_lineProgram.Uniform("uViewProjection"), 1, GL_FALSE, &_batcher.ViewProjection().m[0][0]);
    for (const auto& b : _batcher.LineBatches()) {
        if (b.vertexCount == 0) continue;
        BindTexture(b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.firstVertex), static_cast<GLsizei>(b.vertexCount));
    }
}

// Draws the screen quads in batch order, later ones over earlier ones, as four-corner strips with
// one instance per quad.
void GlRenderDevice::DrawQuads() {
    const auto quads = _batcher.QuadInstances();
    if (quads.empty()) return;
    glBindVertexArray(_quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, _quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size_bytes()), quads.data(), GL_STREAM_DRAW);
    _quadProgram.Use();
    glUniform2f(_quadProgram.Uniform("uViewport"), static_cast<float>(_viewportWidth),
                static_cast<float>(_viewportHeight));
    using Quad = DrawBatcher::QuadInstance;
    const size_t fields[] = {offsetof(Quad, rect),   offsetof(Quad, fill),         offsetof(Quad, uv),
                             offsetof(Quad, color),  offsetof(Quad, outlineColor), offsetof(Quad, shadowColor),
                             offsetof(Quad, params), offsetof(Quad, shadowOffsetClip), offsetof(Quad, clip),
                             offsetof(Quad, turn)};
    for (const auto& b : _batcher.QuadBatches()) {
        // The start of a batch is again reached by moving the pointers: a quad record is 152
        // bytes, so a batch whose first quad is number 3 begins at byte 456.
        const size_t base = static_cast<size_t>(b.first) * sizeof(Quad);
        for (GLuint i = 0; i < 10; ++i)
            glVertexAttribPointer(i, i == 7 ? 2 : 4, GL_FLOAT, GL_FALSE, sizeof(Quad), Offset(base + fields[i]));
        BindTexture(b.texture);
        // Without a texture the single white texel is sampled, where nearest is enough.
        const bool nearest = !b.texture || b.texture->Filter() == TextureFilter::Nearest;
        // A bound sampler overrides the texture's own filter and wrap, so the same texture can
        // still repeat on a mesh.
        glBindSampler(0, _quadSamplers[nearest ? 1 : 0]);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(b.count));
    }
    // Left bound, the sampler would also override the textures of the next frame's meshes, faces
    // and lines.
    glBindSampler(0, 0);
}

void GlRenderDevice::EvictUnused() {
    // The maps are swept only every 60th frame, so a copy goes between 301 and 360 frames after
    // its last use. One last drawn in frame 10 survives the sweep at 300 and is deleted at 360.
    if (_frame % 60 != 0) return;
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (_frame - it->second.lastUsedFrame > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            // Erasing hands back the next entry, so the loop advances by itself only when it keeps
            // one. If the mesh is drawn again later, MeshFor uploads it anew.
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (_frame - it->second.lastUsedFrame > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderDevice::EndFrame() {
    // Counted up before any drawing, so that what this frame draws carries the same number
    // EvictUnused compares with.
    ++_frame;
    // Groups the submissions; the statistics, view matrix and batches read below are its results.
    _batcher.Build();
    _stats = _batcher.Stats();
    _viewportWidth = _batcher.Setup().width;
    _viewportHeight = _batcher.Setup().height;
    // Comes before the clear, since clearing and drawing go to whatever framebuffer is bound. When
    // it returns false the scene is drawn directly into the window.
    const bool offscreen = _smoother.BindSceneTarget(_viewportWidth, _viewportHeight);
    glViewport(0, 0, _viewportWidth, _viewportHeight);
    // A scissor left on would confine the clear to its rectangle.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    ClearTargets();

    // The view matrix mirrors the left-handed world, so front faces, wound
    // clockwise in the world, reach the screen counter-clockwise.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    DrawMeshBatches(BlendMode::Opaque);
    DrawFaceBatches(BlendMode::Opaque);
    DrawBackdrop();

    // Straight alpha for colour; destination alpha stays opaque for screenshots.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // DrawBackdrop turns depth writing off only when it draws a gradient, so it is done here for
    // the other kinds too. Transparent surfaces are tested against solid ones without hiding what
    // is drawn after them.
    glDepthMask(GL_FALSE);
    DrawMeshBatches(BlendMode::Transparent);
    DrawFaceBatches(BlendMode::Transparent);
    glDisable(GL_CULL_FACE);
    DrawLines();
    // The UI is drawn after, at full sharpness: its shapes smooth their own edges.
    // The filter works only where 3D items were drawn: the sky alone has no
    // edges, and on a software rasteriser every filtered pixel costs.
    DrawBatcher::PixelRect sceneRect;
    // Resolving also binds the window again, so the quads land there and not in the multisampled
    // target.
    if (offscreen) _smoother.ResolveSceneTarget();
    else if (_smoother.GetMode() == EdgeSmoothing::ImageFilter && _batcher.SceneRect(sceneRect))
        _smoother.FilterEdges(sceneRect, _viewportWidth, _viewportHeight);
    // FilterEdges switches blending off, and the quads need it.
    glEnable(GL_BLEND);

    // The quads cover the scene whatever its depth.
    glDisable(GL_DEPTH_TEST);
    // The source factor of one expects quad colours already multiplied by their alpha, unlike the
    // straight alpha of the 3D passes.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawQuads();

    // Returned to the state outside the transparent part, with depth writing on and blending off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    EvictUnused();

    // Checked once for the whole frame: an error is logged and the frame stands as drawn.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) Log::Warning("GlRenderDevice: OpenGL error 0x{0:x} during the frame", error);
}

// Copies the window's back buffer into a texture. It has to run after EndFrame and before the
// buffers are swapped, because a swap leaves the back buffer undefined. Rows stay in the order
// glReadPixels delivers them, bottom first.
std::optional<Texture> GlRenderDevice::ReadPixels() {
    // Before the first frame the size may still be zero; one pixel keeps the buffer from being
    // empty.
    const int w = _viewportWidth > 0 ? _viewportWidth : 1;
    const int h = _viewportHeight > 0 ? _viewportHeight : 1;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The alpha left by blending has no meaning in a picture of the window, so every fourth byte,
    // starting at index 3, is made opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    auto texture = Texture::FromPixels(w, h, std::move(rgba));
    if (!texture) return std::nullopt;
    return std::move(*texture);
}

// Blocks until the GPU has carried out everything issued so far.
void GlRenderDevice::Finish() { glFinish(); }

}  // namespace engine

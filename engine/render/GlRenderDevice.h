#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawBatcher.h"
#include "engine/render/GlEdgeSmoother.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderDevice.h"

namespace engine {

// The OpenGL 3.3 core device. Needs the context current on the calling
// thread from Create until destruction, so destroy it before the platform
// that owns the context. GPU copies of meshes and textures are made on first
// use, refreshed when their Version changes, and dropped a few seconds after
// their last use.
class GlRenderDevice final : public RenderDevice {
public:
    // Returns nullptr, logged, when there is no usable context or a shader fails.
    // The 3D scene is drawn with smooth edges: `multisamples` samples a pixel
    // on a GPU (fewer where it offers fewer); on a software rasteriser, where
    // samples cost the frame, an edge-smoothing pass over the image instead.
    // 0 draws hard edges.
    static std::unique_ptr<GlRenderDevice> Create(int multisamples = 4);

    using EdgeSmoothing = GlEdgeSmoother::Mode;
    EdgeSmoothing Smoothing() const { return _smoother.GetMode(); }
    ~GlRenderDevice() override;
    GlRenderDevice(const GlRenderDevice&) = delete;
    GlRenderDevice& operator=(const GlRenderDevice&) = delete;

    void BeginFrame(const FrameSetup& setup) override { _batcher.Begin(setup); }
    void SetCamera(const RenderCamera& camera) override { _batcher.SetCamera(camera); }
    void SetLight(const RenderLight& light) override { _light = light; }
    void Submit(const DrawItem& item) override { _batcher.Add(item); }
    void DrawPolyline(const Polyline& line) override { _batcher.AddPolyline(line); }
    void DrawScreenQuad(const ScreenQuad& quad) override { _batcher.AddQuad(quad); }
    void EndFrame() override;

    FrameStats LastFrameStats() const override { return _stats; }
    void SetCubeDrawMode(CubeDrawMode mode) override { _batcher.SetCubeDrawMode(mode); }
    std::optional<Texture> ReadPixels() override;
    void Finish() override;

private:
    struct GpuMesh {
        unsigned int vao = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsedFrame = 0;
    };
    struct GpuTexture {
        unsigned int id = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsedFrame = 0;
    };

    GlRenderDevice() = default;
    bool Initialise();
    const GpuMesh& MeshFor(const Mesh& mesh);
    void BindTexture(const Texture* texture);
    void SetShadingUniforms(const GlProgram& program);
    void ClearTargets();
    void DrawBackdrop();
    void DrawMeshBatches(BlendMode pass);
    void DrawFaceBatches(BlendMode pass);
    void EnsureFaceIndices(size_t faces);
    void DrawLines();
    void DrawQuads();
    void EvictUnused();

    DrawBatcher _batcher;
    RenderLight _light;
    FrameStats _stats;
    std::uint64_t _frame = 0;
    int _viewportWidth = 0, _viewportHeight = 0;

    // [0] untextured, [1] textured.
    GlProgram _meshPrograms[2], _facePrograms[2];
    GlProgram _lineProgram, _quadProgram, _backdropProgram;
    unsigned int _emptyVao = 0;
    unsigned int _meshInstanceBuffer = 0;
    unsigned int _faceVao = 0, _faceInstanceBuffer = 0, _faceBufferTexture = 0, _faceIndexBuffer = 0;
    size_t _faceIndexCapacity = 0;  // faces the index pattern covers
    // OpenGL ES: the face records' 2D texture (rows allocated) and its upload.
    [[maybe_unused]] size_t _faceTextureRows = 0;  // read only by the ES path
    std::vector<std::uint32_t> _faceStaging;
    unsigned int _lineVao = 0, _lineBuffer = 0;
    unsigned int _quadVao = 0, _quadBuffer = 0;
    unsigned int _whiteTexture = 0;
    // Screen quads sample their texture once across them, never repeated:
    // [0] linear, [1] nearest, as the texture asks.
    unsigned int _quadSamplers[2] = {0, 0};
    GlEdgeSmoother _smoother;
    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
    std::unordered_map<std::uint64_t, GpuTexture> _textures;
};

}  // namespace engine

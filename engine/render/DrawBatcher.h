#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/CubeDrawMode.h"
#include "engine/render/DrawItem.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Polyline.h"
#include "engine/render/RenderCamera.h"
#include "engine/render/ScreenQuad.h"

namespace engine {

// Turns a frame's submissions into the few instanced draws a device makes:
// mesh instances grouped by (mesh, texture, shading, blend), unit-cube faces
// grouped by (texture, shading, blend), polylines as ribbons, and screen
// quads in submission order. Pure CPU work, shared by every device so that
// the null device reports the same statistics as the GL one.
class DrawBatcher {
public:
    // Affine model matrix as three rows (x, y, z) plus a colour in RGBA8.
    struct MeshInstance {
        float rows[12];
        std::uint8_t color[4];
    };
    // 64 bytes: four RGBA32 texels of the device's face buffer.
    struct FaceInstance {
        float rows[12];
        std::uint8_t color[4];
        std::uint32_t face;  // CubeFace
        std::uint32_t mark;  // CubeMark
        std::uint32_t unused;
    };
    struct MeshBatch {
        const Mesh* mesh;
        const Texture* texture;
        ShadingKind shading;
        BlendMode blend;
        std::vector<MeshInstance> instances;
    };
    struct FaceBatch {
        const Texture* texture;
        ShadingKind shading;
        BlendMode blend;
        std::vector<FaceInstance> instances;
    };
    struct LineVertex {
        float position[3];
        float uv[2];
        std::uint8_t color[4];
    };
    struct LineBatch {
        const Texture* texture;
        std::uint32_t firstVertex;
        std::uint32_t vertexCount;
    };
    struct QuadInstance {
        float rect[4];      // drawn area (fill plus shadow): min x, min y, max x, max y
        float fill[4];      // the rectangle itself
        float uv[4];        // uv at fill min, uv at fill max
        float color[4];
        float outlineColor[4];
        float shadowColor[4];
        float params[4];    // corner radius, outline width, shadow softness, shape
        float shadowOffsetClip[2];
        float clip[4];
        float turn[4];      // turned x axis (cos, sin), then the shift
    };
    struct QuadBatch {
        const Texture* texture;
        std::uint32_t first;
        std::uint32_t count;
    };

    void Begin(const FrameSetup& setup);
    void SetCamera(const RenderCamera& camera) { _camera = camera; }
    void SetCubeDrawMode(CubeDrawMode mode) { _cubeMode = mode; }
    CubeDrawMode GetCubeDrawMode() const { return _cubeMode; }
    void Add(const DrawItem& item);
    void AddPolyline(const Polyline& line);
    void AddQuad(const ScreenQuad& quad);
    // Culls, expands and groups everything added since Begin.
    void Build();

    const FrameSetup& Setup() const { return _setup; }
    const RenderCamera& Camera() const { return _camera; }
    const Mat4& ViewProjection() const { return _viewProjection; }
    // Every batch holds at least one instance. Opaque batches come first.
    std::span<const MeshBatch> MeshBatches() const { return {_meshBatches.data(), _meshBatchCount}; }
    std::span<const FaceBatch> FaceBatches() const { return {_faceBatches.data(), _faceBatchCount}; }
    std::span<const LineVertex> LineVertices() const { return _lineVertices; }
    std::span<const LineBatch> LineBatches() const { return _lineBatches; }
    std::span<const QuadInstance> QuadInstances() const { return _quads; }
    std::span<const QuadBatch> QuadBatches() const { return _quadBatches; }
    // Draw calls and triangles the batches amount to, with the backdrop.
    const FrameStats& Stats() const { return _stats; }
    // Pixels the 3D items and lines may cover, loosely (x0, y0 inclusive, x1,
    // y1 exclusive, inside the viewport); false when nothing 3D is drawn.
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    bool SceneRect(PixelRect& out) const;

private:
    struct BatchKey {
        const Mesh* mesh;  // null for cube faces
        const Texture* texture;
        ShadingKind shading;
        BlendMode blend;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash {
        size_t operator()(const BatchKey& k) const;
    };

    void AddItem(const DrawItem& item);
    std::vector<MeshInstance>& MeshBatchFor(const BatchKey& key);
    std::vector<FaceInstance>& FaceBatchFor(const BatchKey& key);
    bool OutsideView(const DrawItem& item) const;
    void BuildLine(const Polyline& line);
    void GrowSceneRect(const Vec3& centre, float radius);

    FrameSetup _setup;
    RenderCamera _camera;
    Mat4 _viewProjection;
    float _planes[6][4] = {};
    CubeDrawMode _cubeMode = CubeDrawMode::VisibleFaces;

    std::vector<DrawItem> _items;
    std::vector<Polyline> _lines;

    // Pools: the first *Count entries are this frame's, the rest keep their
    // storage for later frames.
    std::vector<MeshBatch> _meshBatches;
    std::vector<FaceBatch> _faceBatches;
    size_t _meshBatchCount = 0;
    size_t _faceBatchCount = 0;
    std::unordered_map<BatchKey, size_t, BatchKeyHash> _meshBatchIndex;
    std::unordered_map<BatchKey, size_t, BatchKeyHash> _faceBatchIndex;
    std::vector<std::pair<float, std::uint32_t>> _transparent;  // depth, item

    std::vector<LineVertex> _lineVertices;
    std::vector<LineBatch> _lineBatches;
    std::vector<QuadInstance> _quads;
    std::vector<QuadBatch> _quadBatches;
    FrameStats _stats;
    // Normalised device bounds of what was drawn.
    float _sceneLo[2] = {0, 0}, _sceneHi[2] = {0, 0};
    bool _sceneAny = false, _sceneAll = false;
};

}  // namespace engine

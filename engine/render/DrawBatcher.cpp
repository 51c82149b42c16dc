/*
 * Turns one frame's draw items, polylines and screen quads into instance and vertex arrays grouped
 * by the state they share, with counts of what they cost. Begin resets the frame, Add and
 * AddPolyline queue their input, and AddQuad packs its quad at once. Build then derives the view
 * planes from the camera, culls and sorts the queued items, and fills the batches. It appends to
 * them, so it must run once per Begin, after everything has been added. SceneRect reports the
 * pixels the items and lines may touch, and means something only after Build.
 */
#include "engine/render/DrawBatcher.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Stands in for a null material; being static, it can be returned by reference.
const Material& DefaultMaterial() {
    static const Material material;
    return material;
}

// The clamp keeps out-of-range colours from wrapping round: 1.2 gives 255, not 50. Rounding sends
// 0.5 (127.5) to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void PackColor(const Color& c, std::uint8_t out[4]) {
    out[0] = ToByte(c.r);
    out[1] = ToByte(c.g);
    out[2] = ToByte(c.b);
    out[3] = ToByte(c.a);
}

// The matrix is indexed column first, so this transposes it into three rows of four. Translation
// lands in rows[3], rows[7] and rows[11]; the bottom row is dropped, which suits affine matrices
// only.
void PackRows(const Mat4& m, float rows[12]) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) rows[r * 4 + c] = m.m[c][r];
}

Vec3 Column(const Mat4& m, int c) { return {m.m[c][0], m.m[c][1], m.m[c][2]}; }

}  // namespace

// Collisions only cost time, since the map still compares whole keys. A field added to BatchKey
// may be left out here, but one that equality ignores must not be mixed in.
size_t DrawBatcher::BatchKeyHash::operator()(const BatchKey& k) const {
    size_t h = std::hash<const void*>()(k.mesh);
    h ^= std::hash<const void*>()(k.texture) + 0x9E3779B9u + (h << 6) + (h >> 2);
    h ^= static_cast<size_t>(k.shading) * 31 + static_cast<size_t>(k.blend) * 7;
    return h;
}

void DrawBatcher::Begin(const FrameSetup& setup) {
    _setup = setup;
    // A window of zero size counts as one pixel, so the projection and SceneRect work with
    // positive sizes.
    _setup.width = std::max(1, setup.width);
    _setup.height = std::max(1, setup.height);
    _items.clear();
    _lines.clear();
    // Only the instances are cleared: the batch slots and their memory stay for the next frame.
    // This must come before the counts are zeroed, as they say which slots were used.
    for (size_t i = 0; i < _meshBatchCount; ++i) _meshBatches[i].instances.clear();
    for (size_t i = 0; i < _faceBatchCount; ++i) _faceBatches[i].instances.clear();
    _meshBatchCount = 0;
    _faceBatchCount = 0;
    _meshBatchIndex.clear();
    _faceBatchIndex.clear();
    _transparent.clear();
    _sceneAny = _sceneAll = false;
    _lineVertices.clear();
    _lineBatches.clear();
    _quads.clear();
    _quadBatches.clear();
    _stats = {};
}

void DrawBatcher::Add(const DrawItem& item) {
    // Later steps dereference the mesh unchecked, so items without one stop here.
    if (item.mesh == nullptr || item.mesh->Indices().empty()) return;
    _items.push_back(item);
}

void DrawBatcher::AddPolyline(const Polyline& line) {
    // One point makes no segment, and the negated test also drops a NaN width.
    if (line.points.size() < 2 || !(line.width > 0.0f)) return;
    _lines.push_back(line);
}

void DrawBatcher::AddQuad(const ScreenQuad& q) {
    // Drops empty, inverted and NaN rectangles.
    if (!(q.max.x > q.min.x) || !(q.max.y > q.min.y)) return;
    QuadInstance inst{};
    const bool shadow = q.shadowColor.a > 0.0f;
    // An outline or shadow sets the rounded flag even on a plain rectangle, whose corner radius
    // may be zero.
    const bool rounded = q.shape == QuadShape::RoundedRectangle || q.outlineWidth > 0.0f || shadow;
    Vec2 lo = q.min, hi = q.max;
    if (shadow) {
        // Grows the drawn rectangle to hold the shadow and its soft edge, plus one pixel. With x
        // from 10 to 50, an offset of 4 and softness 3, s is 4, so lo.x stays 10 and hi.x becomes
        // 58.
        const float s = std::max(0.0f, q.shadowSoftness) + 1.0f;
        lo = {std::min(lo.x, q.min.x + q.shadowOffset.x - s), std::min(lo.y, q.min.y + q.shadowOffset.y - s)};
        hi = {std::max(hi.x, q.max.x + q.shadowOffset.x + s), std::max(hi.y, q.max.y + q.shadowOffset.y + s)};
    }
    const float halfMin = std::min(q.max.x - q.min.x, q.max.y - q.min.y) * 0.5f;
    // Opposite corners may meet but not overlap: on a 100 by 40 quad, a radius of 30 becomes 20.
    const float radius = std::clamp(q.cornerRadius, 0.0f, halfMin);
    const float values[][4] = {
        {lo.x, lo.y, hi.x, hi.y},
        {q.min.x, q.min.y, q.max.x, q.max.y},
        {q.uvMin.x, q.uvMin.y, q.uvMax.x, q.uvMax.y},
        {q.color.r, q.color.g, q.color.b, q.color.a},
        {q.outlineColor.r, q.outlineColor.g, q.outlineColor.b, q.outlineColor.a},
        {q.shadowColor.r, q.shadowColor.g, q.shadowColor.b, shadow ? q.shadowColor.a : 0.0f},
        {radius, std::clamp(q.outlineWidth, 0.0f, halfMin), std::max(0.0f, q.shadowSoftness), rounded ? 1.0f : 0.0f},
    };
    // rect is the grown area to draw, fill the quad itself; the two differ only when there is a
    // shadow.
    std::copy_n(values[0], 4, inst.rect);
    std::copy_n(values[1], 4, inst.fill);
    std::copy_n(values[2], 4, inst.uv);
    std::copy_n(values[3], 4, inst.color);
    std::copy_n(values[4], 4, inst.outlineColor);
    std::copy_n(values[5], 4, inst.shadowColor);
    std::copy_n(values[6], 4, inst.params);
    inst.shadowOffsetClip[0] = q.shadowOffset.x;
    inst.shadowOffsetClip[1] = q.shadowOffset.y;
    inst.clip[0] = q.clipMin.x;
    inst.clip[1] = q.clipMin.y;
    inst.clip[2] = q.clipMax.x;
    inst.clip[3] = q.clipMax.y;
    inst.turn[0] = q.turnAxis.x;
    inst.turn[1] = q.turnAxis.y;
    inst.turn[2] = q.turnShift.x;
    inst.turn[3] = q.turnShift.y;
    // Only neighbouring quads share a batch, because later quads must cover earlier ones. Textures
    // A, A, B, A make three batches; merging the last A into the first would put it beneath B.
    if (_quadBatches.empty() || _quadBatches.back().texture != q.texture)
        _quadBatches.push_back({q.texture, static_cast<std::uint32_t>(_quads.size()), 0});
    ++_quadBatches.back().count;
    _quads.push_back(inst);
}

std::vector<DrawBatcher::MeshInstance>& DrawBatcher::MeshBatchFor(const BatchKey& key) {
    // The map stores a slot number, not a pointer, because _meshBatches may move as it grows. For
    // the same reason the returned reference is good only until the next call.
    auto [it, fresh] = _meshBatchIndex.try_emplace(key, _meshBatchCount);
    if (fresh) {
        // Slots left from an earlier frame are used first; Begin has emptied their instances, but
        // the other fields are stale and must all be set again.
        if (_meshBatchCount == _meshBatches.size()) _meshBatches.emplace_back();
        MeshBatch& b = _meshBatches[_meshBatchCount++];
        b.mesh = key.mesh;
        b.texture = key.texture;
        b.shading = key.shading;
        b.blend = key.blend;
    }
    return _meshBatches[it->second].instances;
}

// Works as MeshBatchFor does, but a face batch stores no mesh.
std::vector<DrawBatcher::FaceInstance>& DrawBatcher::FaceBatchFor(const BatchKey& key) {
    auto [it, fresh] = _faceBatchIndex.try_emplace(key, _faceBatchCount);
    if (fresh) {
        if (_faceBatchCount == _faceBatches.size()) _faceBatches.emplace_back();
        FaceBatch& b = _faceBatches[_faceBatchCount++];
        b.texture = key.texture;
        b.shading = key.shading;
        b.blend = key.blend;
    }
    return _faceBatches[it->second].instances;
}

// Tests a sphere around the transformed box against the planes Build has prepared. The item is
// outside once its centre lies more than the radius behind one plane.
bool DrawBatcher::OutsideView(const DrawItem& item) const {
    const Bounds& b = item.mesh->LocalBounds();
    const Mat4& m = item.model;
    const Vec3 c = m.MultiplyPoint(b.Center());
    const Vec3 e = b.Extents();
    // Loose but safe for any affine matrix.
    const float radius = e.x * Column(m, 0).Magnitude() + e.y * Column(m, 1).Magnitude() +
                         e.z * Column(m, 2).Magnitude();
    for (const auto& p : _planes)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return true;
    return false;
}

void DrawBatcher::GrowSceneRect(const Vec3& c, float radius) {
    if (_sceneAll) return;
    const Mat4& vp = _viewProjection;
    const float x = vp.m[0][0] * c.x + vp.m[1][0] * c.y + vp.m[2][0] * c.z + vp.m[3][0];
    const float y = vp.m[0][1] * c.x + vp.m[1][1] * c.y + vp.m[2][1] * c.z + vp.m[3][1];
    const float w = vp.m[0][3] * c.x + vp.m[1][3] * c.y + vp.m[2][3] * c.z + vp.m[3][3];
    // Reaching the camera plane: it may cover anything.
    if (w <= radius * 1.01f + 1e-4f) {
        _sceneAll = true;
        return;
    }
    // The length of a matrix row's xyz part is the most that clip x or y changes per unit moved,
    // so this is the largest change within the sphere.
    const float rx = radius * std::sqrt(vp.m[0][0] * vp.m[0][0] + vp.m[1][0] * vp.m[1][0] + vp.m[2][0] * vp.m[2][0]);
    const float ry = radius * std::sqrt(vp.m[0][1] * vp.m[0][1] + vp.m[1][1] * vp.m[1][1] + vp.m[2][1] * vp.m[2][1]);
    const float lo[2] = {(x - rx) / w, (y - ry) / w}, hi[2] = {(x + rx) / w, (y + ry) / w};
    for (int k = 0; k < 2; ++k) {
        // The first sphere sets the range and later ones widen it. Begin resets only the flags, so
        // _sceneAny must be checked before the old values are read.
        _sceneLo[k] = _sceneAny ? std::min(_sceneLo[k], lo[k]) : lo[k];
        _sceneHi[k] = _sceneAny ? std::max(_sceneHi[k], hi[k]) : hi[k];
    }
    _sceneAny = true;
}

bool DrawBatcher::SceneRect(PixelRect& out) const {
    if (!_sceneAny && !_sceneAll) return false;
    const int w = _setup.width, h = _setup.height;
    if (_sceneAll) {
        out = {0, 0, w, h};
        return true;
    }
    // Two pixels of margin: a smoothed edge reaches one pixel past the geometry.
    const auto px = [](float ndc, int size, int pad) {
        // Maps -1..1 to pixels. The upper edge gets 3 because it is exclusive: at a size of 540,
        // ndc 0 is pixel 270, giving 268 as a start and 273 as an end.
        const float p = (ndc * 0.5f + 0.5f) * static_cast<float>(size) + static_cast<float>(pad);
        // The inner clamp comes before the cast, as converting a float too large for an int is
        // undefined.
        return std::clamp(static_cast<int>(std::floor(std::clamp(p, -1.0f, size + 1.0f))), 0, size);
    };
    out = {px(_sceneLo[0], w, -2), px(_sceneLo[1], h, -2), px(_sceneHi[0], w, 3), px(_sceneHi[1], h, 3)};
    // A range wholly off one side clamps to the same edge twice, which leaves it empty and returns
    // false.
    return out.x1 > out.x0 && out.y1 > out.y0;
}

void DrawBatcher::AddItem(const DrawItem& item) {
    if (OutsideView(item)) {
        ++_stats.culledItems;
        return;
    }
    {
        // The sphere around the moved box: exact for rotated and scaled
        // boxes, the looser sum of the axes when the matrix shears.
        const Bounds& b = item.mesh->LocalBounds();
        const Mat4& m = item.model;
        const Vec3 e = b.Extents();
        const Vec3 a0 = Column(m, 0) * e.x, a1 = Column(m, 1) * e.y, a2 = Column(m, 2) * e.z;
        const float sum = a0.Magnitude() + a1.Magnitude() + a2.Magnitude();
        // Zero when the scaled axes are at right angles. The box's corner distance is then exact:
        // half-axes of 0.5 give 0.866, where the sum would give 1.5.
        const float shear = std::fabs(Dot(a0, a1)) + std::fabs(Dot(a1, a2)) + std::fabs(Dot(a0, a2));
        const float radius =
            shear <= 1e-4f * sum * sum ? std::sqrt(a0.SqrMagnitude() + a1.SqrMagnitude() + a2.SqrMagnitude()) : sum;
        GrowSceneRect(m.MultiplyPoint(b.Center()), radius);
    }
    const Material& material = item.material ? *item.material : DefaultMaterial();
    const Color c{material.color.r * item.color.r, material.color.g * item.color.g,
                  material.color.b * item.color.b, material.color.a * item.color.a};
    const BatchKey key{item.mesh, material.texture.get(), material.shading, material.blend};

    // From here on, only unit cubes in face mode remain; everything else is one instance of its
    // whole mesh.
    if (item.mesh->Shape() != MeshShape::UnitCube || _cubeMode == CubeDrawMode::WholeCubes) {
        MeshInstance inst;
        PackRows(item.model, inst.rows);
        PackColor(c, inst.color);
        MeshBatchFor(key).push_back(inst);
        return;
    }

    // A face of the unit cube can be seen only from the outer side of its
    // plane. With n_i the normal of the faces across axis i (the cross of the
    // other two columns), the camera offset d from the centre sees face +i
    // when d.n_i > det/2 and face -i when d.n_i < -det/2.
    const Mat4& m = item.model;
    const Vec3 c0 = Column(m, 0), c1 = Column(m, 1), c2 = Column(m, 2);
    Vec3 n[3] = {Cross(c1, c2), Cross(c2, c0), Cross(c0, c1)};
    float det = Dot(n[0], c0);
    // A cube flattened to almost no volume has no usable face normals and is not drawn.
    if (std::fabs(det) < 1e-12f) return;
    // A mirroring matrix turns the crossed normals inward. Flipping them and det together keeps
    // the comparisons below valid.
    if (det < 0) {
        for (Vec3& v : n) v = -v;
        det = -det;
    }
    const Vec3 d = _camera.position - Vec3{m.m[3][0], m.m[3][1], m.m[3][2]};
    // Starts from the faces the caller allows; the loop can only take bits away.
    std::uint8_t mask = item.visibleFaces;
    for (int axis = 0; axis < 3; ++axis) {
        const float a = Dot(d, n[axis]);
        // The shifts follow CubeFace, where +i is bit 2i and -i is bit 2i + 1. For an unrotated
        // unit cube with d = (3, 0.2, 0), det is 1: 3 > 0.5 keeps +x, while 0.2 lies between the y
        // planes and drops both y faces.
        if (!(a > det * 0.5f)) mask &= static_cast<std::uint8_t>(~(1u << (axis * 2)));
        if (!(a < -det * 0.5f)) mask &= static_cast<std::uint8_t>(~(1u << (axis * 2 + 1)));
    }
    if (mask == 0) return;
    // The mesh is left null so that cubes from different unit-cube meshes share a batch.
    const BatchKey faceKey{nullptr, key.texture, key.shading, key.blend};
    std::vector<FaceInstance>& faces = FaceBatchFor(faceKey);
    FaceInstance inst{};
    PackRows(m, inst.rows);
    PackColor(c, inst.color);
    // A mark outside the known symbols becomes 0, which is CubeMark::None.
    inst.mark = material.mark >= 0 && material.mark <= kCubeMarks ? static_cast<std::uint32_t>(material.mark) : 0u;
    for (std::uint32_t f = 0; f < 6; ++f) {
        if (!(mask & (1u << f))) continue;
        inst.face = f;
        faces.push_back(inst);
    }
}

// Builds a flat ribbon turned towards the camera, with curves and texture positions following the
// distance along the line, so uneven point spacing doesn't distort them.
void DrawBatcher::BuildLine(const Polyline& line) {
    const std::vector<Vec3>& p = line.points;
    const size_t n = p.size();
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + (p[i] - p[i - 1]).Magnitude();
    const float total = along[n - 1];
    // When all points coincide there is no length to divide by.
    if (!(total > 0.0f)) return;

    std::vector<float> width(n);
    std::vector<std::array<std::uint8_t, 4>> colors(n);
    for (size_t i = 0; i < n; ++i) {
        const float f = along[i] / total;
        width[i] = line.width * Polyline::Sample(line.widthCurve, f);
        Color c = line.color;
        c.a *= Polyline::Sample(line.alphaCurve, f);
        PackColor(c, colors[i].data());
    }
    // Tiled: one repeat per local width, the average over each segment.
    std::vector<float> u(n, 0.0f);
    for (size_t i = 1; i < n; ++i) {
        if (line.textureMode == LineTextureMode::Tile) {
            // A segment 3 long and 0.5 wide advances u by 6. A zero width adds nothing, which
            // avoids a division by zero.
            const float w = 0.5f * (width[i - 1] + width[i]);
            u[i] = u[i - 1] + (w > 0.0f ? (along[i] - along[i - 1]) / w : 0.0f);
        } else {
            // Otherwise the texture stretches once over the whole line, from 0 to 1.
            u[i] = along[i] / total;
        }
    }

    std::vector<Vec3> left(n), right(n);
    // Used if the very first point has no side of its own; after that, the previous point's side
    // carries on.
    Vec3 lastSide = _camera.rotation * Vec3::Up();
    for (size_t i = 0; i < n; ++i) {
        const Vec3 ahead = i + 1 < n ? (p[i + 1] - p[i]).Normalized() : Vec3{};
        const Vec3 behind = i > 0 ? (p[i] - p[i - 1]).Normalized() : Vec3{};
        // At an inner point this is the mean direction of the two segments, so both meet on the
        // same edge points and leave no gap.
        const Vec3 tangent = (ahead + behind).Normalized();
        // Perpendicular to both the line and the direction to the camera, which is what makes the
        // ribbon face the viewer.
        Vec3 side = Cross(tangent, _camera.position - p[i]).Normalized();
        if (side.SqrMagnitude() < 0.5f) side = lastSide;  // looking straight along the line
        lastSide = side;
        const float half = width[i] * 0.5f;
        left[i] = p[i] - side * half;
        right[i] = p[i] + side * half;
    }
    const auto vertex = [&](const Vec3& pos, size_t i, float v) {
        const auto& c = colors[i];
        LineVertex out{{pos.x, pos.y, pos.z}, {u[i], v}, {c[0], c[1], c[2], c[3]}};
        _lineVertices.push_back(out);
    };
    const Texture* texture = line.texture.get();
    // As with quads, only consecutive lines with the same texture are joined, which keeps their
    // order.
    if (_lineBatches.empty() || _lineBatches.back().texture != texture)
        _lineBatches.push_back({texture, static_cast<std::uint32_t>(_lineVertices.size()), 0});
    const size_t before = _lineVertices.size();
    // Two triangles per segment, wound the same way, sharing the left[i + 1] to right[i] diagonal.
    // Four points give 18 vertices.
    for (size_t i = 0; i + 1 < n; ++i) {
        vertex(left[i], i, 0.0f);
        vertex(right[i], i, 1.0f);
        vertex(left[i + 1], i + 1, 0.0f);
        vertex(left[i + 1], i + 1, 0.0f);
        vertex(right[i], i, 1.0f);
        vertex(right[i + 1], i + 1, 1.0f);
    }
    _lineBatches.back().vertexCount += static_cast<std::uint32_t>(_lineVertices.size() - before);
}

void DrawBatcher::Build() {
    _viewProjection = _camera.ViewProjection(_setup.width, _setup.height);
    const Mat4& vp = _viewProjection;
    for (int i = 0; i < 6; ++i) {
        const int axis = i / 2;
        const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        float len = 0.0f;
        for (int k = 0; k < 4; ++k) {
            // A point is inside the view when -w <= x <= w, and likewise for y and z. Even planes
            // are w + axis >= 0 and odd ones w - axis >= 0, so 0 is the left plane and 1 the
            // right.
            _planes[i][k] = vp.m[k][3] + sign * vp.m[k][axis];
            if (k < 3) len += _planes[i][k] * _planes[i][k];
        }
        // Scaling the normal to unit length makes the plane value a true distance, which
        // OutsideView compares with a radius.
        len = std::sqrt(len);
        if (len > 0.0f)
            for (float& v : _planes[i]) v /= len;
    }

    const Vec3 forward = _camera.rotation * Vec3::Forward();
    for (std::uint32_t i = 0; i < _items.size(); ++i) {
        const DrawItem& item = _items[i];
        const Material& material = item.material ? *item.material : DefaultMaterial();
        if (material.blend == BlendMode::Transparent) {
            const Vec3 centre = item.model.MultiplyPoint(item.mesh->LocalBounds().Center());
            // Depth is measured along the view direction, and transparent items wait until the
            // opaque ones are batched.
            _transparent.push_back({Dot(centre - _camera.position, forward), i});
            continue;
        }
        AddItem(item);
    }
    // Far to near, so blended instances cover what lies behind them.
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // Instances stay far to near within a batch, and batches are created in order of their first
    // visible item. Blend mode is part of the key, so transparent items don't join opaque batches.
    for (const auto& [depth, index] : _transparent) AddItem(_items[index]);
    for (const Polyline& line : _lines) {
        // The radius is the full width, twice what the ribbon reaches to each side where its width
        // curve is 1.
        for (const Vec3& p : line.points) GrowSceneRect(p, line.width);
        BuildLine(line);
    }

    FrameStats& s = _stats;
    // A gradient backdrop is counted as one draw of one triangle; a solid one is a clear and adds
    // nothing.
    if (_setup.backdrop.kind == BackdropKind::Gradient) {
        ++s.drawCalls;
        ++s.triangles;
    }
    for (const MeshBatch& b : MeshBatches()) {
        ++s.drawCalls;
        s.instances += static_cast<std::int64_t>(b.instances.size());
        s.triangles += static_cast<std::int64_t>(b.instances.size() * b.mesh->TriangleCount());
    }
    for (const FaceBatch& b : FaceBatches()) {
        ++s.drawCalls;
        s.instances += static_cast<std::int64_t>(b.instances.size());
        // Each instance here is one cube face, a four-cornered strip of two triangles, so a cube
        // showing three faces counts as three instances.
        s.triangles += static_cast<std::int64_t>(b.instances.size() * 2);
    }
    for (const LineBatch& b : _lineBatches) {
        if (b.vertexCount == 0) continue;
        ++s.drawCalls;
        s.triangles += b.vertexCount / 3;
    }
    for (const QuadBatch& b : _quadBatches) {
        ++s.drawCalls;
        s.triangles += static_cast<std::int64_t>(b.count) * 2;
    }
}

}  // namespace engine

/*
 * Voxelise checks the mesh, fits a grid of cubic cells round the vertices its triangles use, finds
 * the cells whose centres are inside and colours those it keeps. InsideCells works in columns
 * along x: each triangle is projected onto the (y, z) plane, its hits are stored per column, and a
 * cell's state follows from how many hits lie before its centre. SurfaceColour then finds the
 * surface point nearest to a kept centre and samples the texture there. IsUsable has to pass
 * first, because the later steps index the positions without checking.
 */
#include "apps/content-builder/Voxeliser.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "apps/content-builder/ColorQuantiser.h"
#include "engine/core/Log.h"

namespace content {

using engine::Color;
using engine::Dot;
using engine::Vec2;
using engine::Vec3;

namespace {

// A point of the (y, z) plane onto which the +x rays project to points.
struct Point2 {
    // s holds a position's y and t its z.
    double s, t;
    bool operator<(const Point2& o) const { return s < o.s || (s == o.s && t < o.t); }
};

// Twice the signed area of (a, b, p), positive when p is left of a -> b.
// Evaluated with the endpoints in a fixed order, so the two triangles sharing
// an edge get exactly opposite values there and the tie rule below is exact.
double EdgeValue(Point2 a, Point2 b, const Point2& p) {
    // Rounding depends on the order of the operands. Ordering the endpoints makes both neighbours
    // compute the same number and differ only in sign; otherwise a centre close to a shared edge
    // could be claimed by both triangles or by neither.
    const bool swapped = b < a;
    if (swapped) std::swap(a, b);
    const double e = (b.s - a.s) * (p.t - a.t) - (b.t - a.t) * (p.s - a.s);
    return swapped ? -e : e;
}

// A point on an edge belongs to the triangle on one fixed side of it.
bool OwnsBoundary(const Point2& a, const Point2& b) {
    // Neighbours on opposite sides of an edge run along it in opposite directions once both are
    // wound alike, so exactly one owns it: (0,1) -> (0,0) has dt = -1 and owns, the reverse has dt
    // = 1 and doesn't. Where the surface folds back at the edge, both run the same way and both or
    // neither count, which leaves the parity unchanged.
    const double ds = b.s - a.s, dt = b.t - a.t;
    return dt < 0.0 || (dt == 0.0 && ds > 0.0);
}

bool Covers(double e, const Point2& a, const Point2& b) { return e > 0.0 || (e == 0.0 && OwnsBoundary(a, b)); }

struct Grid {
    GridIndex size;
    Vec3 origin;
    float cellSize;

    // x varies fastest, then y, then z. In a 4 x 3 x 2 grid, cell (1, 2, 1) is at (1 * 3 + 2) * 4
    // + 1 = 21.
    std::size_t Flat(int x, int y, int z) const {
        return (static_cast<std::size_t>(z) * size.y + y) * size.x + x;
    }
    double Centre(int axis, int i) const { return static_cast<double>(origin[axis]) + (i + 0.5) * cellSize; }
};

std::vector<bool> InsideCells(const MeshData& mesh, const Grid& grid) {
    // One list of x values per (y, z) column, indexed z * size.y + y.
    std::vector<std::vector<double>> crossings(static_cast<std::size_t>(grid.size.y) * grid.size.z);
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vec3 v[3] = {mesh.positions[mesh.indices[i]], mesh.positions[mesh.indices[i + 1]],
                     mesh.positions[mesh.indices[i + 2]]};
        Point2 p[3] = {{v[0].y, v[0].z}, {v[1].y, v[1].z}, {v[2].y, v[2].z}};
        const double area = EdgeValue(p[0], p[1], p[2]);
        if (area == 0.0) continue;  // seen edge-on from the ray: never crossed
        // Covers expects a counter-clockwise triangle in (s, t). The 3D corners are swapped along
        // with the projected ones so that each weight below still meets its own corner.
        if (area < 0.0) {
            std::swap(p[1], p[2]);
            std::swap(v[1], v[2]);
        }
        const double sMin = std::min({p[0].s, p[1].s, p[2].s}), sMax = std::max({p[0].s, p[1].s, p[2].s});
        const double tMin = std::min({p[0].t, p[1].t, p[2].t}), tMax = std::max({p[0].t, p[1].t, p[2].t});
        // first and last give the range of cells whose centres lie within the triangle's bounds,
        // clamped to the grid. With origin 0 and cell size 1, bounds of 1.2 to 3.4 give ceil(0.7)
        // = 1 and floor(2.9) = 2, the cells centred on 1.5 and 2.5.
        const auto first = [&](double lo, int axis) {
            return std::max(0, static_cast<int>(std::ceil((lo - grid.origin[axis]) / grid.cellSize - 0.5)));
        };
        const auto last = [&](double hi, int axis, int count) {
            return std::min(count - 1, static_cast<int>(std::floor((hi - grid.origin[axis]) / grid.cellSize - 0.5)));
        };
        for (int z = first(tMin, 2); z <= last(tMax, 2, grid.size.z); ++z) {
            for (int y = first(sMin, 1); y <= last(sMax, 1, grid.size.y); ++y) {
                const Point2 q{grid.Centre(1, y), grid.Centre(2, z)};
                const double e0 = EdgeValue(p[1], p[2], q), e1 = EdgeValue(p[2], p[0], q), e2 = EdgeValue(p[0], p[1], q);
                if (!Covers(e0, p[1], p[2]) || !Covers(e1, p[2], p[0]) || !Covers(e2, p[0], p[1])) continue;
                // Each edge value belongs to the edge facing the corner it multiplies, so divided
                // by their sum they are barycentric weights, and x is where the ray meets the
                // triangle's plane.
                const double sum = e0 + e1 + e2;
                const double x = (e0 * v[0].x + e1 * v[1].x + e2 * v[2].x) / sum;
                crossings[static_cast<std::size_t>(z) * grid.size.y + y].push_back(x);
            }
        }
    }
    std::vector<bool> inside(static_cast<std::size_t>(grid.size.x) * grid.size.y * grid.size.z, false);
    for (int z = 0; z < grid.size.z; ++z) {
        for (int y = 0; y < grid.size.y; ++y) {
            std::vector<double>& xs = crossings[static_cast<std::size_t>(z) * grid.size.y + y];
            std::sort(xs.begin(), xs.end());
            // The hits are sorted, so one counter can move along the whole row. With origin 0,
            // cell size 1 and hits at 1.2 and 3.7, the centres 1.5 to 3.5 have passed one hit and
            // are inside; 4.5 has passed two and is outside.
            std::size_t passed = 0;
            for (int x = 0; x < grid.size.x; ++x) {
                const double cx = grid.Centre(0, x);
                while (passed < xs.size() && xs[passed] < cx) ++passed;
                inside[grid.Flat(x, y, z)] = passed % 2 == 1;
            }
        }
    }
    return inside;
}

bool OnShell(const std::vector<bool>& inside, const Grid& grid, int x, int y, int z) {
    static constexpr int kSteps[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& d : kSteps) {
        const int nx = x + d[0], ny = y + d[1], nz = z + d[2];
        // Beyond the grid counts as outside, so a filled cell on the border is shell. Testing this
        // first also keeps Flat from getting an index out of range.
        if (nx < 0 || ny < 0 || nz < 0 || nx >= grid.size.x || ny >= grid.size.y || nz >= grid.size.z) return true;
        if (!inside[grid.Flat(nx, ny, nz)]) return true;
    }
    return false;
}

// Closest point of triangle abc to p, as barycentric weights, by the Voronoi
// region of the triangle that p falls in.
Vec3 ClosestBarycentric(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    // The corner regions are tested first, then the edges, and what remains is the interior. Each
    // test relies on the earlier ones having failed, so the order matters.
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return {1, 0, 0};
    const Vec3 bp = p - b;
    const float d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return {0, 1, 0};
    // vc is the unnormalised weight of c; at zero or below, p is not on the inner side of ab. With
    // a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-1,0), d1 = 4 and d3 = -12, so v = 4 / 16 =
    // 0.25 and the closest point is (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        const float v = d1 / (d1 - d3);
        return {1 - v, v, 0};
    }
    const Vec3 cp = p - c;
    const float d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return {0, 0, 1};
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        const float w = d2 / (d2 - d6);
        return {1 - w, 0, w};
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return {0, 1 - w, w};
    }
    const float denom = 1.0f / (va + vb + vc);
    const float v = vb * denom, w = vc * denom;
    return {1 - v - w, v, w};
}

// Zero inside the box. A triangle is never nearer than its bounding box, so At can use this as a
// lower bound.
float BoxDistanceSq(const Vec3& p, const Vec3& lo, const Vec3& hi) {
    float d = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float e = std::max({lo[axis] - p[axis], 0.0f, p[axis] - hi[axis]});
        d += e * e;
    }
    return d;
}

// Keeps one bounding box per triangle, in index order, so box t belongs to the triangle starting
// at index 3 * t. At goes through them all for each query and uses the boxes to skip the costlier
// closest-point test.
class SurfaceColour {
public:
    SurfaceColour(const MeshData& mesh, const Image& texture) : _mesh(mesh), _texture(texture) {
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const Vec3 &a = Corner(i, 0), &b = Corner(i, 1), &c = Corner(i, 2);
            _boxes.push_back({engine::Min(a, engine::Min(b, c)), engine::Max(a, engine::Max(b, c))});
        }
    }

    Color At(const Vec3& p) const {
        float best = std::numeric_limits<float>::max();
        std::size_t bestTriangle = 0;
        Vec3 bestWeights{1, 0, 0};
        for (std::size_t t = 0; t < _boxes.size(); ++t) {
            // Such a triangle can't beat the best one so far. On equal distances the earlier
            // triangle stays, which keeps the result dependent on index order alone.
            if (BoxDistanceSq(p, _boxes[t].lo, _boxes[t].hi) >= best) continue;
            const Vec3& a = Corner(t * 3, 0);
            const Vec3& b = Corner(t * 3, 1);
            const Vec3& c = Corner(t * 3, 2);
            const Vec3 w = ClosestBarycentric(p, a, b, c);
            const float d = (a * w.x + b * w.y + c * w.z - p).SqrMagnitude();
            if (d < best) {
                best = d;
                bestTriangle = t;
                bestWeights = w;
            }
        }
        // Texture coordinates are looked up by position index, so they need one entry per
        // position. Without that the whole model takes the texel sampled at (0, 0).
        if (_mesh.uvs.size() != _mesh.positions.size()) return _texture.SampleNearest({0, 0});
        const auto uv = [&](int k) { return _mesh.uvs[_mesh.indices[bestTriangle * 3 + k]]; };
        return _texture.SampleNearest(uv(0) * bestWeights.x + uv(1) * bestWeights.y + uv(2) * bestWeights.z);
    }

private:
    struct Box {
        Vec3 lo, hi;
    };
    const Vec3& Corner(std::size_t first, int k) const { return _mesh.positions[_mesh.indices[first + k]]; }

    // Only references are held, so the mesh and the texture must outlive this object.
    const MeshData& _mesh;
    const Image& _texture;
    std::vector<Box> _boxes;
};

bool IsUsable(const MeshData& mesh) {
    if (mesh.indices.size() < 3 || mesh.indices.size() % 3 != 0) {
        engine::Log::Error("Voxeliser: the mesh has {0} indices, not whole triangles", mesh.indices.size());
        return false;
    }
    for (std::uint32_t i : mesh.indices) {
        if (i >= mesh.positions.size()) {
            engine::Log::Error("Voxeliser: index {0} is past the mesh's {1} positions", i, mesh.positions.size());
            return false;
        }
    }
    // A NaN or infinity would spread into the bounds and the cell counts, where converting it to
    // int is undefined. Positions that no triangle uses are checked too.
    for (const Vec3& p : mesh.positions) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            engine::Log::Error("Voxeliser: the mesh has a position that is not a finite number");
            return false;
        }
    }
    return true;
}

}  // namespace

Vec3 VoxelModel::CellCentre(const GridIndex& index) const {
    return origin + Vec3{index.x + 0.5f, index.y + 0.5f, index.z + 0.5f} * cellSize;
}

VoxelModel Voxeliser::Voxelise(const MeshData& mesh, const Image& texture, const VoxeliseOptions& options) {
    VoxelModel model;
    if (options.resolution < 1) {
        engine::Log::Error("Voxeliser: resolution {0} is below 1", options.resolution);
        return model;
    }
    if (!IsUsable(mesh)) return model;
    int resolution = options.resolution;
    // The cell count can grow with the cube of the resolution: 256 per axis is already 16,777,216
    // cells.
    if (resolution > kMaxResolution) {
        engine::Log::Warning("Voxeliser: resolution {0} lowered to {1}", resolution, kMaxResolution);
        resolution = kMaxResolution;
    }

    // Only indexed positions count, so a stray vertex doesn't stretch the grid.
    Vec3 lo = mesh.positions[mesh.indices[0]], hi = lo;
    for (std::uint32_t i : mesh.indices) {
        lo = engine::Min(lo, mesh.positions[i]);
        hi = engine::Max(hi, mesh.positions[i]);
    }
    const Vec3 extent = hi - lo;
    const float longest = std::max({extent.x, extent.y, extent.z});
    if (longest <= 0.0f) {
        engine::Log::Error("Voxeliser: the mesh has no extent");
        return model;
    }
    // The longest side sets the cell size for all axes. An extent of 2 x 1 x 0.5 at resolution 16
    // gives cells of 0.125 and a grid of 16 x 8 x 4.
    Grid grid{{}, {}, longest / static_cast<float>(resolution)};
    for (int axis = 0; axis < 3; ++axis) {
        // The small allowance keeps rounding from adding an empty layer on the longest side.
        const int cells = std::max(1, static_cast<int>(std::ceil(extent[axis] / grid.cellSize - 1e-4f)));
        (axis == 0 ? grid.size.x : axis == 1 ? grid.size.y : grid.size.z) = cells;
        // Rounding up leaves spare room, which is split evenly: an extent of 1.1 with cells of
        // 0.25 needs 5 cells spanning 1.25, so 0.075 is left at each end.
        grid.origin[axis] = 0.5f * (lo[axis] + hi[axis]) - 0.5f * static_cast<float>(cells) * grid.cellSize;
    }
    // CellCentre reads these fields, so they must be set before the cells are coloured.
    model.size = grid.size;
    model.origin = grid.origin;
    model.cellSize = grid.cellSize;

    const std::vector<bool> inside = InsideCells(mesh, grid);
    const SurfaceColour surface(mesh, texture);
    for (int z = 0; z < grid.size.z; ++z)
        for (int y = 0; y < grid.size.y; ++y)
            for (int x = 0; x < grid.size.x; ++x) {
                if (!inside[grid.Flat(x, y, z)]) continue;
                // The test reads the full inside grid, not the cells kept so far, so dropping a
                // core cell doesn't expose its neighbours.
                if (options.fill == VoxelFill::Shell && !OnShell(inside, grid, x, y, z)) continue;
                const GridIndex index{x, y, z};
                model.cells.push_back({index, surface.At(model.CellCentre(index))});
            }

    // A given palette wins over paletteSize. Otherwise the clusters come from the kept cells
    // alone, so with Shell the hidden ones have no influence.
    if (!options.palette.empty()) {
        model.palette = options.palette;
    } else if (options.paletteSize > 0) {
        std::vector<Color> colours;
        colours.reserve(model.cells.size());
        for (const VoxelCell& cell : model.cells) colours.push_back(cell.color);
        model.palette = ColorQuantiser::KMeans(colours, options.paletteSize);
    }
    // With no palette there is no entry to index, and the sampled colours stay.
    if (!model.palette.empty())
        for (VoxelCell& cell : model.cells) cell.color = model.palette[ColorQuantiser::NearestIndex(model.palette, cell.color)];
    return model;
}

}  // namespace content

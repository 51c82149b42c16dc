/*
 * Turns a textured triangle mesh into a grid of coloured cells without a scene. Voxelise checks
 * its settings, lays out the cell centres, and has BuildColumns sort the triangles into per-axis
 * columns, which are read-only from then on. Worker threads then take slabs of x and call Cast
 * along six directions per cell: a first round decides whether the cell exists, a second finds its
 * colour. The slabs are joined in order, and grid indices are computed last because they need the
 * smallest position over the finished cells.
 */
#include "apps/voxel-tools/FastVoxeliser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "engine/core/Mat4.h"
#include "engine/core/Quat.h"
#include "engine/physics/RayTriangle.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/objectgenerator/VoxelPreProcessor.h"

namespace VoxelTools {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using ObjectGenerator::VoxelPreProcessor;

namespace {

// The triangles whose (mesh-space) line along one axis may cross them, per
// column of the grid, with their extent along the axis; each column sorted
// by where its candidates start, so a ray looks only at those near it.
struct AxisColumns {
    int axis = 0;             // the rays' axis
    int u = 0, v = 0;         // the two other axes
    std::vector<float> colU;  // mesh-space coordinates of the columns, ascending
    std::vector<float> colV;
    // Holds one entry more than there are columns: column c owns the entries from offsets[c] up
    // to, not including, offsets[c + 1]. The same positions index triangles, lo and hi, so those
    // three must be reordered together.
    std::vector<std::uint32_t> offsets;  // CSR: column (iu * nv + iv)
    std::vector<std::uint32_t> triangles;
    std::vector<float> lo, hi;
    // Tells Cast how far before a ray's near end a candidate can start and still reach it. Without
    // it the binary search on lo could not skip anything, since the ends in hi are not sorted.
    std::vector<float> longest;  // per column: the longest candidate extent

    std::size_t Column(int iu, int iv) const { return static_cast<std::size_t>(iu) * colV.size() + iv; }
};

struct Triangle {
    Vec3 a, b, c;
};

// The slack added around a triangle's box as room for float rounding. An extent of 1 at coordinate
// 9 gives 0.002 + 0.00001 = 0.00201. Too much slack merely adds candidates that the exact ray test
// rejects, while too little would lose hits.
float Margin(float extent, float coordinate) { return 2e-3f * extent + 1e-6f * (1.0f + std::fabs(coordinate)); }

// The columns from lo to hi: a range from the even spacing, one wider on
// each side, narrowed against the coordinates themselves.
void ColumnRange(const std::vector<float>& c, float first, float inverseStep, float lo, float hi, int& from, int& to) {
    // The result is half-open, from included and to excluded. With centres 0, 1, ... 9, lo 2.5 and
    // hi 4.5, the estimate is 2 to 6, widened to 1 to 6 and narrowed to 3 to 5, which is columns 3
    // and 4.
    const int n = static_cast<int>(c.size());
    const float a = (lo - first) * inverseStep, b = (hi - first) * inverseStep;
    // The range checks come before the casts because converting a float that does not fit an int
    // is undefined, and a triangle may lie far outside the columns.
    from = a <= 0.0f ? 0 : a >= static_cast<float>(n) ? n : static_cast<int>(a);
    to = b < 0.0f ? 0 : b >= static_cast<float>(n - 1) ? n : static_cast<int>(b) + 2;
    from = std::max(0, from - 1);
    to = std::min(n, to);
    while (from < to && c[from] < lo) ++from;
    while (to > from && c[to - 1] > hi) --to;
}

// Fills the column lists in two passes over the triangles: the first counts the entries per
// column, the second writes them into arrays of exactly that size. The caller must have set the
// axes and both coordinate lists, neither of them empty, since front() is read here.
void BuildColumns(AxisColumns& cols, const std::vector<Triangle>& tris) {
    const std::size_t nu = cols.colU.size(), nv = cols.colV.size();
    struct Span {
        int u0, u1, v0, v1;
        float lo, hi;
    };
    std::vector<Span> spans(tris.size());
    std::vector<std::uint32_t> count(nu * nv + 1, 0);
    const auto spacing = [](const std::vector<float>& c) {
        // Columns per unit of length, averaged over the whole list: 5 centres from 0 to 1 give 4 /
        // 1 = 4. A single column has no spacing to measure, so 1 stands in and ColumnRange's
        // narrowing settles the matter.
        return c.size() > 1 ? static_cast<float>(c.size() - 1) / (c.back() - c.front()) : 1.0f;
    };
    const float uFirst = cols.colU.front(), vFirst = cols.colV.front();
    const float uInverse = spacing(cols.colU), vInverse = spacing(cols.colV);
    for (std::size_t t = 0; t < tris.size(); ++t) {
        const Triangle& tr = tris[t];
        const float uLo = std::min(std::min(tr.a[cols.u], tr.b[cols.u]), tr.c[cols.u]);
        const float uHi = std::max(std::max(tr.a[cols.u], tr.b[cols.u]), tr.c[cols.u]);
        const float vLo = std::min(std::min(tr.a[cols.v], tr.b[cols.v]), tr.c[cols.v]);
        const float vHi = std::max(std::max(tr.a[cols.v], tr.b[cols.v]), tr.c[cols.v]);
        const float aLo = std::min(std::min(tr.a[cols.axis], tr.b[cols.axis]), tr.c[cols.axis]);
        const float aHi = std::max(std::max(tr.a[cols.axis], tr.b[cols.axis]), tr.c[cols.axis]);
        const float extent = std::max(std::max(uHi - uLo, vHi - vLo), aHi - aLo);
        const float mu = Margin(extent, std::max(std::fabs(uLo), std::fabs(uHi)));
        const float mv = Margin(extent, std::max(std::fabs(vLo), std::fabs(vHi)));
        const float ma = Margin(extent, std::max(std::fabs(aLo), std::fabs(aHi)));
        Span& s = spans[t];
        ColumnRange(cols.colU, uFirst, uInverse, uLo - mu, uHi + mu, s.u0, s.u1);
        ColumnRange(cols.colV, vFirst, vInverse, vLo - mv, vHi + mv, s.v0, s.v1);
        s.lo = aLo - ma;
        s.hi = aHi + ma;
        // Counts are stored one slot up, so that the running sum below turns count[c] into the
        // start of column c. Columns with 2, 0 and 3 entries give 0, 2, 0, 3 here and 0, 2, 2, 5
        // after the sum.
        for (int iu = s.u0; iu < s.u1; ++iu)
            for (int iv = s.v0; iv < s.v1; ++iv) ++count[cols.Column(iu, iv) + 1];
    }
    for (std::size_t i = 1; i < count.size(); ++i) count[i] += count[i - 1];
    // Must be copied before the second pass, which uses count as a write cursor and moves each
    // start forward to the end of its column.
    cols.offsets = count;
    cols.triangles.resize(count.back());
    cols.lo.resize(count.back());
    cols.hi.resize(count.back());
    for (std::size_t t = 0; t < tris.size(); ++t) {
        const Span& s = spans[t];
        for (int iu = s.u0; iu < s.u1; ++iu)
            for (int iv = s.v0; iv < s.v1; ++iv) {
                const std::uint32_t at = count[cols.Column(iu, iv)]++;
                cols.triangles[at] = static_cast<std::uint32_t>(t);
                cols.lo[at] = s.lo;
                cols.hi[at] = s.hi;
            }
    }
    cols.longest.assign(nu * nv, 0.0f);
    std::vector<std::uint32_t> order, tri;
    std::vector<float> lo, hi;
    for (std::size_t col = 0; col < nu * nv; ++col) {
        const std::uint32_t b = cols.offsets[col], e = cols.offsets[col + 1];
        // Sorts a permutation of positions rather than the entries, because three parallel arrays
        // have to follow the same order. Equal starts keep their fill order, which is ascending
        // triangle index.
        if (e - b > 1) {
            order.resize(e - b);
            for (std::uint32_t i = 0; i < e - b; ++i) order[i] = b + i;
            std::sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
                return cols.lo[x] < cols.lo[y] || (cols.lo[x] == cols.lo[y] && x < y);
            });
            tri.clear();
            lo.clear();
            hi.clear();
            // The sorted entries are gathered in scratch vectors first; writing them straight into
            // the column would overwrite entries still to be read.
            for (std::uint32_t i : order) {
                tri.push_back(cols.triangles[i]);
                lo.push_back(cols.lo[i]);
                hi.push_back(cols.hi[i]);
            }
            std::copy(tri.begin(), tri.end(), cols.triangles.begin() + b);
            std::copy(lo.begin(), lo.end(), cols.lo.begin() + b);
            std::copy(hi.begin(), hi.end(), cols.hi.begin() + b);
        }
        // Measured from the widened ends, as Cast compares against those. A column without
        // candidates stays at 0.
        for (std::uint32_t i = b; i < e; ++i) cols.longest[col] = std::max(cols.longest[col], cols.hi[i] - cols.lo[i]);
    }
}

struct RayAnswer {
    // Stays -1 when nothing was hit, and hit then carries no result.
    int triangle = -1;
    engine::TriangleRayHit hit;
};

// The nearest front face along the ray within maxT, equally near ones going
// to the lowest triangle index: the engine's mesh-collider answer.
RayAnswer Cast(const AxisColumns& cols, const std::vector<Triangle>& tris, std::size_t column, const Vec3& origin,
               const Vec3& direction, float maxT) {
    RayAnswer best;
    // maxT counts in multiples of direction, so the far end is found by scaling. A ray may run
    // down the axis, hence the min and max that order the two ends.
    const float end = origin[cols.axis] + direction[cols.axis] * maxT;
    const float segLo = std::min(origin[cols.axis], end), segHi = std::max(origin[cols.axis], end);
    const auto first = cols.lo.begin() + cols.offsets[column];
    const auto last = cols.lo.begin() + cols.offsets[column + 1];
    // Candidates that start more than the longest extent before the segment end before it too.
    // With a segment starting at 5 and a longest extent of 2, the search skips those with lo below
    // 3.
    const auto from = std::lower_bound(first, last, segLo - cols.longest[column]);
    for (auto at = static_cast<std::uint32_t>(from - cols.lo.begin()); at < cols.offsets[column + 1]; ++at) {
        // The column is sorted by lo, so the later candidates start past the segment as well and
        // the loop can stop. The ends are unsorted, so the next test may just skip one candidate.
        if (cols.lo[at] > segHi) break;
        if (cols.hi[at] < segLo) continue;
        const std::uint32_t t = cols.triangles[at];
        engine::TriangleRayHit h;
        if (!engine::IntersectRayTriangle(origin, direction, maxT, tris[t].a, tris[t].b, tris[t].c, h)) continue;
        if (!h.front) continue;
        // Candidates arrive in order of lo, not of triangle index, so equal distances need the
        // explicit index comparison to give an answer that does not depend on the sorting.
        if (best.triangle >= 0 && (h.t > best.hit.t || (h.t == best.hit.t && static_cast<int>(t) > best.triangle)))
            continue;
        best.triangle = static_cast<int>(t);
        best.hit = h;
    }
    return best;
}

}  // namespace

// A true result can still come with no cells, when the grid is empty or no ray meets a front face.
// out is reset first, so results of an earlier call never remain.
bool FastVoxeliser::Voxelise(const engine::Mesh& mesh, const engine::Texture& texture,
                             const FastVoxeliseSettings& s, FastVoxelModel& out, std::string& error) {
    out = {};
    // Written as a negated comparison so that NaN is refused too: NaN > 0 is false. Infinity
    // passes that half and is stopped by isfinite.
    if (!(s.voxelSize > 0.0f) || !std::isfinite(s.voxelSize)) {
        error = "the voxel size " + std::to_string(s.voxelSize) + " is not above 0";
        return false;
    }
    if (!(s.scale > 0.0f) || !std::isfinite(s.scale)) {
        error = "the model's scale " + std::to_string(s.scale) + " is not above 0";
        return false;
    }
    if (mesh.TriangleCount() == 0) {
        error = "the model has no triangles";
        return false;
    }
    const Vec3 P = s.position;
    const Vec3 S{s.scale, s.scale, s.scale};

    // The renderer's world bounds and the generator's grid loops.
    const engine::Bounds bounds = mesh.LocalBounds().Transformed(engine::Mat4::TRS(P, engine::Quat::Identity(), S));
    const Vec3 size = bounds.Size();
    // The volume of the world bounds in cubic units, with no part played by voxelSize: a box of 2
    // by 3 by 1.5 gives 9.
    out.maxVoxelCount = static_cast<int>(std::nearbyint(size.x * size.y * size.z));
    // Estimated in double and checked before the grid is laid out, so a tiny voxel size is refused
    // instead of filling memory. A box of 10 units a side with voxels of 0.5 gives 20 * 20 * 20 =
    // 8000 cells.
    double estimate = 1;
    for (int a = 0; a < 3; ++a) estimate *= std::ceil((bounds.max[a] - bounds.min[a]) / s.voxelSize);
    if (estimate > kMaxCells) {
        error = "the grid would hold " + std::to_string(static_cast<long long>(estimate)) + " cells, more than the limit of " +
                std::to_string(static_cast<long long>(kMaxCells));
        return false;
    }
    std::vector<float> centre[3];
    for (int a = 0; a < 3; ++a) {
        const float half = s.generatorScale[a] * 0.5f;
        // The step is added up repeatedly on purpose: bounds.min + i * voxelSize rounds
        // differently and could shift a centre or even change the number of cells.
        for (float g = bounds.min[a]; g < bounds.max[a]; g += s.voxelSize) {
            // Far from zero a small step vanishes in rounding and the loop would never end: in
            // float, 16777216 + 1 is still 16777216.
            if (g + s.voxelSize == g) {
                error = "the voxel size is too small for the model's coordinates";
                return false;
            }
            // A cell made at g under the parent at P, then moved by half the generator's scale.
            const float placed = (g - P[a]) + P[a];
            // Subtracting and re-adding P cancels on paper but not in float, where each operation
            // may round. Simplifying the expression could change the last bits of the positions.
            centre[a].push_back(((placed + half) - P[a]) + P[a]);
        }
    }
    const int n[3] = {static_cast<int>(centre[0].size()), static_cast<int>(centre[1].size()),
                      static_cast<int>(centre[2].size())};
    out.gridCells = static_cast<std::size_t>(n[0]) * n[1] * n[2];
    if (out.gridCells == 0) return true;

    std::vector<Triangle> tris(mesh.TriangleCount());
    const auto& positions = mesh.Positions();
    const auto& indices = mesh.Indices();
    for (std::size_t t = 0; t < tris.size(); ++t)
        tris[t] = {positions[indices[t * 3]], positions[indices[t * 3 + 1]], positions[indices[t * 3 + 2]]};
    // Needs one coordinate pair per vertex, as the lookup below uses vertex indices. Otherwise uv
    // keeps its default value for each hit.
    const bool hasUvs = mesh.Uvs().size() == positions.size();

    // Mesh-space coordinates of the cells' lines: the collider's pose undone.
    std::vector<float> meshCentre[3];
    // The scale is known to be above 0 here, so the division keeps the centres in ascending order,
    // which ColumnRange relies on.
    for (int a = 0; a < 3; ++a)
        for (float c : centre[a]) meshCentre[a].push_back((c - P[a]) / S[a]);
    AxisColumns columns[3];
    {
        const auto build = [&](int a) {
            AxisColumns& c = columns[a];
            c.axis = a;
            // Gives the two axes other than a, the lower one first: 0 pairs with 1 and 2, 1 with 0
            // and 2, 2 with 0 and 1. The lookups through at[cols.u] and at[cols.v] depend on this
            // pairing.
            c.u = a == 0 ? 1 : 0;
            c.v = a == 2 ? 1 : 2;
            c.colU = meshCentre[c.u];
            c.colV = meshCentre[c.v];
            BuildColumns(c, tris);
        };
        // The three axes apart; with two threads the helper takes the two smaller ones.
        std::vector<std::thread> helpers;
        // Each build writes its own element of columns and reads shared data that nobody changes,
        // so no lock is needed. The joins below must finish before the first Cast.
        if (s.threads >= 3) {
            helpers.emplace_back(build, 1);
            helpers.emplace_back(build, 2);
        } else if (s.threads == 2) {
            helpers.emplace_back([&] {
                build(1);
                build(2);
            });
        }
        build(0);
        if (s.threads < 2) {
            build(1);
            build(2);
        }
        for (auto& h : helpers) h.join();
    }

    // The touching test's directions, in its order: up, down, left, right, forward, back.
    static constexpr int kAxis[6] = {1, 1, 0, 0, 2, 2};
    // Says on which side of the cell the ray starts; the ray then travels the opposite way. Entry
    // 2 is axis 0 with -1: it starts at lower x and runs towards higher x.
    static constexpr float kSign[6] = {1, -1, -1, 1, 1, -1};
    // Reaches from one voxel size outside the centre to one voxel size beyond it. A cell at x = 3
    // with voxels of 0.5 is probed from 3.5 to 2.5, a length of 1.
    const float touchLength = 2.0f * s.voxelSize;

    // Handles the cells with x index from x0 up to, not including, x1. Several threads run it at
    // once; each appends to its own vector and otherwise reads shared data.
    const auto work = [&](int x0, int x1, std::vector<FastVoxelCell>& cells) {
        for (int i = x0; i < x1; ++i)
            for (int j = 0; j < n[1]; ++j)
                for (int k = 0; k < n[2]; ++k) {
                    const int at[3] = {i, j, k};
                    const Vec3 p{centre[0][i], centre[1][j], centre[2][k]};
                    int touching[6];
                    int count = 0;
                    for (int d = 0; d < 6; ++d) {
                        const int a = kAxis[d];
                        const AxisColumns& cols = columns[a];
                        Vec3 origin{meshCentre[0][i], meshCentre[1][j], meshCentre[2][k]};
                        origin[a] = ((p[a] + kSign[d] * s.voxelSize) - P[a]) / S[a];
                        Vec3 direction;
                        // Dividing by the scale keeps the ray parameter in world units although
                        // the triangles are in mesh space. At scale 2 the direction is 0.5 long,
                        // so a maxT of 1 covers 0.5 in the mesh, which is 1 in the world.
                        direction[a] = -kSign[d] / S[a];
                        const std::size_t column = cols.Column(at[cols.u], at[cols.v]);
                        if (Cast(cols, tris, column, origin, direction, touchLength).triangle >= 0) touching[count++] = d;
                    }
                    if (count == 0) continue;
                    Color sum(0, 0, 0, 0);
                    for (int q = 0; q < count; ++q) {
                        const int d = touching[q];
                        const int a = kAxis[d];
                        const AxisColumns& cols = columns[a];
                        Vec3 origin{meshCentre[0][i], meshCentre[1][j], meshCentre[2][k]};
                        // The colour ray starts one world unit from the centre whatever the voxel
                        // size, and with a length of 1 it ends at the centre. A direction that
                        // touched can therefore miss here, for instance when its face lies behind
                        // the centre.
                        origin[a] = ((p[a] + kSign[d]) - P[a]) / S[a];
                        Vec3 direction;
                        direction[a] = -kSign[d] / S[a];
                        const RayAnswer hit = Cast(cols, tris, cols.Column(at[cols.u], at[cols.v]), origin, direction, 1.0f);
                        // A miss leaves sum alone, while count remains the number of touching
                        // directions.
                        if (hit.triangle < 0) continue;
                        Vec2 uv;
                        if (hasUvs) {
                            const auto& uvs = mesh.Uvs();
                            // tris was filled in the order of the index list, so triangle t has
                            // its corners at indices 3t, 3t + 1 and 3t + 2.
                            const std::size_t t3 = static_cast<std::size_t>(hit.triangle) * 3;
                            uv = engine::InterpolateUv(uvs[indices[t3]], uvs[indices[t3 + 1]], uvs[indices[t3 + 2]],
                                                       hit.hit.barycentric);
                        }
                        VoxelPreProcessor::Accumulate(sum, VoxelPreProcessor::ReadTexel(texture, uv));
                    }
                    FastVoxelCell cell;
                    cell.position = p;
                    cell.color = VoxelPreProcessor::Quantise(VoxelPreProcessor::Average(sum, count), s.colorLevel);
                    cell.touching = count;
                    cells.push_back(cell);
                }
    };
    // Never more threads than x layers, and at least one: a request for 8 with 3 layers gives 3.
    const int threads = std::clamp(s.threads, 1, std::max(1, n[0]));
    std::vector<std::vector<FastVoxelCell>> parts(static_cast<std::size_t>(threads));
    {
        std::vector<std::thread> pool;
        // Neighbouring slabs share their boundary expression, so no layer is lost or done twice:
        // 10 layers on 3 threads split into 0 to 3, 3 to 6 and 6 to 10. The calling thread takes
        // the first.
        for (int t = 1; t < threads; ++t)
            pool.emplace_back(work, n[0] * t / threads, n[0] * (t + 1) / threads, std::ref(parts[t]));
        work(0, n[0] / threads, parts[0]);
        for (auto& th : pool) th.join();
    }
    // Joining by slab number restores the x, then y, then z order of a single-threaded run, so the
    // thread count does not affect the result.
    for (auto& part : parts) out.cells.insert(out.cells.end(), part.begin(), part.end());
    if (out.cells.empty()) return true;

    // Grid indices as EnemyData::SetPositionIndex writes them: the first
    // cell's world bounds measure the voxel (a unit cube scaled by voxelSize).
    const Vec3 first = out.cells.front().position;
    const Vec3 extents{s.voxelSize * 0.5f, s.voxelSize * 0.5f, s.voxelSize * 0.5f};
    // Far from zero this can differ slightly from voxelSize because of rounding. The indices below
    // are divided by the measured value, so the two are not interchangeable.
    out.measuredVoxelSize = (first + extents) - (first - extents);
    const float big = std::numeric_limits<float>::max();
    Vec3 origin{big, big, big};
    // The minimum is taken per axis, so it need not be the position of an existing cell. It makes
    // the lowest index on each axis 0.
    for (const FastVoxelCell& c : out.cells) origin = engine::Min(origin, c.position);
    for (FastVoxelCell& c : out.cells) {
        // With a measured size of 0.5 and an origin at x = 1.25, a cell at x = 2.75 gets 1.5 / 0.5
        // = 3. Rounding to the nearest integer absorbs small float errors that a plain cast would
        // turn into 2.
        const Vec3 q{(c.position.x - origin.x) / out.measuredVoxelSize.x, (c.position.y - origin.y) / out.measuredVoxelSize.y,
                     (c.position.z - origin.z) / out.measuredVoxelSize.z};
        c.index = {static_cast<int>(std::nearbyint(q.x)), static_cast<int>(std::nearbyint(q.y)),
                   static_cast<int>(std::nearbyint(q.z))};
    }
    return true;
}

}  // namespace VoxelTools

/*
 * Breaks a unit cube centred on the origin into Voronoi cells, one for each seed point. Random
 * seeds are spread out, moved to the centroids of their cells a number of times, and then each
 * final cell is turned into a named mesh around its own centre of mass. The cells are cut from the
 * same cube by shared bisecting planes, so they fill it without overlap. The random numbers start
 * from options.seed, so equal options give equal fragments.
 */
#include "apps/content-builder/CubeFracture.h"

#include <cmath>
#include <cstdio>

#include "apps/content-builder/ConvexPolyhedron.h"
#include "apps/content-builder/SeededRandom.h"
#include "engine/core/Log.h"

namespace content {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kHalf = 0.5f;
// Seeds stay off the cube's surface so every cell is a proper solid.
constexpr float kSeedMargin = 0.1f;
constexpr int kMaxSeedTries = 10000;

ConvexPolyhedron VoronoiCell(const std::vector<Vec3>& seeds, std::size_t i) {
    ConvexPolyhedron cell = ConvexPolyhedron::Box({-kHalf, -kHalf, -kHalf}, {kHalf, kHalf, kHalf});
    for (std::size_t j = 0; j < seeds.size() && !cell.IsEmpty(); ++j) {
        if (j == i) continue;
        const Vec3 normal = (seeds[j] - seeds[i]).Normalized();
        const Vec3 mid = (seeds[i] + seeds[j]) * 0.5f;
        // The normal points towards the other seed, so the half that is kept is the one nearer
        // seed i. Seeds at x = -0.2 and 0.4 with equal y and z meet at 0.1, and the first keeps x
        // <= 0.1.
        cell.Clip({normal, engine::Dot(normal, mid)});
    }
    return cell;
}

std::vector<Vec3> RandomSeeds(const CubeFractureOptions& options) {
    SeededRandom random(options.seed);
    const double extent = kHalf - kSeedMargin;
    std::vector<Vec3> seeds;
    float spacing = options.minSeedSpacing;
    int tries = 0;
    while (static_cast<int>(seeds.size()) < options.pieceCount) {
        const Vec3 p{static_cast<float>(random.Range(-extent, extent)), static_cast<float>(random.Range(-extent, extent)),
                     static_cast<float>(random.Range(-extent, extent))};
        bool farEnough = true;
        for (const Vec3& q : seeds) farEnough = farEnough && (p - q).Magnitude() >= spacing;
        if (farEnough) seeds.push_back(p);
        // Too many pieces for the spacing: relax it rather than loop for ever.
        if (++tries > kMaxSeedTries) {
            // Tries count every draw since the last halving, accepted ones too. Seeds already
            // placed stay; only later ones may sit closer.
            spacing *= 0.5f;
            tries = 0;
        }
    }
    return seeds;
}

// Projects along the normal's largest axis, with ties going to x and then y. Adding kHalf maps the
// cube's -0.5..0.5 to 0..1.
Vec2 PlanarUv(const Vec3& p, const Vec3& normal) {
    const float ax = std::abs(normal.x), ay = std::abs(normal.y), az = std::abs(normal.z);
    if (ax >= ay && ax >= az) return {p.z + kHalf, p.y + kHalf};
    if (ay >= az) return {p.x + kHalf, p.z + kHalf};
    return {p.x + kHalf, p.y + kHalf};
}

MeshData FlatMesh(const ConvexPolyhedron& cell, const Vec3& centre) {
    MeshData mesh;
    for (const PolyhedronFace& face : cell.Faces()) {
        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
        // Vertices are not shared between faces, because each needs its own face's normal for flat
        // shading. The uv uses the position in the cube, not the shifted one, so a texture runs on
        // across neighbouring pieces.
        for (const Vec3& v : face.vertices) {
            mesh.positions.push_back(v - centre);
            mesh.normals.push_back(face.normal);
            mesh.uvs.push_back(PlanarUv(v, face.normal));
        }
        // A fan from the first vertex works because faces are convex; five vertices give three
        // triangles.
        for (std::uint32_t k = 1; k + 1 < face.vertices.size(); ++k) {
            mesh.indices.push_back(base);
            mesh.indices.push_back(base + k);
            mesh.indices.push_back(base + k + 1);
        }
    }
    return mesh;
}

}  // namespace

// Index 0 has no suffix, and 7 gives Cube_cell.007.
std::string CubeFracture::PieceName(int index) {
    if (index == 0) return "Cube_cell";
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%03d", index);
    return std::string("Cube_cell") + suffix;
}

std::vector<Vec3> CubeFracture::Seeds(const CubeFractureOptions& options) {
    if (options.pieceCount < 1) return {};
    std::vector<Vec3> seeds = RandomSeeds(options);
    for (int step = 0; step < options.relaxSteps; ++step) {
        std::vector<Vec3> relaxed;
        // All centroids are taken from the old seeds before any is replaced; updating in place
        // would make the result depend on the order.
        for (std::size_t i = 0; i < seeds.size(); ++i) relaxed.push_back(VoronoiCell(seeds, i).Centroid());
        seeds = std::move(relaxed);
    }
    return seeds;
}

std::vector<CubeFragment> CubeFracture::Build(const CubeFractureOptions& options) {
    if (options.pieceCount < 1) {
        engine::Log::Error("Cube fracture: piece count {0} is not positive; no fragments made", options.pieceCount);
        return {};
    }
    const std::vector<Vec3> seeds = Seeds(options);
    std::vector<CubeFragment> fragments;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        const ConvexPolyhedron cell = VoronoiCell(seeds, i);
        CubeFragment fragment;
        fragment.name = PieceName(static_cast<int>(i));
        // The centre has to be set before the mesh, which is stored relative to it. It is the
        // cell's centroid, which need not coincide with the seed.
        fragment.centre = cell.Centroid();
        fragment.mesh = FlatMesh(cell, fragment.centre);
        fragment.volume = static_cast<float>(cell.Volume());
        fragments.push_back(std::move(fragment));
    }
    return fragments;
}

}  // namespace content

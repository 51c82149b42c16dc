/*
 * Fills a grid with palette indices and turns the blocks' outer surface into a textured mesh. The
 * shape methods write through Set, which drops cells outside the grid, so shapes may overhang it;
 * where shapes overlap, the later one wins. Build reads through At, which reports empty outside
 * the grid, so blocks on the border get their outer faces too. Build changes no cells and can be
 * called again after more drawing.
 */
#include "apps/content-builder/BlockModel.h"

#include <algorithm>
#include <cmath>

namespace content {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr int kTextureCells = 4;  // palette patches per row of the texture
constexpr int kPatch = 4;         // texels per patch side
}  // namespace

const std::vector<Color>& BlockModel::Palette() {
    // The order must match the Colour enum, shifted by one because 0 means empty: Red is 1 and
    // sits at entry 0.
    static const std::vector<Color> palette = {
        {1, 0.25f, 0.25f},   {1, 0.5f, 0},        {1, 0.75f, 0},       {0.25f, 0.75f, 0.25f},
        {0, 0.5f, 0.25f},    {0.25f, 0.5f, 1},    {0.5f, 1, 1},    {0.5f, 0.25f, 0.75f},
        {1, 0.5f, 0.75f},    {1, 1, 1},           {0.25f, 0.25f, 0.25f}, {0.5f, 0.25f, 0},
        {0.75f, 0.5f, 0.25f}, {0.5f, 0.5f, 0.5f}, {1, 1, 0.5f},       {0, 0, 0},
    };
    return palette;
}

BlockModel::BlockModel(std::string name, int sx, int sy, int sz)
    : _name(std::move(name)), _sx(sx), _sy(sy), _sz(sz), _cells(static_cast<size_t>(sx) * sy * sz, 0) {}

void BlockModel::Set(int x, int y, int z, int c) {
    if (x < 0 || y < 0 || z < 0 || x >= _sx || y >= _sy || z >= _sz) return;
    // x runs fastest, then y, then z: in a 4 x 3 x 2 grid, cell (1, 2, 1) lands at (1 * 3 + 2) * 4
    // + 1 = 21. The colour is cut to a byte and not checked against the palette, so callers must
    // stay within 0..16 for Build.
    _cells[(static_cast<size_t>(z) * _sy + y) * _sx + x] = static_cast<unsigned char>(c);
}

int BlockModel::At(int x, int y, int z) const {
    if (x < 0 || y < 0 || z < 0 || x >= _sx || y >= _sy || z >= _sz) return 0;
    return _cells[(static_cast<size_t>(z) * _sy + y) * _sx + x];
}

int BlockModel::Filled() const {
    return static_cast<int>(std::count_if(_cells.begin(), _cells.end(), [](unsigned char c) { return c != 0; }));
}

void BlockModel::Box(int x0, int y0, int z0, int x1, int y1, int z1, int c) {
    for (int z = z0; z <= z1; ++z)
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Set(x, y, z, c);
}

void BlockModel::Paint(int x0, int y0, int z0, int x1, int y1, int z1, int c) {
    for (int z = z0; z <= z1; ++z)
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (At(x, y, z)) Set(x, y, z, c);
}

void BlockModel::Ellipsoid(float cx, float cy, float cz, float rx, float ry, float rz, int c) {
    for (int z = 0; z < _sz; ++z)
        for (int y = 0; y < _sy; ++y)
            for (int x = 0; x < _sx; ++x) {
                // A cell counts as inside when its centre does, hence the 0.5. Along the x axis,
                // cx = 2 and rx = 2 take cells 0 to 3, whose centres are at most 1.5 away. The
                // radii are divisors and must not be zero.
                const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry, dz = (z + 0.5f - cz) / rz;
                if (dx * dx + dy * dy + dz * dz <= 1.0f) Set(x, y, z, c);
            }
}

void BlockModel::CylinderY(float cx, float cz, float r, int y0, int y1, int c) {
    for (int z = 0; z < _sz; ++z)
        for (int x = 0; x < _sx; ++x) {
            const float dx = x + 0.5f - cx, dz = z + 0.5f - cz;
            if (dx * dx + dz * dz <= r * r)
                for (int y = y0; y <= y1; ++y) Set(x, y, z, c);
        }
}

void BlockModel::CylinderZ(float cx, float cy, float r, int z0, int z1, int c) {
    for (int y = 0; y < _sy; ++y)
        for (int x = 0; x < _sx; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            if (dx * dx + dy * dy <= r * r)
                for (int z = z0; z <= z1; ++z) Set(x, y, z, c);
        }
}

void BlockModel::CylinderX(float cy, float cz, float r, int x0, int x1, int c) {
    for (int z = 0; z < _sz; ++z)
        for (int y = 0; y < _sy; ++y) {
            const float dy = y + 0.5f - cy, dz = z + 0.5f - cz;
            if (dy * dy + dz * dz <= r * r)
                for (int x = x0; x <= x1; ++x) Set(x, y, z, c);
        }
}

void BlockModel::MirrorX() {
    // Empty cells are copied too, so whatever stood in the upper half is replaced. With an odd
    // width the middle column stays as it is: for width 5, columns 0 and 1 go to 4 and 3.
    for (int z = 0; z < _sz; ++z)
        for (int y = 0; y < _sy; ++y)
            for (int x = 0; x < _sx / 2; ++x) Set(_sx - 1 - x, y, z, At(x, y, z));
}

TexturedModel BlockModel::Build() const {
    TexturedModel model;
    model.name = _name;
    // Rounds up so that a part-filled last row still gets its texels; 16 colours give 4 rows and a
    // 16 x 16 image.
    const int rows = static_cast<int>((Palette().size() + kTextureCells - 1) / kTextureCells);
    model.texture = Image(kTextureCells * kPatch, rows * kPatch, Color(1, 1, 1));
    for (size_t i = 0; i < Palette().size(); ++i)
        for (int y = 0; y < kPatch; ++y)
            for (int x = 0; x < kPatch; ++x)
                model.texture.SetPixel(static_cast<int>(i % kTextureCells) * kPatch + x,
                                       static_cast<int>(i / kTextureCells) * kPatch + y, Palette()[i]);
    const auto uvOf = [&](int c) {
        // Undoes the shift by one, so c must not be 0. Colour 6 is entry 5, in column 1 of row 1,
        // giving u = 0.375 and v = 0.625, the middle of its patch and clear of the neighbouring
        // colours.
        const int i = c - 1;
        // Image rows run top first; uv v = 0 is the bottom row.
        const float u = ((i % kTextureCells) + 0.5f) / kTextureCells;
        const float v = 1.0f - ((i / kTextureCells) + 0.5f) / rows;
        return Vec2{u, v};
    };
    MeshData& mesh = model.mesh;
    const int size[3] = {_sx, _sy, _sz};
    // Greedy quads per axis, side and slice.
    for (int axis = 0; axis < 3; ++axis) {
        // Taking the axes in cyclic order makes u cross v point along +axis for all three; the
        // corner order of the triangles below relies on it.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            const int step = side == 0 ? -1 : 1;
            for (int s = 0; s < size[axis]; ++s) {
                // Holds the colour of each cell in this slice whose face on this side is exposed,
                // and 0 elsewhere.
                std::vector<int> mask(static_cast<size_t>(size[u]) * size[v], 0);
                for (int b = 0; b < size[v]; ++b)
                    for (int a = 0; a < size[u]; ++a) {
                        int p[3];
                        p[axis] = s;
                        p[u] = a;
                        p[v] = b;
                        const int c = At(p[0], p[1], p[2]);
                        if (!c) continue;
                        // A filled neighbour on this side hides the face, whatever its colour.
                        p[axis] += step;
                        if (At(p[0], p[1], p[2])) continue;
                        mask[static_cast<size_t>(b) * size[u] + a] = c;
                    }
                // Each unclaimed cell grows into a rectangle, first along u, then along v. For
                // rows 1 1 2 and 1 1 0, the first quad covers the 2 x 2 block of 1s and the second
                // the single 2.
                for (int b = 0; b < size[v]; ++b)
                    for (int a = 0; a < size[u];) {
                        const int c = mask[static_cast<size_t>(b) * size[u] + a];
                        if (!c) {
                            ++a;
                            continue;
                        }
                        int w = 1;
                        while (a + w < size[u] && mask[static_cast<size_t>(b) * size[u] + a + w] == c) ++w;
                        int h = 1;
                        // A further row joins only if all w of its cells have the same colour; the
                        // first mismatch ends the growth.
                        for (bool grow = true; grow && b + h < size[v]; ) {
                            for (int k = 0; k < w; ++k)
                                if (mask[static_cast<size_t>(b + h) * size[u] + a + k] != c) grow = false;
                            if (grow) ++h;
                        }
                        // Clearing the claimed cells keeps the scan of later rows from drawing
                        // them again.
                        for (int hh = 0; hh < h; ++hh)
                            for (int k = 0; k < w; ++k) mask[static_cast<size_t>(b + hh) * size[u] + a + k] = 0;
                        // Cell s spans s to s + 1, so its lower face lies at s and its upper one
                        // at s + 1.
                        const float plane = static_cast<float>(side == 0 ? s : s + 1);
                        const auto corner = [&](int da, int db) {
                            Vec3 q;
                            q[axis] = plane;
                            q[u] = static_cast<float>(a + da);
                            q[v] = static_cast<float>(b + db);
                            return q;
                        };
                        // Taken before the corners are added, so it is the index of the quad's
                        // first one. Quads share no vertices, since neighbours may need different
                        // uvs at the same point.
                        const auto base = static_cast<std::uint32_t>(mesh.positions.size());
                        const Vec3 quad[4] = {corner(0, 0), corner(w, 0), corner(w, h), corner(0, h)};
                        for (const Vec3& q : quad) {
                            mesh.positions.push_back(q);
                            mesh.uvs.push_back(uvOf(c));
                        }
                        // Cross(b - a, c - a) along +axis for this corner order: flip for the lower side.
                        if (side == 1) {
                            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
                        } else {
                            for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) mesh.indices.push_back(base + i);
                        }
                        a += w;
                    }
            }
        }
    }
    return model;
}

}  // namespace content

#include "apps/content-builder/ProceduralModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

using engine::Color;
using engine::Cross;
using engine::Dot;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr double kPiD = std::numbers::pi;

// Geometry is worked out in double and rounded to float once: in float, one last
// bit could differ with how the build evaluates (sine and cosine folded while
// compiling or called at run time, products fused or not), and a value near a
// six-digit tie would then be written as other text.
float F(double v) { return static_cast<float>(v); }

namespace palette {
constexpr Color Red{0.91f, 0.16f, 0.18f};
constexpr Color DarkRed{0.62f, 0.08f, 0.10f};
constexpr Color Yellow{1.00f, 0.82f, 0.10f};
constexpr Color Blue{0.13f, 0.45f, 0.95f};
constexpr Color Green{0.20f, 0.78f, 0.30f};
constexpr Color Orange{1.00f, 0.55f, 0.10f};
constexpr Color Rust{0.75f, 0.33f, 0.05f};
constexpr Color Navy{0.10f, 0.18f, 0.55f};
constexpr Color White{0.98f, 0.98f, 0.96f};
constexpr Color Cream{1.00f, 0.92f, 0.72f};
constexpr Color Gold{0.95f, 0.65f, 0.25f};
constexpr Color Brown{0.50f, 0.28f, 0.12f};
constexpr Color Sky{0.55f, 0.85f, 1.00f};
}  // namespace palette

// A point of a revolved outline: distance from the y axis, height, and the
// texture's v there.
struct ProfilePoint {
    float r, y, v;
};

// Revolves a smooth run of outline about the y axis, u running once around.
// The outline goes from the bottom towards the top with the solid on its left
// (seen with r to the right and y up); separate runs meet at sharp creases.
void AddRevolution(MeshData& mesh, const std::vector<ProfilePoint>& run, int segments) {
    const std::size_t n = run.size();
    struct Normal {
        double radial = 0, vertical = 0;
    };
    std::vector<Normal> normals(n);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const double dr = static_cast<double>(run[k + 1].y) - run[k].y;
        const double dv = -(static_cast<double>(run[k + 1].r) - run[k].r);
        const double length = std::max(1e-9, std::sqrt(dr * dr + dv * dv));
        for (const std::size_t at : {k, k + 1}) {
            normals[at].radial += dr / length;
            normals[at].vertical += dv / length;
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (run[k].r == 0.0f) normals[k] = {0.0, normals[k].vertical >= 0.0 ? 1.0 : -1.0};
        const double length =
            std::max(1e-9, std::sqrt(normals[k].radial * normals[k].radial + normals[k].vertical * normals[k].vertical));
        normals[k] = {normals[k].radial / length, normals[k].vertical / length};
    }

    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t k = 0; k < n; ++k) {
        for (int j = 0; j <= segments; ++j) {
            // The seam column repeats column 0 exactly so the surface stays closed.
            const double angle = 2.0 * kPiD * (j % segments) / segments;
            const double c = std::cos(angle), s = std::sin(angle);
            mesh.positions.push_back({F(run[k].r * c), run[k].y, F(run[k].r * s)});
            mesh.normals.push_back({F(normals[k].radial * c), F(normals[k].vertical), F(normals[k].radial * s)});
            mesh.uvs.push_back({static_cast<float>(j) / static_cast<float>(segments), run[k].v});
        }
    }
    const auto at = [&](std::size_t k, int j) { return base + static_cast<std::uint32_t>(k) * stride + j; };
    for (std::size_t k = 0; k + 1 < n; ++k) {
        for (int j = 0; j < segments; ++j) {
            const std::uint32_t a = at(k, j), b = at(k, j + 1), c = at(k + 1, j + 1), d = at(k + 1, j);
            // On the axis a ring shrinks to a point and one triangle of the quad vanishes.
            if (run[k + 1].r > 0.0f) mesh.indices.insert(mesh.indices.end(), {a, d, c});
            if (run[k].r > 0.0f) mesh.indices.insert(mesh.indices.end(), {a, c, b});
        }
    }
}

// A rectangle of the texture, inset so that nearest-texel lookups on its edge
// stay inside the patch painted for it.
struct AtlasRegion {
    float u0, v0, u1, v1;

    static AtlasRegion Quadrant(int column, int row) {
        constexpr float kInset = 2.0f / ProceduralModel::kTextureSize;
        const float u = 0.5f * static_cast<float>(column), v = 0.5f * static_cast<float>(row);
        return {u + kInset, v + kInset, u + 0.5f - kInset, v + 0.5f - kInset};
    }
    // In double, where the product and sum of these floats are exact: in float the
    // result could round either way depending on how the build evaluates it (fused
    // or not), and a coordinate near a six-digit tie would then be written otherwise.
    Vec2 ToUv(float s, float t) const { return {Lerp(u0, u1, s), Lerp(v0, v1, t)}; }
    static float Lerp(float a, float b, float s) {
        return static_cast<float>(static_cast<double>(a) + static_cast<double>(s) * (static_cast<double>(b) - a));
    }
    Vec2 ToLocal(const Vec2& uv) const { return {(uv.x - u0) / (u1 - u0), (uv.y - v0) / (v1 - v0)}; }
};

// A flat convex face with one normal; its order is fixed here so the winding
// rule of MeshData holds whatever order the caller listed the corners in.
void AddFlatPolygon(MeshData& mesh, std::vector<Vec3> corners, std::vector<Vec2> uvs, const Vec3& outward) {
    if (Dot(Cross(corners[1] - corners[0], corners[2] - corners[0]), outward) < 0.0f) {
        std::reverse(corners.begin(), corners.end());
        std::reverse(uvs.begin(), uvs.end());
    }
    const Vec3 normal = outward.Normalized();
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        mesh.positions.push_back(corners[i]);
        mesh.normals.push_back(normal);
        mesh.uvs.push_back(uvs[i]);
    }
    for (std::uint32_t k = 1; k + 1 < corners.size(); ++k) mesh.indices.insert(mesh.indices.end(), {base, base + k, base + k + 1});
}

bool InBox(const Vec2& p, float s0, float t0, float s1, float t1) {
    return p.x >= s0 && p.x <= s1 && p.y >= t0 && p.y <= t1;
}

// A window of glass in a white frame with a cross bar; false when p lies outside it.
bool PaintWindow(const Vec2& p, float s0, float t0, float s1, float t1, float frame, Color& out) {
    if (!InBox(p, s0, t0, s1, t1)) return false;
    const bool inGlass = InBox(p, s0 + frame, t0 + frame, s1 - frame, t1 - frame);
    const float sMid = 0.5f * (s0 + s1), tMid = 0.5f * (t0 + t1);
    const bool onBar = std::abs(p.x - sMid) < frame * 0.5f || std::abs(p.y - tMid) < frame * 0.5f;
    out = inGlass && !onBar ? palette::Sky : palette::White;
    return true;
}

float WrappedDistance(float a, float b) {
    const float d = std::abs(a - b);
    return std::min(d, 1.0f - d);
}

Image PaintedTexture(const std::function<Color(const Vec2&)>& painter) {
    Image image(ProceduralModel::kTextureSize, ProceduralModel::kTextureSize);
    image.Paint(painter);
    return image;
}

}  // namespace

TexturedModel ProceduralModel::StripedBall() {
    constexpr int kSegments = 32, kRings = 16;
    constexpr float kRadius = 0.5f;
    std::vector<ProfilePoint> outline;
    for (int i = 0; i <= kRings; ++i) {
        const double latitude = -0.5 * kPiD + kPiD * i / kRings;
        const bool pole = i == 0 || i == kRings;
        outline.push_back({pole ? 0.0f : F(kRadius * std::cos(latitude)),
                           i == 0 ? 0.0f : (i == kRings ? 2.0f * kRadius : F(kRadius + kRadius * std::sin(latitude))),
                           static_cast<float>(i) / kRings});
    }
    TexturedModel model{"StripedBall", {}, {}};
    AddRevolution(model.mesh, outline, kSegments);
    model.texture = PaintedTexture([](const Vec2& uv) {
        if (uv.y < 0.1f || uv.y > 0.9f) return palette::White;
        static constexpr Color kGores[] = {palette::Red, palette::Yellow, palette::Blue, palette::Green};
        const int gore = std::clamp(static_cast<int>(uv.x * 8.0f), 0, 7);
        return kGores[gore % 4];
    });
    return model;
}

TexturedModel ProceduralModel::Mushroom() {
    constexpr int kSegments = 32;
    TexturedModel model{"Mushroom", {}, {}};
    AddRevolution(model.mesh, {{0.0f, 0.0f, 0.02f}, {0.2f, 0.0f, 0.1f}}, kSegments);
    AddRevolution(model.mesh,
                  {{0.2f, 0.0f, 0.1f}, {0.19f, 0.12f, 0.17f}, {0.17f, 0.25f, 0.25f}, {0.155f, 0.37f, 0.32f},
                   {0.15f, 0.45f, 0.37f}},
                  kSegments);
    AddRevolution(model.mesh, {{0.15f, 0.45f, 0.40f}, {0.34f, 0.43f, 0.44f}, {0.5f, 0.40f, 0.48f}}, kSegments);
    // The cap: a quarter ellipse from the rim to the crown.
    constexpr int kCapSteps = 8;
    std::vector<ProfilePoint> cap;
    for (int i = 0; i <= kCapSteps; ++i) {
        const double t = 0.5 * kPiD * i / kCapSteps;
        cap.push_back({i == kCapSteps ? 0.0f : F(0.5 * std::cos(t)), F(0.40f + 0.52f * std::sin(t)),
                       0.5f + 0.5f * static_cast<float>(i) / kCapSteps});
    }
    AddRevolution(model.mesh, cap, kSegments);

    model.texture = PaintedTexture([](const Vec2& uv) {
        if (uv.y < 0.39f) return palette::Cream;
        if (uv.y < 0.495f) return palette::Gold;
        // Dots are measured on the cap itself so they look round there, not in uv.
        const float t = std::max(0.0f, (uv.y - 0.5f) / 0.5f) * 0.5f * kPi;
        const float around = 2.0f * kPi * 0.5f * std::cos(t);
        struct CapDot {
            float u, t;
        };
        static constexpr CapDot kDots[] = {{0.0f, 0.45f},   {1 / 6.f, 0.45f}, {2 / 6.f, 0.45f}, {3 / 6.f, 0.45f},
                                        {4 / 6.f, 0.45f}, {5 / 6.f, 0.45f}, {1 / 8.f, 1.0f},  {3 / 8.f, 1.0f},
                                        {5 / 8.f, 1.0f},  {7 / 8.f, 1.0f}};
        constexpr float kDotRadius = 0.075f;
        for (const CapDot& d : kDots) {
            const float dx = WrappedDistance(uv.x, d.u) * around, dy = (t - d.t) * 0.51f;
            if (dx * dx + dy * dy < kDotRadius * kDotRadius) return palette::White;
        }
        if ((0.5f * kPi - t) * 0.51f < kDotRadius) return palette::White;
        return palette::Red;
    });
    return model;
}

TexturedModel ProceduralModel::Barrel() {
    constexpr int kSegments = 24, kSideSteps = 8;
    constexpr float kRadius = 0.34f, kBulge = 0.07f, kHeight = 1.0f;
    constexpr float kLidV = 0.12f, kSideV0 = 0.14f, kSideV1 = 0.86f;
    TexturedModel model{"Barrel", {}, {}};
    AddRevolution(model.mesh, {{0.0f, 0.0f, 0.0f}, {kRadius, 0.0f, kLidV}}, kSegments);
    std::vector<ProfilePoint> side;
    for (int i = 0; i <= kSideSteps; ++i) {
        const float s = static_cast<float>(i) / kSideSteps;
        side.push_back({F(kRadius + kBulge * 4.0 * s * (1.0 - s)), F(static_cast<double>(kHeight) * s),
                        F(kSideV0 + (static_cast<double>(kSideV1) - kSideV0) * s)});
    }
    AddRevolution(model.mesh, side, kSegments);
    AddRevolution(model.mesh, {{kRadius, kHeight, 1.0f - kLidV}, {0.0f, kHeight, 1.0f}}, kSegments);

    model.texture = PaintedTexture([](const Vec2& uv) {
        const bool lid = uv.y < 0.13f || uv.y > 0.87f;
        if (lid) {
            const float fromCentre = (uv.y < 0.5f ? uv.y : 1.0f - uv.y) / kLidV;
            return fromCentre > 0.72f && fromCentre < 0.82f ? palette::Brown : palette::Yellow;
        }
        const float s = (uv.y - kSideV0) / (kSideV1 - kSideV0);
        if ((s > 0.09f && s < 0.19f) || (s > 0.81f && s < 0.91f) || (s > 0.44f && s < 0.56f)) return palette::Navy;
        const float stave = uv.x * 12.0f - std::floor(uv.x * 12.0f);
        return stave < 0.08f ? palette::Rust : palette::Orange;
    });
    return model;
}

TexturedModel ProceduralModel::House() {
    constexpr float kHalfWidth = 0.4f, kHalfDepth = 0.3f, kWallTop = 0.6f, kRidge = 0.95f;
    const AtlasRegion front = AtlasRegion::Quadrant(0, 1), back = AtlasRegion::Quadrant(1, 1),
                      gable = AtlasRegion::Quadrant(0, 0), roof = AtlasRegion::Quadrant(1, 0);
    TexturedModel model{"House", {}, {}};
    MeshData& mesh = model.mesh;

    const float w = kHalfWidth, d = kHalfDepth;
    // The door side faces -z, towards a camera looking along +z.
    AddFlatPolygon(mesh, {{-w, 0, -d}, {w, 0, -d}, {w, kWallTop, -d}, {-w, kWallTop, -d}},
                   {front.ToUv(0, 0), front.ToUv(1, 0), front.ToUv(1, 1), front.ToUv(0, 1)}, {0, 0, -1});
    AddFlatPolygon(mesh, {{w, 0, d}, {-w, 0, d}, {-w, kWallTop, d}, {w, kWallTop, d}},
                   {back.ToUv(0, 0), back.ToUv(1, 0), back.ToUv(1, 1), back.ToUv(0, 1)}, {0, 0, 1});
    const float ridgeT = 1.0f, eaveT = kWallTop / kRidge;
    for (const float side : {1.0f, -1.0f}) {
        const float x = side * w;
        AddFlatPolygon(mesh, {{x, 0, -side * d}, {x, 0, side * d}, {x, kWallTop, side * d}, {x, kRidge, 0}, {x, kWallTop, -side * d}},
                       {gable.ToUv(0, 0), gable.ToUv(1, 0), gable.ToUv(1, eaveT), gable.ToUv(0.5f, ridgeT),
                        gable.ToUv(0, eaveT)},
                       {side, 0, 0});
    }
    for (const float side : {-1.0f, 1.0f}) {
        const float z = side * d;
        AddFlatPolygon(mesh, {{-w, kWallTop, z}, {w, kWallTop, z}, {w, kRidge, 0}, {-w, kRidge, 0}},
                       {roof.ToUv(0, 0), roof.ToUv(1, 0), roof.ToUv(1, 1), roof.ToUv(0, 1)},
                       {0, kHalfDepth, side * (kRidge - kWallTop)});
    }
    // The floor is never seen; it takes the plain wall colour.
    const Vec2 plainWall = front.ToUv(0.03f, 0.3f);
    AddFlatPolygon(mesh, {{-w, 0, -d}, {-w, 0, d}, {w, 0, d}, {w, 0, -d}}, {plainWall, plainWall, plainWall, plainWall},
                   {0, -1, 0});

    model.texture = PaintedTexture([=](const Vec2& uv) {
        Color c = palette::Yellow;
        // Each quadrant of the texture holds one patch of the house.
        const bool top = uv.y >= 0.5f, left = uv.x < 0.5f;
        if (top && left) {
            const Vec2 p = front.ToLocal(uv);
            if (InBox(p, 0.41f, -1.0f, 0.59f, 0.62f)) return InBox(p, 0.53f, 0.28f, 0.56f, 0.33f) ? palette::Yellow : palette::Brown;
            if (PaintWindow(p, 0.1f, 0.42f, 0.3f, 0.78f, 0.03f, c) || PaintWindow(p, 0.7f, 0.42f, 0.9f, 0.78f, 0.03f, c)) return c;
            return palette::Yellow;
        }
        if (top) {
            const Vec2 p = back.ToLocal(uv);
            if (PaintWindow(p, 0.15f, 0.4f, 0.4f, 0.78f, 0.03f, c) || PaintWindow(p, 0.6f, 0.4f, 0.85f, 0.78f, 0.03f, c)) return c;
            return palette::Yellow;
        }
        if (left) {
            const Vec2 p = gable.ToLocal(uv);
            if (PaintWindow(p, 0.33f, 0.22f, 0.67f, 0.5f, 0.04f, c)) return c;
            const float dx = (p.x - 0.5f) * 0.6f, dy = (p.y - 0.77f) * 0.95f;
            const float r2 = dx * dx + dy * dy;
            if (r2 < 0.065f * 0.065f) return r2 < 0.045f * 0.045f ? palette::Sky : palette::White;
            return palette::Yellow;
        }
        // Roof tiles: rows with staggered joints.
        const Vec2 p = roof.ToLocal(uv);
        const float rows = 6.0f;
        const float row = p.y * rows;
        const float inRow = row - std::floor(row);
        const float offset = static_cast<int>(std::floor(row)) % 2 == 0 ? 0.0f : 0.5f;
        const float across = p.x * 10.0f + offset;
        const float inTile = across - std::floor(across);
        return inRow < 0.12f || inTile < 0.05f ? palette::DarkRed : palette::Red;
    });
    return model;
}

std::vector<TexturedModel> ProceduralModel::All() { return {StripedBall(), Mushroom(), Barrel(), House()}; }

}  // namespace content

#include "apps/content-builder/CannonModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace content {

using engine::Color;
using engine::Cross;
using engine::Dot;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBarrelPitch = 40.0f;   // degrees above the horizon
constexpr float kBarrelLength = 1.45f;  // pivot to mouth
const Vec3 kPivot{0.0f, 0.78f, -0.28f};

// One palette cell per colour, left to right.
enum Paint { Barrel, Gold, Cheek, Wood, Hub, Base, Bore, BaseRim, kPaints };
const Color kPalette[kPaints] = {
    {0.20f, 0.36f, 0.72f},  // barrel: a deep toy blue
    {1.00f, 0.78f, 0.24f},  // bands and trim
    {0.90f, 0.25f, 0.20f},  // red cheeks of the carriage
    {0.55f, 0.30f, 0.14f},  // wheels
    {0.88f, 0.60f, 0.00f},  // wheel hubs
    {0.30f, 0.33f, 0.48f},  // round base
    {0.07f, 0.07f, 0.13f},  // inside the bore
    {0.95f, 0.95f, 0.98f},  // white rim of the base
};
constexpr int kCell = 8;

Vec2 UvOf(Paint p) { return {(static_cast<float>(p) + 0.5f) / static_cast<float>(kPaints), 0.5f}; }

struct Axis {
    Vec3 origin, along, side, up;  // `side` and `up` span the plane across `along`
};

Axis MakeAxis(Vec3 origin, Vec3 along) {
    along = along.Normalized();
    const Vec3 helper = std::abs(along.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 side = Cross(helper, along).Normalized();
    return {origin, along, side, Cross(along, side)};
}

// Adds a triangle facing the way its corners' normals point.
void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 face = Cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (face.SqrMagnitude() < 1e-14f) return;
    const Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (Dot(face, n) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Revolves a profile (distance from the axis, position along it) about the
// axis. The profile runs with the solid on its left, so (dh, -dr) points out.
void Revolve(MeshData& m, const Axis& axis, const std::vector<Vec2>& run, int segments, Paint paint) {
    const std::size_t n = run.size();
    std::vector<Vec2> normals(n);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const Vec2 d = run[k + 1] - run[k];
        Vec2 out{d.y, -d.x};
        out = out / std::max(1e-9f, out.Magnitude());
        normals[k] = normals[k] + out;
        normals[k + 1] = normals[k + 1] + out;
    }
    for (auto& v : normals) v = v / std::max(1e-9f, v.Magnitude());
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const auto stride = static_cast<std::uint32_t>(segments);
    for (std::size_t k = 0; k < n; ++k)
        for (int j = 0; j < segments; ++j) {
            const float angle = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const Vec3 radial = axis.side * std::cos(angle) + axis.up * std::sin(angle);
            m.positions.push_back(axis.origin + axis.along * run[k].y + radial * run[k].x);
            m.normals.push_back((radial * normals[k].x + axis.along * normals[k].y).Normalized());
            m.uvs.push_back(UvOf(paint));
        }
    for (std::uint32_t k = 0; k + 1 < n; ++k)
        for (std::uint32_t j = 0; j < stride; ++j) {
            const std::uint32_t j1 = (j + 1) % stride;
            const std::uint32_t a = base + k * stride + j, b = base + k * stride + j1;
            const std::uint32_t c = base + (k + 1) * stride + j1, d = base + (k + 1) * stride + j;
            AddTriangle(m, a, b, c);
            AddTriangle(m, a, c, d);
        }
}

// A closed cylinder with slightly rounded edges, from h0 to h1 along the axis.
void Drum(MeshData& m, const Axis& axis, float radius, float h0, float h1, float bevel, int segments, Paint paint) {
    Revolve(m, axis,
            {{0, h0}, {radius - bevel, h0}, {radius, h0 + bevel}, {radius, h1 - bevel}, {radius - bevel, h1}, {0, h1}},
            segments, paint);
}

void Ball(MeshData& m, Vec3 centre, float radius, Paint paint) {
    std::vector<Vec2> run;
    for (int i = 0; i <= 10; ++i) {
        const float a = -kPi / 2 + kPi * static_cast<float>(i) / 10.0f;
        run.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    run.front().x = run.back().x = 0.0f;
    Revolve(m, MakeAxis(centre, {0, 1, 0}), run, 20, paint);
}

// A box with flat faces.
void Box(MeshData& m, Vec3 centre, Vec3 half, Paint paint) {
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n{};
            n[axis] = static_cast<float>(sign);
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const auto base = static_cast<std::uint32_t>(m.positions.size());
            for (int corner = 0; corner < 4; ++corner) {
                Vec3 p = centre;
                p[axis] += half[axis] * static_cast<float>(sign);
                p[u] += half[u] * (corner == 1 || corner == 2 ? 1.0f : -1.0f);
                p[v] += half[v] * (corner >= 2 ? 1.0f : -1.0f);
                m.positions.push_back(p);
                m.normals.push_back(n);
                m.uvs.push_back(UvOf(paint));
            }
            AddTriangle(m, base, base + 1, base + 2);
            AddTriangle(m, base, base + 2, base + 3);
        }
}

}  // namespace

Vec3 CannonModel::BarrelDirection() {
    const float a = kBarrelPitch * kPi / 180.0f;
    return {0.0f, std::sin(a), std::cos(a)};
}

Vec3 CannonModel::MuzzleCentre() { return kPivot + BarrelDirection() * kBarrelLength; }

TexturedModel CannonModel::Build() {
    TexturedModel model;
    model.name = "Cannon";
    MeshData& m = model.mesh;

    // A round base with a white rim, the cannon's turntable.
    const Axis up = MakeAxis({0, 0, 0}, {0, 1, 0});
    Revolve(m, up, {{0, 0}, {1.05f, 0}, {1.12f, 0.06f}, {1.12f, 0.16f}, {1.05f, 0.2f}, {0.98f, 0.2f}}, 40, BaseRim);
    Revolve(m, up, {{0.98f, 0.2f}, {0.9f, 0.26f}, {0, 0.26f}}, 40, Base);

    // Two cheeks carrying the barrel's trunnions.
    for (float x : {-0.42f, 0.42f}) {
        Box(m, {x, 0.52f, -0.22f}, {0.09f, 0.28f, 0.5f}, Cheek);
        Box(m, {x, 0.86f, -0.34f}, {0.09f, 0.1f, 0.26f}, Cheek);
    }
    // Wheels outside the cheeks, with gold hubs.
    for (float x : {-1.0f, 1.0f}) {
        const Axis wheel = MakeAxis({x * 0.6f, 0.44f, -0.22f}, {x, 0, 0});
        Drum(m, wheel, 0.42f, -0.08f, 0.08f, 0.03f, 28, Wood);
        Drum(m, wheel, 0.33f, 0.08f, 0.1f, 0.0f, 28, Gold);
        Drum(m, wheel, 0.12f, -0.1f, 0.2f, 0.02f, 16, Hub);
    }
    // The trunnion bar through the pivot.
    Drum(m, MakeAxis(kPivot + Vec3{-0.55f, 0, 0}, {1, 0, 0}), 0.1f, 0.0f, 1.1f, 0.02f, 16, Gold);

    // The barrel: a fat breech tapering to a flared, gold-banded mouth.
    const Axis barrel = MakeAxis(kPivot, BarrelDirection());
    const float L = kBarrelLength, bore = kMouthBore;
    Revolve(m, barrel, {{0, -0.55f}, {0.3f, -0.5f}, {0.4f, -0.34f}, {0.41f, -0.1f}}, 32, Barrel);
    Revolve(m, barrel, {{0.41f, -0.1f}, {0.45f, -0.08f}, {0.45f, 0.08f}, {0.4f, 0.1f}}, 32, Gold);
    Revolve(m, barrel, {{0.4f, 0.1f}, {0.36f, 0.62f}}, 32, Barrel);
    Revolve(m, barrel, {{0.36f, 0.62f}, {0.4f, 0.64f}, {0.4f, 0.74f}, {0.35f, 0.76f}}, 32, Gold);
    Revolve(m, barrel, {{0.35f, 0.76f}, {0.33f, L - 0.26f}, {0.36f, L - 0.2f}}, 32, Barrel);
    Revolve(m, barrel, {{0.36f, L - 0.2f}, {0.44f, L - 0.14f}, {0.5f, L - 0.04f}, {0.49f, L}, {bore, L}}, 32, Gold);
    Revolve(m, barrel, {{bore, L}, {bore, L - 0.35f}, {0, L - 0.35f}}, 32, Bore);
    // The cascabel knob at the back.
    Ball(m, kPivot - BarrelDirection() * 0.64f, 0.12f, Gold);

    model.texture = Image(int(kPaints) * kCell, kCell);
    for (int i = 0; i < kPaints; ++i)
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) model.texture.SetPixel(i * kCell + x, y, kPalette[i]);
    return model;
}

}  // namespace content

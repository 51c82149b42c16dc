#include "game/cannon/Cannonball.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "game/cannon/Cannon.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/core/Utils.h"
#include "game/enemy/ColorSymbols.h"
#include "game/enemy/Voxel.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace {

// When, along a step's path (0 at its start, 1 at its end), the ball first
// touches a collider, and how far the collider's centre is from the ball's
// centre at that moment.
struct ContactReach {
    float t = 0;
    float centreDistance = 0;
    engine::Vec3 centre;
};

// Contacts reached within this distance of each other along the path are
// reached at the same moment.
constexpr float kSameMoment = 1e-4f;
// Touching allows for the physics engine's contact margin.
constexpr float kTouchSlack = 1e-3f;

bool ReachedBefore(const ContactReach& a, const ContactReach& b, float pathLength) {
    if (std::fabs(a.t - b.t) * pathLength > kSameMoment) return a.t < b.t;
    if (std::fabs(a.centreDistance - b.centreDistance) > kSameMoment) return a.centreDistance < b.centreDistance;
    if (a.centre.x != b.centre.x) return a.centre.x < b.centre.x;
    if (a.centre.y != b.centre.y) return a.centre.y < b.centre.y;
    return a.centre.z < b.centre.z;
}

// A collider as a box: its own box, or its world bounds for other shapes.
struct Box {
    engine::Vec3 centre;
    engine::Quat rotation;
    engine::Vec3 half;
};

Box BoxOf(const engine::Collider& c) {
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
        const engine::SceneObject& o = box->Owner();
        const engine::Vec3 s = o.LossyScale();
        return {o.TransformPoint(box->Center()), o.Rotation(),
                engine::Vec3{std::fabs(s.x * box->Size().x), std::fabs(s.y * box->Size().y), std::fabs(s.z * box->Size().z)} *
                    0.5f};
    }
    const engine::Bounds b = c.WorldBounds();
    return {b.Center(), engine::Quat::Identity(), (b.max - b.min) * 0.5f};
}

// Distance from a point in the box's frame to the box.
float DistanceToBox(const engine::Vec3& q, const engine::Vec3& half) {
    const engine::Vec3 outside{std::max(std::fabs(q.x) - half.x, 0.0f), std::max(std::fabs(q.y) - half.y, 0.0f),
                               std::max(std::fabs(q.z) - half.z, 0.0f)};
    return outside.Magnitude();
}

// The first moment a sphere of `radius` moving from `start` to `end` touches
// the collider, if it does. The distance from a point moving on a line to a
// box is convex in time: its minimum is found by ternary search, the first
// touch before it by bisection.
std::optional<ContactReach> Reach(const engine::Collider& c, const engine::Vec3& start, const engine::Vec3& end,
                                  float radius) {
    const Box box = BoxOf(c);
    const engine::Quat toBox = box.rotation.Inverse();
    const engine::Vec3 q0 = toBox * (start - box.centre);
    const engine::Vec3 dq = toBox * (end - start);
    auto gap = [&](float t) { return DistanceToBox(q0 + dq * t, box.half) - radius; };
    float t = 0;
    if (gap(0) > kTouchSlack) {
        float lo = 0, hi = 1;
        for (int i = 0; i < 60; ++i) {
            const float a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
            if (gap(a) <= gap(b)) hi = b;
            else lo = a;
        }
        float closest = (lo + hi) / 2;
        if (gap(1) <= gap(closest)) closest = 1;
        if (gap(closest) > kTouchSlack) return std::nullopt;
        float before = 0;
        t = closest;
        for (int i = 0; i < 40; ++i) {
            const float mid = (before + t) / 2;
            if (gap(mid) <= kTouchSlack) t = mid;
            else before = mid;
        }
    }
    const engine::Vec3 at = start + (end - start) * t;
    return ContactReach{t, (box.centre - at).Magnitude(), box.centre};
}

}  // namespace

void Cannonball::DescribeFields(engine::ComponentTypeBuilder<Cannonball>& t) {
    t.Field("hasFired", &Cannonball::hasFired).Field("isRainbow", &Cannonball::isRainbow);
}

void Cannonball::ChangeColor(const engine::Color& color) {
    _color = color;
    Core::Utils::ChangeObjectColor(Owner(), color);
}

void Cannonball::ShowMark(int mark) {
    if (isRainbow) mark = 0;
    _mark = mark;
    engine::SceneObject* child = Owner().Find("Mark");
    if (!child) return;
    auto* renderer = child->GetComponent<engine::MeshRenderer>();
    const char* name = ColorSymbols::Name(mark);
    if (renderer && *name != '\0')
        if (auto texture = engine::Resources::Load<engine::Texture>(std::string("Textures/Marks/") + name))
            renderer->GetMaterial().texture = std::move(texture);
    child->SetActive(*name != '\0');
}

bool Cannonball::ChangeToRainbow() {
    if (isRainbow) return false;
    isRainbow = true;
    ShowMark(0);
    Core::Utils::ChangeMaterial(Owner(), "Rainbow");
    return true;
}

void Cannonball::Destroy() {
    GameManager& game = Managers::Game();
    game.CannonballDestroyed = true;
    if (hasFired && !_hasCollided)
        if (::Cannon* cannon = game.Cannon.Get()) cannon->PlayMissSound();
    Owner().Destroy();
}

// Read once, so a later change of the game's destroy type does not affect this ball.
void Cannonball::OnFirstFrame() { _type = Managers::Game().DestroyType; }

void Cannonball::OnFrame() {
    // Once removal is pending the ball has already reported itself.
    if (Owner().IsDestroyPending()) return;
    if (Owner().Position().y <= kFloorHeight) Destroy();
}

void Cannonball::OnPhysicsStep() {
    _stepStart = Owner().Position();
    _stepStarted = true;
}

engine::Collider& Cannonball::FirstContact(engine::Collider& delivered) const {
    const engine::SceneObject& self = Owner();
    const auto* sphere = self.GetComponent<engine::SphereCollider>();
    if (!sphere) return delivered;
    const engine::Vec3 scale = self.LossyScale();
    const float radius =
        sphere->Radius() * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const engine::Vec3 end = self.TransformPoint(sphere->Center());
    const engine::Vec3 start = end - (self.Position() - (_stepStarted ? _stepStart : self.Position()));
    const float pathLength = (end - start).Magnitude();

    std::vector<engine::Collider*> touched =
        engine::Physics::OverlapBox(end, {radius, radius, radius}, engine::Quat::Identity(), engine::Layers::kAllLayers,
                                    engine::TriggerQuery::Collide);
    if (std::find(touched.begin(), touched.end(), &delivered) == touched.end()) touched.push_back(&delivered);

    engine::Collider* best = nullptr;
    ContactReach bestReach{};
    for (engine::Collider* c : touched) {
        if (!c || &c->Owner() == &self || c->Owner().IsDescendantOf(self)) continue;
        const std::optional<ContactReach> reach = Reach(*c, start, end, radius);
        if (!reach) continue;
        if (!best || ReachedBefore(*reach, bestReach, pathLength)) {
            best = c;
            bestReach = *reach;
        }
    }
    return best ? *best : delivered;
}

void Cannonball::OnTriggerBegin(engine::Collider& delivered) {
    if (_hasCollided || Owner().IsDestroyPending()) return;
    engine::Collider& other = FirstContact(delivered);
    engine::SceneObject& touched = other.Owner();
    if (touched.Layer() == engine::Layers::NameToLayer("Enemy")) {
        if (auto* voxel = touched.GetComponent<Voxel>()) {
            if (isRainbow || Core::Utils::IsSameColor(voxel->color, _color)) {
                voxel->OnHit(_type);
                _hasCollided = true;
            }
        }
    }
    Destroy();
}

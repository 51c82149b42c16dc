/*
 * Simulates and draws short-lived particles kept in one flat vector. Each frame ages and moves the
 * live ones, fires death sub-emitters, then asks the emission clock how many to add; Spawn makes
 * those as well as the ones requested through Emit and EmitAt. Sub-emitters are fired through
 * EmitAt, which can lead back to the same system, so positions are copied out before a child runs
 * and a depth counter ends loops. Drawing works out size, alpha and pose from each particle's age
 * and leaves the particles unchanged.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mat4.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderCamera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegrees = 3.14159265358979f / 180.0f;
// Smallest share of its width a flipping piece keeps: between about 81 and 99 degrees of turn the
// cosine is smaller than this, and the width holds at 15 percent.
constexpr float kMinFlipWidth = 0.15f;
// Birth sub-emitters that list each other would otherwise recurse without end.
constexpr int kMaxSubEmitterDepth = 4;
// Nested FireSubEmitters calls are counted across systems, so a loop that runs through several of
// them adds up as one chain.
int g_subEmitterDepth = 0;

// Without an engine, a generator kept for the whole run stands in, so successive calls continue
// one sequence instead of repeating its first numbers.
Random& Rng() {
    if (Engine* e = Engine::TryGet()) return e->GetRandom();
    static Random fallback;
    return fallback;
}

// Takes one draw even when both ends are equal, so narrowing a range to a point does not shift the
// random numbers that follow.
float Between(Random& random, float a, float b) { return a + (b - a) * random.Value(); }

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

const Mesh& QuadMesh() {
    static const Mesh mesh = Mesh::Quad();
    return mesh;
}

const Mesh& CubeMesh() {
    static const Mesh mesh = Mesh::Cube();
    return mesh;
}

}  // namespace

void ParticleSystem::DescribeFields(ComponentTypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnActivate", &ParticleSystem::playOnActivate)
        .Field("startLifetimeMin", &ParticleSystem::startLifetimeMin)
        .Field("startLifetimeMax", &ParticleSystem::startLifetimeMax)
        .Field("startSpeedMin", &ParticleSystem::startSpeedMin)
        .Field("startSpeedMax", &ParticleSystem::startSpeedMax)
        .Field("startSizeMin", &ParticleSystem::startSizeMin)
        .Field("startSizeMax", &ParticleSystem::startSizeMax)
        .Field("startRotationMin", &ParticleSystem::startRotationMin)
        .Field("startRotationMax", &ParticleSystem::startRotationMax)
        .Field("spinSpeedMin", &ParticleSystem::spinSpeedMin)
        .Field("spinSpeedMax", &ParticleSystem::spinSpeedMax)
        .Field("flipSpeedMin", &ParticleSystem::flipSpeedMin)
        .Field("flipSpeedMax", &ParticleSystem::flipSpeedMax)
        .Field("colorMode", &ParticleSystem::colorMode)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColorB", &ParticleSystem::startColorB)
        .Field("palette", &ParticleSystem::palette)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstTimes", &ParticleSystem::burstTimes)
        .Field("burstCounts", &ParticleSystem::burstCounts)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("boxSize", &ParticleSystem::boxSize)
        .Field("endSizeFactor", &ParticleSystem::endSizeFactor)
        .Field("fadeOutFraction", &ParticleSystem::fadeOutFraction)
        .Field("renderMode", &ParticleSystem::renderMode)
        .Field("material", &ParticleSystem::material)
        .Field("subEmitters", &ParticleSystem::subEmitters)
        .Field("subEmitterTriggers", &ParticleSystem::subEmitterTriggers)
        .Field("subEmitterCounts", &ParticleSystem::subEmitterCounts);
    t.Method("Play", &ParticleSystem::Play).Method("Stop", &ParticleSystem::Stop).Method("Clear", &ParticleSystem::Clear);
}

ParticleSystem::ParticleSystem() { RenderWorld::Register(*this); }
ParticleSystem::~ParticleSystem() { RenderWorld::Unregister(*this); }

void ParticleSystem::Play() {
    if (!_clock.Running()) _clock.Start();
}

void ParticleSystem::Stop() { _clock.Stop(); }

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::OnActivate() {
    if (playOnActivate) Play();
}

void ParticleSystem::OnDeactivate() {
    Stop();
    Clear();
}

void ParticleSystem::AddBurst(float time, int count) {
    // Evens out the lists first so that the new time and count land on the same index. With two
    // times and one count, the count list gets a 0 for the second burst and the new pair goes to
    // index 2; surplus counts are cut off.
    burstCounts.resize(burstTimes.size(), 0);
    burstTimes.push_back(time);
    burstCounts.push_back(count);
}

void ParticleSystem::AddSubEmitter(ParticleSystem& system, SubEmitterTrigger trigger, int count) {
    // Must run before the new system is added, while the size is still its future index. The fill
    // values match what the getters return for missing entries, so older sub-emitters behave as
    // before.
    subEmitterTriggers.resize(subEmitters.size(), SubEmitterTrigger::Death);
    subEmitterCounts.resize(subEmitters.size(), 1);
    subEmitters.emplace_back(system);
    subEmitterTriggers.push_back(trigger);
    subEmitterCounts.push_back(count);
}

ParticleSystem* ParticleSystem::GetSubEmitterSystem(int i) const {
    if (i < 0 || i >= SubEmittersCount()) return nullptr;
    return subEmitters[static_cast<size_t>(i)].Get();
}

SubEmitterTrigger ParticleSystem::GetSubEmitterTrigger(int i) const {
    const size_t k = static_cast<size_t>(i);
    return i >= 0 && k < subEmitterTriggers.size() ? subEmitterTriggers[k] : SubEmitterTrigger::Death;
}

int ParticleSystem::GetSubEmitterCount(int i) const {
    const size_t k = static_cast<size_t>(i);
    // A negative count emits nothing, while a missing one means a single particle.
    return i >= 0 && k < subEmitterCounts.size() ? std::max(subEmitterCounts[k], 0) : 1;
}

void ParticleSystem::CheckAuthoring() {
    if (_authoringChecked) return;
    _authoringChecked = true;
    const std::string& name = Owner().Name();
    if (burstTimes.size() != burstCounts.size()) {
        Log::Warning("ParticleSystem on \"{0}\": {1} burst times but {2} burst counts; unpaired entries are ignored",
                     name, burstTimes.size(), burstCounts.size());
    }
    // Lists that are too short give no warning, because the getters supply Death and 1 for the
    // gaps.
    if (subEmitterTriggers.size() > subEmitters.size() || subEmitterCounts.size() > subEmitters.size()) {
        Log::Warning("ParticleSystem on \"{0}\": more sub-emitter triggers or counts than sub-emitters", name);
    }
    if (colorMode == ParticleColorMode::Palette && palette.empty()) {
        Log::Warning("ParticleSystem on \"{0}\": palette colour mode with an empty palette; using startColor", name);
    }
}

void ParticleSystem::OnFrame() {
    CheckAuthoring();
    const float dt = Time::DeltaTime();
    // Runs before the clock check so that particles of a stopped system still finish their lives,
    // and before emission so that particles added below are first aged in the next call.
    Simulate(dt);
    if (!_clock.Running()) return;
    // Rebuilt each frame, so changes to the public burst lists take effect while playing.
    _bursts.clear();
    const size_t pairs = std::min(burstTimes.size(), burstCounts.size());
    for (size_t i = 0; i < pairs; ++i) _bursts.push_back({burstTimes[i], burstCounts[i]});
    EmissionSettings settings;
    settings.duration = duration;
    settings.looping = looping;
    settings.ratePerSecond = emissionRate;
    settings.bursts = _bursts;
    const int due = _clock.Advance(dt, settings);
    if (due > 0) Spawn(nullptr, due);
}

void ParticleSystem::Simulate(float dt) {
    if (_particles.empty()) return;
    Vec3 gravity{0, -kGravity * gravityModifier, 0};
    if (simulationSpace == ParticleSpace::Local) {
        // World gravity seen from the object's own axes and units.
        const SceneObject& o = Owner();
        gravity = o.Rotation().Inverse() * gravity;
        const Vec3 s = o.LossyScale();
        // Dividing by scale keeps the fall the same in world units: at scale 2, 9.81 becomes 4.905
        // local units. An axis scaled to almost nothing gets no gravity instead of a division by
        // zero.
        for (int a = 0; a < 3; ++a) gravity[a] = std::fabs(s[a]) > 1e-6f ? gravity[a] / s[a] : 0.0f;
    }
    // Drag of 2 over 0.1 s keeps 0.8 of the velocity. Over 0.6 s the formula gives -0.2, and the
    // clamp stops the particle instead of throwing it backwards.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    std::vector<Vec3> deaths;
    bool anyDeathTrigger = false;
    for (int i = 0; i < SubEmittersCount(); ++i)
        anyDeathTrigger = anyDeathTrigger || GetSubEmitterTrigger(i) == SubEmitterTrigger::Death;
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        // Velocity is updated before position, so this step's gravity and drag already count in
        // the move below.
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        p.flip += p.flipSpeed * dt;
        if (p.age < p.lifetime) {
            ++i;
            continue;
        }
        if (anyDeathTrigger) deaths.push_back(WorldPosition(p));
        // Fills the gap with the last particle, which makes removal cheap but does not keep the
        // order. The index stays put because the particle moved in has not been simulated yet this
        // frame.
        p = _particles.back();
        _particles.pop_back();
    }
    // Fired after the loop: a sub-emitter may be this very system.
    if (!deaths.empty()) FireSubEmitters(SubEmitterTrigger::Death, deaths);
}

void ParticleSystem::Emit(int count) { Spawn(nullptr, count); }

void ParticleSystem::EmitAt(const Vec3& worldPosition, int count) { Spawn(&worldPosition, count); }

void ParticleSystem::Spawn(const Vec3* worldOrigin, int count) {
    if (!IsActiveAndEnabled()) return;
    // Goes negative when maxParticles is lowered below the live count; the test on n then adds
    // nothing and leaves existing particles alone.
    const int room = std::max(maxParticles, 0) - ParticleCount();
    const int n = std::min(count, room);
    if (n <= 0) return;
    const size_t first = _particles.size();
    _particles.reserve(first + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) _particles.push_back(NewParticle(worldOrigin));
    bool anyBirthTrigger = false;
    for (int i = 0; i < SubEmittersCount(); ++i)
        anyBirthTrigger = anyBirthTrigger || GetSubEmitterTrigger(i) == SubEmitterTrigger::Birth;
    if (!anyBirthTrigger) return;
    std::vector<Vec3> births;
    births.reserve(static_cast<size_t>(n));
    // World positions are copied out because a child may be this system, and its own Spawn could
    // then grow the particle vector and move its storage.
    for (size_t i = first; i < _particles.size(); ++i) births.push_back(WorldPosition(_particles[i]));
    FireSubEmitters(SubEmitterTrigger::Birth, births);
}

void ParticleSystem::FireSubEmitters(SubEmitterTrigger trigger, const std::vector<Vec3>& worldPositions) {
    // With a birth sub-emitter that is the system itself and a count of 1, Emit(1) makes five
    // particles if there is room: the first, then one for each of the four levels allowed. The
    // warning is given once per system.
    if (g_subEmitterDepth >= kMaxSubEmitterDepth) {
        if (!_depthWarned) {
            Log::Warning("ParticleSystem on \"{0}\": sub-emitters nest deeper than {1} levels; the deeper ones are skipped",
                         Owner().Name(), kMaxSubEmitterDepth);
            _depthWarned = true;
        }
        return;
    }
    ++g_subEmitterDepth;
    for (int i = 0; i < SubEmittersCount(); ++i) {
        if (GetSubEmitterTrigger(i) != trigger) continue;
        ParticleSystem* child = GetSubEmitterSystem(i);
        if (!child) continue;
        const int count = GetSubEmitterCount(i);
        for (const Vec3& at : worldPositions) child->EmitAt(at, count);
    }
    --g_subEmitterDepth;
}

ParticleSystem::Particle ParticleSystem::NewParticle(const Vec3* worldOrigin) {
    // The order of the draws below is part of the result: moving, adding or dropping one changes
    // the particles that a given seed produces.
    Random& random = Rng();
    ParticleShape s;
    s.kind = shape;
    s.radius = shapeRadius;
    s.angle = coneAngle;
    s.boxSize = boxSize;
    const ParticleShape::Sample sample = s.Pick(random);
    const float speed = Between(random, startSpeedMin, startSpeedMax);

    Particle p;
    const SceneObject& o = Owner();
    if (simulationSpace == ParticleSpace::Local) {
        p.position = worldOrigin ? o.InverseTransformPoint(*worldOrigin) + sample.position : sample.position;
        p.velocity = sample.direction * speed;
    } else {
        const Mat4& m = o.LocalToWorld();
        // At a given world origin only the offset within the shape goes through the object's
        // matrix, since the origin replaces the object's own position.
        p.position = worldOrigin ? *worldOrigin + m.MultiplyVector(sample.position) : m.MultiplyPoint(sample.position);
        // Only the rotation is applied, so the object's scale widens the shape without changing
        // the speed in world space.
        p.velocity = o.Rotation() * sample.direction * speed;
    }
    p.lifetime = Between(random, startLifetimeMin, startLifetimeMax);
    p.size = std::max(0.0f, Between(random, startSizeMin, startSizeMax));
    p.angle = Between(random, startRotationMin, startRotationMax);
    p.spin = Between(random, spinSpeedMin, spinSpeedMax);
    p.flipSpeed = Between(random, flipSpeedMin, flipSpeedMax);
    // A random starting phase keeps pieces from turning over in step; those that do not flip stay
    // flat and use no draw.
    p.flip = p.flipSpeed != 0 ? random.Range(0.0f, 360.0f) : 0.0f;
    p.color = PickColor();
    // The default shape is a sphere, whose directions cover every way evenly, which suits a
    // tumbling axis.
    const ParticleShape ball;
    p.spinAxis = ball.Pick(random).direction;
    return p;
}

Color ParticleSystem::PickColor() {
    Random& random = Rng();
    if (colorMode == ParticleColorMode::Palette && !palette.empty())
        return palette[static_cast<size_t>(random.Range(0, static_cast<int>(palette.size())))];
    // One draw serves all four channels, so the result lies on the straight line between the two
    // colours.
    return Mix(startColor, startColorB, random.Value());
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::Local ? Owner().TransformPoint(p.position) : p.position;
}

void ParticleSystem::Draw(RenderDevice& device, const RenderCamera& camera) {
    if (_particles.empty()) return;
    const bool cubes = renderMode == ParticleRenderMode::Cube;
    if (material) {
        // Works on a copy, because the blend mode may be changed below and the material asset can
        // be in use elsewhere.
        _drawMaterial = *material;
    } else {
        _drawMaterial = Material{};
        _drawMaterial.shading = cubes ? ShadingKind::Lit : ShadingKind::Unlit;
    }
    bool translucent = fadeOutFraction > 0 || startColor.a < 1 || startColorB.a < 1;
    for (const Color& c : palette) translucent = translucent || c.a < 1;
    if (translucent) _drawMaterial.blend = BlendMode::Transparent;

    const float fade = std::clamp(fadeOutFraction, 0.0f, 1.0f);
    DrawItem item;
    item.mesh = cubes ? &CubeMesh() : &QuadMesh();
    item.material = &_drawMaterial;
    for (const Particle& p : _particles) {
        const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        // With an endSizeFactor of 0.5, a particle halfway through its life has 0.75 of its start
        // size.
        const float size = p.size * (1.0f + (endSizeFactor - 1.0f) * t);
        if (size <= 0) continue;
        item.color = p.color;
        // With a fade of 0.25, alpha stays full until t reaches 0.75; at t = 0.9 it is multiplied
        // by 0.1 / 0.25 = 0.4.
        if (fade > 0) item.color.a *= std::clamp((1.0f - t) / fade, 0.0f, 1.0f);
        if (item.color.a <= 0) continue;
        Vec3 scale{size, size, size};
        Quat rotation;
        if (cubes) {
            rotation = Quat::AngleAxis(p.angle, p.spinAxis);
        } else {
            // The spin is applied first, about the quad's own normal, and the camera's rotation
            // then turns the spun quad to the view.
            rotation = camera.rotation * Quat::AngleAxis(p.angle, Vec3::Forward());
            // Never quite edge-on: a piece seen side on would vanish.
            if (p.flipSpeed != 0) scale.x *= std::max(kMinFlipWidth, std::fabs(std::cos(p.flip * kDegrees)));
        }
        item.model = Mat4::TRS(WorldPosition(p), rotation, scale);
        device.Submit(item);
    }
}

}  // namespace engine

namespace engine {

// Follows the same size and fade rules as Draw but works in pixels and submits plain coloured
// quads, so renderMode, the material and the z coordinate play no part.
void ParticleSystem::DrawOnScreen(RenderDevice& device, const ScreenView& view) const {
    const float fade = std::clamp(fadeOutFraction, 0.0f, 1.0f);
    const Vec3 at = Owner().Position();
    for (const Particle& p : _particles) {
        const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        const float size = p.size * (1.0f + (endSizeFactor - 1.0f) * t) * view.pixelsPerUnit;
        if (size <= 0) continue;
        Color c = p.color;
        c.a *= view.alpha;
        if (fade > 0) c.a *= std::clamp((1.0f - t) / fade, 0.0f, 1.0f);
        if (c.a <= 0) continue;
        // World-space particles are taken relative to the object, while local ones already are.
        // With origin (400, 300) and 100 pixels per unit, a local (0.5, -1) lands at (450, 200).
        const Vec3 local = simulationSpace == ParticleSpace::Local ? p.position : p.position - at;
        const Vec2 centre{view.origin.x + local.x * view.pixelsPerUnit, view.origin.y + local.y * view.pixelsPerUnit};
        float halfWidth = size * 0.5f;
        // Paper turning over narrows to its edge, never quite to nothing.
        if (p.flipSpeed != 0) halfWidth *= std::max(kMinFlipWidth, std::fabs(std::cos(p.flip * kDegrees)));
        ScreenQuad q;
        q.min = {centre.x - halfWidth, centre.y - size * 0.5f};
        q.max = {centre.x + halfWidth, centre.y + size * 0.5f};
        q.color = c;
        q.clipMin = view.clipMin;
        q.clipMax = view.clipMax;
        const float a = p.angle * kDegrees;
        q.turnAxis = {std::cos(a), std::sin(a)};
        // The centre minus the turned centre: rotating by turnAxis about the pixel origin and then
        // adding this shift leaves the quad's centre in place. For a centre of (100, 50) and a
        // quarter turn, the turned centre is (-50, 100) and the shift (150, -50).
        q.turnShift = centre - Vec2{q.turnAxis.x * centre.x - q.turnAxis.y * centre.y,
                                    q.turnAxis.y * centre.x + q.turnAxis.x * centre.y};
        device.DrawScreenQuad(q);
    }
}

}  // namespace engine

#pragma once
// Small quads or cubes thrown out of a shape, falling, spinning, shrinking and
// fading over their lifetime: the win screen's confetti and other bursts.
// Emission runs on a clock (a steady rate plus timed bursts over a cycle of
// `duration`, repeated when looping). Sub-emitters are other particle
// systems that emit at a particle's position when it is born or when it dies,
// which is how one burst becomes many smaller ones. Simulation runs in game
// time in OnFrame and draws its randomness from the engine's generator, so a
// seeded run repeats exactly.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/render/EmissionClock.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleShape.h"

namespace engine {

template <typename T>
class ComponentTypeBuilder;
class RenderDevice;
struct RenderCamera;

enum class ParticleSpace {
    World,  // particles stay where they were born when the object moves
    Local,  // particles move with the object
};

enum class ParticleRenderMode {
    Billboard,  // flat squares turned to the camera, spinning in the view plane
    Cube,       // small lit cubes tumbling about their own axis
};

enum class ParticleColorMode {
    RandomBetweenTwo,  // anywhere between startColor and startColorB
    Palette,           // one of `palette`, picked per particle
};

enum class SubEmitterTrigger { Birth, Death };

class ParticleSystem : public Component {
public:
    static constexpr const char* kTypeName = "ParticleSystem";
    static void DescribeFields(ComponentTypeBuilder<ParticleSystem>& t);

    ParticleSystem();
    ~ParticleSystem() override;

    // Playback.
    float duration = 5.0f;
    bool looping = true;
    bool playOnActivate = true;

    // Each particle's start values, picked uniformly between min and max.
    float startLifetimeMin = 1.0f, startLifetimeMax = 1.0f;
    float startSpeedMin = 5.0f, startSpeedMax = 5.0f;
    float startSizeMin = 0.1f, startSizeMax = 0.1f;
    float startRotationMin = 0.0f, startRotationMax = 0.0f;  // degrees
    float spinSpeedMin = 0.0f, spinSpeedMax = 0.0f;          // degrees per second
    // Billboards only: turning over about their own upright axis, so a paper
    // piece narrows to its edge and widens again (degrees per second).
    float flipSpeedMin = 0.0f, flipSpeedMax = 0.0f;
    ParticleColorMode colorMode = ParticleColorMode::RandomBetweenTwo;
    Color startColor = Color::White();
    Color startColorB = Color::White();
    std::vector<Color> palette;

    // Motion: gravity is 9.81 m/s^2 down times the modifier; drag takes this
    // fraction of the velocity away per second.
    float gravityModifier = 0.0f;
    float drag = 0.0f;
    ParticleSpace simulationSpace = ParticleSpace::World;

    // Emission: particles per second while playing, plus bursts at times
    // into the cycle (the two lists pair up by index).
    float emissionRate = 10.0f;
    std::vector<float> burstTimes;
    std::vector<int> burstCounts;
    int maxParticles = 1000;

    ParticleShapeKind shape = ParticleShapeKind::Cone;
    float shapeRadius = 0.5f;
    float coneAngle = 25.0f;
    Vec3 boxSize{1, 1, 1};

    // Over each particle's life: its size goes linearly from 1 to this factor
    // of its start size, and its alpha fades out over this last fraction.
    float endSizeFactor = 1.0f;
    float fadeOutFraction = 0.0f;

    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    // Optional look (a texture, a shading kind); without it billboards are
    // unlit and cubes lit. Particle colours multiply its colour.
    std::shared_ptr<Material> material;

    // Sub-emitters, paired by index with their trigger (Death when missing)
    // and the particles each emits per trigger (1 when missing).
    std::vector<Ref<ParticleSystem>> subEmitters;
    std::vector<SubEmitterTrigger> subEmitterTriggers;
    std::vector<int> subEmitterCounts;

    // Starts the emission clock from the beginning of a cycle; a system that
    // is already playing keeps its clock.
    void Play();
    // Ends emission; live particles play out their lifetime.
    void Stop();
    // Removes every live particle at once, without death sub-emitters.
    void Clear();
    bool IsPlaying() const { return _clock.Running(); }
    // Playing or still showing particles.
    bool IsAlive() const { return IsPlaying() || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds into the current cycle.
    float PlaybackTime() const { return _clock.Time(); }

    // Emits now from the shape at the object (at a world position for
    // EmitAt), up to maxParticles; birth sub-emitters fire at once.
    void Emit(int count);
    void EmitAt(const Vec3& worldPosition, int count);

    void AddBurst(float time, int count);
    void AddSubEmitter(ParticleSystem& system, SubEmitterTrigger trigger, int count);
    int SubEmittersCount() const { return static_cast<int>(subEmitters.size()); }
    // The sub-emitter's system, or nullptr when out of range or removed.
    ParticleSystem* GetSubEmitterSystem(int i) const;
    SubEmitterTrigger GetSubEmitterTrigger(int i) const;
    int GetSubEmitterCount(int i) const;

    struct Particle {
        Vec3 position;  // in the simulation space
        Vec3 velocity;
        Vec3 spinAxis;  // cubes only
        Color color;
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
        float angle = 0;  // degrees
        float spin = 0;   // degrees per second
        float flip = 0;   // degrees turned over
        float flipSpeed = 0;
    };
    const std::vector<Particle>& Particles() const { return _particles; }
    Vec3 WorldPosition(const Particle& p) const;

    // Submits this frame's particles. The mesh and material submitted belong
    // to the system and live until it is destroyed.
    void Draw(RenderDevice& device, const RenderCamera& camera);

    // Where a system drawn flat over the screen sits (a canvas's particles).
    struct ScreenView {
        Vec2 origin;                 // pixels of the object's (0, 0)
        float pixelsPerUnit = 1.0f;  // particle units to pixels
        float alpha = 1.0f;          // multiplies every particle's
        Vec2 clipMin{-1e9f, -1e9f};
        Vec2 clipMax{1e9f, 1e9f};
    };
    // Submits this frame's particles as flat screen quads: x and y of their
    // position relative to the object, spinning in the screen plane.
    void DrawOnScreen(RenderDevice& device, const ScreenView& view) const;
    // Set by whoever draws it on the screen, so the 3D view leaves it out.
    bool drawnOnScreen = false;

    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

    // Bookkeeping of the render world.
    std::uint32_t _registryIndex = UINT32_MAX;

private:
    void Simulate(float dt);
    void Spawn(const Vec3* worldOrigin, int count);
    void FireSubEmitters(SubEmitterTrigger trigger, const std::vector<Vec3>& worldPositions);
    Particle NewParticle(const Vec3* worldOrigin);
    Color PickColor();
    void CheckAuthoring();

    EmissionClock _clock;
    std::vector<Particle> _particles;
    std::vector<EmissionBurst> _bursts;  // rebuilt from the authored lists
    Material _drawMaterial;
    bool _authoringChecked = false;
    bool _depthWarned = false;
};

}  // namespace engine

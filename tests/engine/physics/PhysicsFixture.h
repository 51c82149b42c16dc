#pragma once
// A headless engine with a physics world stepped in exact fixed steps, and
// the small components the physics tests use.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace test {

using namespace engine;

constexpr float kStep = 0.02f;

// Records every trigger contact its object is told about, by the name of the
// other collider's object; `onContact` lets a test act inside the callback.
class ContactLog : public Component {
public:
    static constexpr const char* kTypeName = "ContactLog";
    std::vector<std::string> others;
    std::vector<long> frames;
    std::function<void(Collider&)> onContact;
    void OnTriggerBegin(Collider& other) override {
        others.push_back(other.Owner().Name());
        frames.push_back(Engine::Get().FrameCount());
        if (onContact) onContact(other);
    }
};

// Turns its object about y at a fixed speed on every physics step.
class Spinner : public Component {
public:
    static constexpr const char* kTypeName = "Spinner";
    float degreesPerSecond = 90.0f;
    void OnPhysicsStep() override { Owner().Rotate(Vec3::Up(), degreesPerSecond * Engine::Get().DeltaTime()); }
};

class PhysicsFixture {
public:
    explicit PhysicsFixture(const PhysicsSettings& settings = {}) {
        engine.Settings().physicsStep = kStep;
        world = std::make_unique<PhysicsWorld>(engine, settings);
    }
    virtual ~PhysicsFixture() { world.reset(); }

    // One frame per physics step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kStep);
    }

    SceneObject& Spawn(const std::string& name, const Vec3& position, SceneObject* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name, parent);
        if (parent)
            o.SetLocalPosition(position);
        else
            o.SetPosition(position);
        return o;
    }
    SceneObject& SpawnBox(const std::string& name, const Vec3& position, const Vec3& size = {1, 1, 1},
                          SceneObject* parent = nullptr) {
        SceneObject& o = Spawn(name, position, parent);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }
    // A dynamic sphere; a trigger unless told otherwise.
    SceneObject& SpawnBall(const std::string& name, const Vec3& position, float radius = 0.25f, bool trigger = true) {
        SceneObject& o = Spawn(name, position);
        auto& c = o.AddComponent<SphereCollider>();
        c.SetRadius(radius);
        c.SetIsTrigger(trigger);
        o.AddComponent<RigidBody>();
        return o;
    }
    // A target in the game's layout: holder (spinning) > target > voxels,
    // each voxel a kinematic body with a unit box, on a grid of `spacing`.
    SceneObject& SpawnTarget(SceneObject& holder, int nx, int ny, int nz, float spacing = 1.0f) {
        SceneObject& target = engine.CreateObject("Target", &holder);
        for (int x = 0; x < nx; ++x)
            for (int y = 0; y < ny; ++y)
                for (int z = 0; z < nz; ++z) {
                    SceneObject& v = engine.CreateObject(VoxelName(x, y, z), &target);
                    v.SetLocalPosition(Vec3{float(x), float(y), float(z)} * spacing);
                    v.AddComponent<BoxCollider>();
                    v.AddComponent<RigidBody>().SetKinematic(true);
                }
        return target;
    }
    static std::string VoxelName(int x, int y, int z) {
        return "v" + std::to_string(x) + "_" + std::to_string(y) + "_" + std::to_string(z);
    }

    Engine engine;
    std::unique_ptr<PhysicsWorld> world;
};

}  // namespace test

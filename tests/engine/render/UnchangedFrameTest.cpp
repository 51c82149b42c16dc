// A window at rest: a frame that would look the same as the last one drawn
// is not drawn again, and anything that changes what is seen is drawn.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Counts the frames that reach the device.
class FrameCounter final : public RenderDevice {
public:
    // The frame hooks do nothing, so what is drawn is of no interest here, only whether a frame is
    // finished.
    void BeginFrame(const FrameSetup&) override {}
    void SetCamera(const RenderCamera&) override {}
    void SetLight(const RenderLight&) override {}
    void Submit(const DrawItem&) override {}
    void DrawPolyline(const Polyline&) override {}
    void DrawScreenQuad(const ScreenQuad&) override {}
    // A frame is counted when it ends, so a frame the world skips must not reach this call.
    void EndFrame() override { ++frames; }
    FrameStats LastFrameStats() const override { return {}; }
    void SetCubeDrawMode(CubeDrawMode) override {}
    std::optional<Texture> ReadPixels() override { return std::nullopt; }
    void Finish() override {}
    int frames = 0;
};

// The smallest scene that can show a change: a camera ten units back and one cube whose material
// and texture the cases can reach. Skipping is switched on before the first frame.
struct Scene {
    Scene() : world(device) {
        RegisterRenderComponents();
        world.SetSkipUnchanged(true);
        engine.AddModule(world);
        SceneObject& eye = engine.CreateObject("camera");
        eye.SetPosition({0, 0, -10});
        eye.AddComponent<Camera>();
        box = &engine.CreateObject("box");
        auto& r = box->AddComponent<MeshRenderer>();
        r.mesh = std::make_shared<Mesh>(Mesh::Cube());
        material = std::make_shared<Material>();
        texture = std::make_shared<Texture>(4, 4);
        material->texture = texture;
        r.SetSharedMaterial(material);
    }
    // Members are destroyed in reverse order, the world before the engine, so the module is taken
    // out while both still exist.
    ~Scene() { engine.RemoveModule(world); }
    // Runs one engine frame and returns how many frames reached the device, 0 or 1 in these tests.
    // It also checks that the world's own answer, LastFrameDrawn, agrees with the device's count.
    int Frame() {
        const int before = device.frames;
        engine.RunFrame(1.0f / 60.0f);
        EXPECT_EQ(world.LastFrameDrawn(), device.frames > before);
        return device.frames - before;
    }

    Engine engine;
    // Declared before the world, whose constructor is given this device.
    FrameCounter device;
    RenderWorld world;
    SceneObject* box = nullptr;
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture> texture;
};

TEST(UnchangedFrame, OnlyAFrameThatLooksDifferentIsDrawn) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        int drawn;
    } cases[] = {
        {"nothing changes", [](Scene&) {}, 0},
        {"an object moves", [](Scene& s) { s.box->SetPosition({0, 0.5f, 0}); }, 1},
        {"an object is hidden", [](Scene& s) { s.box->SetActive(false); }, 1},
        {"a colour changes", [](Scene& s) { s.material->color = Color(1, 0, 0); }, 1},
        {"a texture is written", [](Scene& s) { s.texture->SetPixel(1, 1, Color(0, 0, 1)); }, 1},
        {"the shading follows the time", [](Scene& s) { s.material->shading = ShadingKind::Rainbow; }, 1},
        {"the window is shown again", [](Scene& s) { s.world.Invalidate(); }, 1},
    };
    // Each case gets a new scene and first settles it with one drawn and one skipped frame, so the
    // third frame can only be drawn because of the change.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        EXPECT_EQ(s.Frame(), 1) << "the first frame is drawn";
        EXPECT_EQ(s.Frame(), 0) << "the same frame again is not";
        c.change(s);
        EXPECT_EQ(s.Frame(), c.drawn);
    }
    // Time-shaded frames keep being drawn: they never look the same.
    Scene s;
    // Set before the first frame, unlike in the table, where the switch of shading is itself a
    // change. Nothing is altered between these two frames, so the second is drawn for the passing
    // of time alone.
    s.material->shading = ShadingKind::Rainbow;
    s.Frame();
    EXPECT_EQ(s.Frame(), 1);
}

}  // namespace
}  // namespace engine

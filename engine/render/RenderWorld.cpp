/*
 * Draws one frame by walking process-wide lists of renderers and handing what is visible to a
 * RenderDevice. Renderers enter and leave those lists through static calls, so the lists exist
 * apart from the world that draws them. Render and DrawFrame both go through DrawTo, which takes
 * the device as a parameter, so the same walk can either compute a signature or really draw. While
 * walking the meshes it also keeps the cube culler in step with the scene.
 */
#include "engine/render/RenderWorld.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

namespace {
RenderWorld* g_world = nullptr;
// Function-local statics are built on first use, so a renderer can register before a world exists.
std::vector<MeshRenderer*>& Meshes() {
    static std::vector<MeshRenderer*> v;
    return v;
}
std::vector<LineRenderer*>& Lines() {
    static std::vector<LineRenderer*> v;
    return v;
}
std::vector<ParticleSystem*>& ParticleSystems() {
    static std::vector<ParticleSystem*> v;
    return v;
}
// The stored index lets Drop find the entry without a search, so an object must not be added
// twice.
template <typename T>
void Add(std::vector<T*>& list, T& r) {
    r._registryIndex = static_cast<std::uint32_t>(list.size());
    list.push_back(&r);
}
// Fills the gap with the last entry: dropping A from [A, B, C] leaves [C, B] with C at index 0.
// List order is therefore not registration order. The removed object's index is reset last because
// it may itself be the last entry. An object that is not in the list is ignored.
template <typename T>
void Drop(std::vector<T*>& list, T& r) {
    if (r._registryIndex >= list.size() || list[r._registryIndex] != &r) return;
    T* last = list.back();
    list[r._registryIndex] = last;
    last->_registryIndex = r._registryIndex;
    list.pop_back();
    r._registryIndex = UINT32_MAX;
}
std::uint64_t KeyOf(const SceneObject& o) {
    return (static_cast<std::uint64_t>(o.Id().index) << 32) | o.Id().generation;
}
}  // namespace

RenderWorld::RenderWorld(RenderDevice& device) : _device(device) { g_world = this; }

RenderWorld::~RenderWorld() {
    // The handles point into this world's culler, which goes away with it; a later world must not
    // take them for its own.
    for (MeshRenderer* r : Meshes()) r->_cullIndex = UINT32_MAX;
    if (g_world == this) g_world = nullptr;
}

RenderWorld* RenderWorld::Current() { return g_world; }

void RenderWorld::Register(MeshRenderer& r) { Add(Meshes(), r); }
void RenderWorld::Unregister(MeshRenderer& r) {
    if (g_world) g_world->DropCube(r);
    Drop(Meshes(), r);
}
void RenderWorld::Register(LineRenderer& r) { Add(Lines(), r); }
void RenderWorld::Unregister(LineRenderer& r) { Drop(Lines(), r); }
void RenderWorld::Register(ParticleSystem& r) { Add(ParticleSystems(), r); }
void RenderWorld::Unregister(ParticleSystem& r) { Drop(ParticleSystems(), r); }

void RenderWorld::SetViewport(int width, int height) {
    _width = width > 0 ? width : 1;
    _height = height > 0 ? height : 1;
}

int RenderWorld::AddOverlay(Overlay overlay) {
    _overlays.emplace_back(_nextOverlay, std::move(overlay));
    return _nextOverlay++;
}

void RenderWorld::RemoveOverlay(int id) {
    std::erase_if(_overlays, [id](const auto& o) { return o.first == id; });
}

void RenderWorld::DropCube(MeshRenderer& r) {
    if (r._cullIndex == UINT32_MAX) return;
    _culler.Remove({r._cullIndex, r._cullGeneration});
    r._cullIndex = UINT32_MAX;
}

void RenderWorld::UpdateCubeCulling(MeshRenderer& r, bool visible, std::uint8_t& faces) {
    const SceneObject& o = r.Owner();
    const SceneObject* parent = o.Parent();
    const Vec3 s = o.LocalScale();
    // `visible` implies a mesh, so testing it first guards the dereference. Rotated, unevenly
    // scaled or parentless cubes leave the culler and keep all their faces.
    const bool grid = visible && parent && r.mesh->Shape() == MeshShape::UnitCube && o.LocalRotation() == Quat{} &&
                      s.x == s.y && s.y == s.z && s.x > 0;
    if (!grid) {
        DropCube(r);
        faces = kAllCubeFaces;
        return;
    }
    const std::uint64_t key = KeyOf(*parent);
    // A cube whose parent and pose version are unchanged keeps its handle; otherwise the old entry
    // goes before the new one is added.
    if (r._cullIndex == UINT32_MAX || r._cullParent != key || r._cullPoseVersion != o.LocalPoseVersion()) {
        DropCube(r);
        const CubeFaceCuller::CubeHandle h = _culler.Add({key, o.LocalPosition(), s.x});
        r._cullIndex = h.index;
        r._cullGeneration = h.generation;
        r._cullParent = key;
        r._cullPoseVersion = o.LocalPoseVersion();
    }
    faces = _culler.VisibleFaces({r._cullIndex, r._cullGeneration});
}

void RenderWorld::Render() {
    _lastDrawn = false;
    if (!_drawing) return;
    if (_skipUnchanged) {
        // A trial pass over the whole frame, so when the frame has changed, overlays and particle
        // systems are run twice.
        DrawTo(_signature);
        if (_haveDrawn && _signature.Value() == _drawnSignature) return;
        _drawnSignature = _signature.Value();
        _haveDrawn = true;
    }
    DrawTo(_device);
    _lastDrawn = true;
}

// Leaves the stored signature and LastFrameDrawn as they were.
void RenderWorld::DrawFrame() { DrawTo(_device); }

void RenderWorld::DrawTo(RenderDevice& device) {
    Camera* camera = Camera::Main();
    FrameSetup setup;
    setup.width = _width;
    setup.height = _height;
    if (Engine* e = Engine::TryGet()) setup.timeSeconds = e->UnscaledTime();
    if (camera) setup.backdrop = camera->GetBackdrop();
    // Cleared here rather than after EndFrame, so the last frame's polylines stay alive until the
    // next begins. Growing a deque at its end does not move its elements, so earlier references
    // hold.
    _lines.clear();
    device.BeginFrame(setup);
    if (camera) {
        const RenderCamera view = camera->ViewCamera();
        device.SetCamera(view);
        const Light* light = Light::Main();
        device.SetLight(light ? light->ToRenderLight() : RenderLight{});
        for (MeshRenderer* r : Meshes()) {
            const SceneObject& o = r->Owner();
            const Material* material = r->ActiveMaterial();
            const bool visible = r->Enabled() && o.ActiveInHierarchy() && r->mesh && material;
            std::uint8_t faces = kAllCubeFaces;
            // Called for hidden meshes too, so that a cube just hidden is taken out of the culler.
            if (r->mesh) UpdateCubeCulling(*r, visible, faces);
            if (!visible || faces == 0) continue;
            DrawItem item;
            item.mesh = r->mesh.get();
            item.material = material;
            item.model = o.LocalToWorld();
            item.visibleFaces = faces;
            device.Submit(item);
        }
        for (LineRenderer* l : Lines()) {
            if (!l->Enabled() || !l->Owner().ActiveInHierarchy() || l->PositionCount() < 2) continue;
            Polyline& p = _lines.emplace_back();
            p.points = l->Positions();
            p.width = l->width;
            p.color = l->color;
            p.widthCurve = l->widthCurve;
            p.alphaCurve = l->alphaCurve;
            p.texture = l->texture;
            p.textureMode = l->textureMode;
            device.DrawPolyline(p);
        }
        for (ParticleSystem* p : ParticleSystems()) {
            if (p->Enabled() && !p->drawnOnScreen && p->Owner().ActiveInHierarchy()) p->Draw(device, view);
        }
    }
    // Runs even without a camera. An overlay must not add or remove overlays, since that would
    // change the vector being iterated.
    for (auto& [id, overlay] : _overlays) overlay(device, _width, _height);
    device.EndFrame();
}

}  // namespace engine

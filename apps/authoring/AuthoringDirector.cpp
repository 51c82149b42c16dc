/*
 * Turns keys, clicks and log lines into changes on the edited model and text on the status panel.
 * Each frame it answers its keys, replaces the generator with an object editor once the model has
 * become a target, and rewrites the panel. Becoming a target divides the work: cells can be
 * dropped only before it, and saving works only after it. Log lines arrive through a sink that
 * shares a short queue with the panel under a mutex.
 */
#include "apps/authoring/AuthoringDirector.h"

#include "apps/voxel-tools/TargetTemplateWriter.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Text.h"
#include "game/enemy/Enemy.h"
#include "game/objecteditor/ObjectEditor.h"
#include "game/objectgenerator/VoxelModelGenerator.h"

using engine::Key;
using engine::SceneObject;

// An Enemy on the model's root is the only sign of a finished target. The editor scene therefore
// counts as finished from the start, and the effects scene, which has no model, never does.
bool AuthoringDirector::Finished() const {
    const SceneObject* m = model.Get();
    return m && m->GetComponent<Enemy>() != nullptr;
}

void AuthoringDirector::OnCreate() {
    _logSink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        if (level < engine::LogLevel::Info) return;
        std::lock_guard lock(_logMutex);
        // The view is copied into a string, since its text need not outlive the call. With two
        // lines kept, a third pushes out the oldest.
        _logLines.emplace_back(text);
        while (_logLines.size() > kLogLinesShown) _logLines.pop_front();
    });
}

// The sink points at this component: it goes however the component goes.
AuthoringDirector::~AuthoringDirector() { OnDestroyed(); }

// This can run twice, once from the engine and once from the destructor; clearing the id makes the
// second call do nothing.
void AuthoringDirector::OnDestroyed() {
    if (_logSink) engine::Log::RemoveSink(_logSink);
    _logSink = 0;
}

void AuthoringDirector::OnFrame() {
    if (engine::Input::KeyWentDown(Key::H))
        if (SceneObject* s = source.Get())
            if (auto* r = s->GetComponent<engine::MeshRenderer>()) r->SetEnabled(!r->Enabled());
    if (engine::Input::KeyWentDown(Key::B))
        if (SceneObject* crate = boom.Get()) crate->SetActive(true);
    if (engine::Input::KeyWentDown(Key::X)) _note = std::to_string(DropClearCells()) + " cells painted clear deactivated";
    if (engine::Input::KeyWentDown(Key::W)) _note = Save() ? "saved to " + out : "not saved: see the log";
    // The generator's last step made a target: the object editor takes over
    // the keys (a further Return repaints instead of finishing again).
    ObjectGenerator::VoxelModelGenerator* g = generator.Get();
    // Disabling the generator makes this test fail on later frames, so the handover happens once
    // and only one editor is added.
    if (g && g->Enabled() && Finished()) {
        g->SetEnabled(false);
        // The target is inspected and saved here, not played.
        if (auto* enemy = model->GetComponent<Enemy>()) enemy->SetEnabled(false);
        SceneObject& tool = Owner();
        auto& e = tool.AddComponent<ObjectEditor>();
        e.enemyObject = model->GetComponent<Enemy>();
        e.from = from;
        e.to = to;
        editor = e;
        if (SceneObject* s = source.Get())
            if (auto* r = s->GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
    }
    ShowStatus();
}

void AuthoringDirector::ShowStatus() {
    engine::Text* text = hud.Get();
    if (!text) return;
    std::string line;
    // The flags are tested in the order of the steps, so the first one not yet set names what the
    // next Return does.
    if (ObjectGenerator::VoxelModelGenerator* g = generator.Get(); g && g->Enabled()) {
        const int cells = model ? model->ChildCount() : 0;
        if (!g->_insideCheckReady)
            line = "Return: 1/4 make the cells";
        else if (!g->_colorSettingReady)
            line = std::to_string(cells) + " cells touch the model\nReturn: 2/4 check the outside";
        else if (!g->_finalSettingReady)
            line = std::to_string(cells) + " cells\nReturn: 3/4 paint from the texture";
        else
            line = std::to_string(cells) + " cells painted; click or X to drop cells\nReturn: 4/4 make the voxels";
        line += "\n" + scaleNote;
    } else if (editor) {
        const int voxels = model ? model->ChildCount() : 0;
        line = name + ": " + std::to_string(voxels) + " voxels\nC recolour  A count  S colliders  W save";
    }
    if (boom) line = "Return: burst the cubes   B: boom";
    if (!_note.empty()) line += "\n" + _note;
    {
        // Nothing may log while this lock is held: the sink takes the same mutex, which is not
        // recursive, and the thread would block on itself.
        std::lock_guard lock(_logMutex);
        for (const std::string& logged : _logLines) line += "\n" + logged;
    }
    text->text = line;
}

void AuthoringDirector::Click(engine::Vec2 screenPoint) {
    engine::Camera* camera = engine::Camera::Main();
    engine::RenderWorld* world = engine::RenderWorld::Current();
    SceneObject* parent = model.Get();
    if (!camera || !world || !parent || Finished()) return;
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint, world->Width(), world->Height());
    engine::RaycastHit hit;
    // The cells keep out of the generator's rays on the layer that ignores them.
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, 1000.0f,
                                  engine::Layers::MaskOf(engine::Layers::kIgnoreRaycast)) ||
        !hit.collider)
        return;
    // The ray may hit a collider deeper inside a cell, so the walk climbs to the direct child of
    // the model. A hit outside the model runs past the root, leaves null and changes nothing.
    SceneObject* cell = &hit.collider->Owner();
    while (cell && cell->Parent() != parent) cell = cell->Parent();
    if (!cell) return;
    cell->SetActive(false);
    _note = "cell deactivated";
}

int AuthoringDirector::DropClearCells() {
    SceneObject* parent = model.Get();
    if (!parent || Finished()) return 0;
    int n = 0;
    // Cells are deactivated, not removed, so the indices stay valid during the loop. Inactive
    // cells are skipped, so a second call straight after the first returns 0. A cell without its
    // own material instance is passed over, and alpha zero marks one painted clear.
    for (int i = 0; i < parent->ChildCount(); ++i) {
        SceneObject& cell = parent->Child(i);
        auto* r = cell.GetComponent<engine::MeshRenderer>();
        if (cell.ActiveSelf() && r && r->MaterialInstance() && r->GetMaterial().color.a <= 0.0f) {
            cell.SetActive(false);
            ++n;
        }
    }
    return n;
}

// The missing file name is reported before the unfinished target, so without --out the first
// message is the same at any stage. The template is collected from the model as it stands now,
// including what the editor has changed on it.
bool AuthoringDirector::Save() {
    SceneObject* m = model.Get();
    if (out.empty()) {
        engine::Log::Error("No file to save to: start the tool with --out FILE");
        return false;
    }
    if (!m || !Finished()) {
        engine::Log::Error("The target is not finished: run the generator's four steps first");
        return false;
    }
    const bool ok = VoxelTools::TargetTemplateWriter::Save(name, VoxelTools::TargetTemplateWriter::Collect(*m), gameVoxel, out);
    if (ok) engine::Log::Info("Saved the target '{0}' to {1}", name, out);
    return ok;
}

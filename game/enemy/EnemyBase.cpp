/*
 * Swaps stage targets in and out under one holder object, spins the holder, and keeps colour marks
 * and break-up sounds in step with the game's settings. SetEnemyFromStageData copies in the
 * target, builds the symbols from its voxel colours and sets _marksDirty; the next OnFrame then
 * applies the marks. enemyInstance is the shared link: colour picking, marking and the state
 * queries go through it and cope with it being empty. Enemy calls PlayDestroySound when a hit has
 * victims.
 */
#include "game/enemy/EnemyBase.h"

#include <array>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/cannon/Cannon.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/Voxel.h"

void EnemyBase::OnFirstFrame() {
    _audioSource = Owner().GetComponent<engine::AudioSource>();
    _hitClip = engine::Resources::Load<engine::AudioClip>("Audios/hit");
    _shortClip = engine::Resources::Load<engine::AudioClip>("Audios/short");
    _longClip = engine::Resources::Load<engine::AudioClip>("Audios/long");
    if (auto* source = _audioSource.Get()) source->clip = _hitClip;
}

void EnemyBase::OnFrame() {
    const GameManager& game = Managers::Game();
    const bool want = game.IsUserDataLoaded() && game.IsColorAid();
    // Voxels are walked only when the aid's state changes or a new target has arrived; other
    // frames end here.
    if (want == _marksShown && !_marksDirty) return;
    _marksShown = want;
    _marksDirty = false;
    ApplyMarks();
}

// Reads the settings directly instead of _marksShown, so the answer is right even before OnFrame
// has noticed a toggle.
int EnemyBase::MarkFor(const engine::Color& color) const {
    const GameManager& game = Managers::Game();
    return game.IsUserDataLoaded() && game.IsColorAid() ? _symbols.MarkOf(color) : 0;
}

void EnemyBase::ApplyMarks() {
    engine::SceneObject* target = enemyInstance.Get();
    for (int i = 0; target && i < target->ChildCount(); ++i) {
        engine::SceneObject& voxel = target->Child(i);
        const auto* v = voxel.GetComponent<Voxel>();
        auto* renderer = voxel.GetComponent<engine::MeshRenderer>();
        if (!v || !renderer) continue;
        // With the aid off the mark becomes 0, which clears symbols set earlier.
        const int mark = _marksShown ? _symbols.MarkOf(v->color) : 0;
        // Voxels that already show the right mark are left alone; the active material can be null,
        // hence the first test.
        if (renderer->ActiveMaterial() && renderer->ActiveMaterial()->mark == mark) continue;
        renderer->GetMaterial().mark = mark;
    }
    // The loaded ball follows too.
    if (::Cannon* cannon = Managers::Game().Cannon.Get()) cannon->RefreshMark();
}

void EnemyBase::OnPhysicsStep() {
    // Scaling by the step length makes the speed a rate per second: 90 with a step of 0.02 s turns
    // 1.8 per step.
    Owner().Rotate(engine::Vec3::Up(), _rotationSpeed * engine::Time::PhysicsStepLength());
}

namespace {

// The pieces (children of a voxel, the target's children) a target leaves out.
class PieceFilter final : public engine::TemplateFilter {
public:
    // large is true from 501 template children on; exactly 500 still counts as small.
    explicit PieceFilter(bool large) : _large(large) {}
    bool LeaveOut(const engine::TemplateNode& node, int depth) const override {
        // Depth 0 is the target and depth 1 its voxels, so only the pieces at depth 2 are tested
        // by name.
        if (depth != 2) return false;
        static constexpr std::array<std::string_view, 4> kAlways{"Cube_cell.001", "Cube_cell.003", "Cube_cell.005",
                                                                 "Cube_cell.006"};
        // Whole names are compared, so "Cube_cell" does not also match "Cube_cell.002". A large
        // target thus leaves out six names, a small one four.
        static constexpr std::array<std::string_view, 2> kLarge{"Cube_cell", "Cube_cell.004"};
        for (auto name : kAlways)
            if (node.name == name) return true;
        if (_large)
            for (auto name : kLarge)
                if (node.name == name) return true;
        return false;
    }

private:
    bool _large;
};

}  // namespace

bool EnemyBase::SetEnemyFromStageData(const StageDatabase::Stage& stage) {
    const std::shared_ptr<const engine::ObjectTemplate> enemyTemplate = stage.LoadEnemy();
    // Tested before anything is changed, so a failed load leaves the old target, its scale and its
    // spin untouched.
    if (!enemyTemplate) return false;
    DestroyEnemy();
    engine::SceneObject& self = Owner();
    // The holder has been turning under the old target; the new one starts from an unturned pose.
    self.SetLocalRotation(engine::Quat::Identity());
    // The scale goes on the holder, and the target inherits it as a child; Enemy::scale below only
    // records the value.
    self.SetLocalScale({stage.enemyScale, stage.enemyScale, stage.enemyScale});
    _rotationSpeed = stage.rotationSpeed;
    // Fewer pieces per voxel break off than the voxel template holds (fewer
    // still on a large target): those are never copied in at all.
    const PieceFilter filter(enemyTemplate->Root().children.size() > static_cast<size_t>(kLargeTarget));
    engine::SceneObject& target = enemyTemplate->Instantiate(&self, &filter);
    enemyInstance = target;
    if (auto* enemy = target.GetComponent<Enemy>()) enemy->scale = stage.enemyScale;

    const int n = target.ChildCount();
    // One entry per voxel in child order, repeats included; that order decides which colour comes
    // first for the symbols.
    std::vector<engine::Color> colors;
    for (int i = 0; i < n; ++i)
        if (const auto* voxel = target.Child(i).GetComponent<Voxel>()) colors.push_back(voxel->color);
    _symbols = ColorSymbols(colors);
    // Makes the next OnFrame mark the new voxels even though the aid setting itself has not
    // changed.
    _marksDirty = true;
    // The pieces stay hidden until their voxel breaks (each voxel hides them
    // at its first frame too): hidden now, the physics never sees them.
    for (int i = 0; i < n; ++i) {
        engine::SceneObject& voxel = target.Child(i);
        if (!voxel.GetComponent<Voxel>()) continue;
        for (int c = 0; c < voxel.ChildCount(); ++c) voxel.Child(c).SetActive(false);
    }
    return true;
}

// Picks a random voxel, not a random colour, so colours with many voxels left come up more often
// and a colour that is gone cannot come up. White is the fallback when there is no target, no
// child, or the chosen child has no Voxel.
engine::Color EnemyBase::GetColor() {
    engine::SceneObject* target = enemyInstance.Get();
    if (!target || target->ChildCount() <= 0) return engine::Color::White();
    // The result is used directly as a child index, so the upper end has to be exclusive.
    const int i = engine::Engine::Get().GetRandom().Range(0, target->ChildCount());
    if (const auto* voxel = target->Child(i).GetComponent<Voxel>()) return voxel->color;
    return engine::Color::White();
}

// True before the first target is set as well as once the last child has left.
bool EnemyBase::IsDestroyed() const {
    const engine::SceneObject* target = enemyInstance.Get();
    return !target || target->ChildCount() <= 0;
}

// A missing target or one without an Enemy counts as not breaking.
bool EnemyBase::GetIsDestroying() const {
    const engine::SceneObject* target = enemyInstance.Get();
    if (!target) return false;
    const auto* enemy = target->GetComponent<Enemy>();
    return enemy && enemy->isDestroying;
}

// Does nothing without a target, so SetEnemyFromStageData can call it for the first stage too.
void EnemyBase::DestroyEnemy() {
    // At once where it can be: the next target is copied in right after.
    if (engine::SceneObject* target = enemyInstance.Get()) engine::Engine::Get().DestroyNow(*target);
}

void EnemyBase::PlayDestroySound(bool isLong, float delay) {
    // The setting is read once per break; the delayed clip follows without asking again.
    if (!Managers::Game().IsSound()) return;
    if (auto* source = _audioSource.Get()) source->PlayOneShot(_hitClip);
    StartTask(PlaySoundClipAfterDelay(isLong, delay));
}

engine::FrameTask EnemyBase::PlaySoundClipAfterDelay(bool isLong, float delay) {
    co_await engine::Seconds{delay};
    // The source is looked up after the wait, since it may have gone in the meantime.
    if (auto* source = _audioSource.Get()) source->PlayOneShot(isLong ? _longClip : _shortClip);
}

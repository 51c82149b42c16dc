/*
 * Turns a hit on one voxel into a set of victims and breaks them in waves that spread out from the
 * hit. OnHit collects the victims from the sections held by EnemyData, DestroyVoxels sorts them
 * into groups by distance, and a frame task breaks one group per interval. isDestroying spans the
 * whole process: it goes up with the hit and comes down when there is nothing to break or after
 * the last wave. OnFirstFrame has to run first, because without data a hit finds no victims.
 */
#include "game/enemy/Enemy.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/core/Utils.h"
#include "game/enemy/EnemyBase.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/Voxel.h"

using engine::Ref;
using engine::Vec3Int;

void Enemy::DescribeFields(engine::ComponentTypeBuilder<Enemy>& t) { t.Field("scale", &Enemy::scale); }

void Enemy::OnFirstFrame() {
    engine::SceneObject& self = Owner();
    EnemyData* d = self.GetComponent<EnemyData>();
    if (!d) d = &self.AddComponent<EnemyData>();
    data = d;
    // Init builds the lookup table and the colour sections from the index each voxel already
    // carries.
    d->Init();
    for (int i = 0; i < self.ChildCount(); ++i) {
        engine::SceneObject& voxel = self.Child(i);
        auto* body = voxel.GetComponent<engine::RigidBody>();
        if (!body) body = &voxel.AddComponent<engine::RigidBody>();
        // Kinematic bodies ignore gravity and impacts, so the voxels stay in place on the turning
        // target.
        body->SetKinematic(true);
    }
}

// A Ref may be empty, or may still give a voxel whose destruction is pending; both count as gone.
static bool IsLive(const Ref<Voxel>& v) {
    const Voxel* p = v.Get();
    return p && !p->IsDestroyPending();
}

void Enemy::OnHit(const Vec3Int& hit, DestroyType type) {
    isDestroying = true;
    std::vector<Ref<Voxel>> victims;
    EnemyData* d = data.Get();
    if (d && type == DestroyType::AllSameColor) {
        if (Voxel* v = d->GetVoxelFromHashTable(hit)) {
            // Matched sections keep their broken members; those are skipped.
            for (const EnemyData::Section& s : d->Sections)
                if (Core::Utils::IsSameColor(s.SectionColor, v->color))
                    for (const auto& m : s.Voxels)
                        if (IsLive(m)) victims.push_back(m);
        }
    } else if (d && type == DestroyType::AllNeighborsWithSameColor) {
        // No section only when two voxels share an index: a hit without victims.
        if (EnemyData::Section* s = d->GetSection(hit)) {
            // The members are copied out first, since s points into Sections and is invalid after
            // the erase.
            for (const auto& m : s->Voxels)
                if (IsLive(m)) victims.push_back(m);
            d->Sections.erase(d->Sections.begin() + (s - d->Sections.data()));
        }
    }
    // Also called with no victims, as that call is what lowers isDestroying again.
    DestroyVoxels(std::move(victims), hit);
}

// Steps along the axes: from (0, 0, 0) to (1, 2, 0) is 3.
static int GridDistance(const Vec3Int& a, const Vec3Int& b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
}

void Enemy::DestroyVoxels(std::vector<Ref<Voxel>> victims, const Vec3Int& origin) {
    if (victims.empty()) {
        isDestroying = false;
        return;
    }
    const int count = static_cast<int>(victims.size());
    engine::Log::Info("A colour breaks: {0} voxels", count);
    GameManager& game = Managers::Game();
    // Integer halving: 5 voxels pass 2, a single voxel passes 0.
    game.GetScore(count / 2);
    if (engine::SceneObject* holder = Owner().Parent())
        if (auto* base = holder->GetComponent<EnemyBase>()) base->PlayDestroySound(count > 4, 0.15f);

    struct Pair {
        Ref<Voxel> voxel;
        int distance;
    };
    std::vector<Pair> pairs;
    pairs.reserve(victims.size());
    for (const auto& v : victims) pairs.push_back({v, v ? GridDistance(v->index, origin) : 0});
    // Stable, so voxels at the same distance keep the order in which the sections listed them.
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.distance < b.distance; });

    std::vector<std::vector<Ref<Voxel>>> groups;
    std::vector<Ref<Voxel>> open;
    // Distances start at 0, so -1 makes the first pair open a wave. Distances 0, 1, 1, 3 give
    // groups of 1, 2 and 1; the gap at 2 adds no empty wave.
    int current = -1;
    for (const Pair& p : pairs) {
        if (p.distance > current) {
            if (!open.empty()) groups.push_back(std::move(open));
            // A moved-from vector has no guaranteed content, so it is emptied before reuse.
            open.clear();
            current = p.distance;
        }
        open.push_back(p.voxel);
    }
    // No larger distance follows the last group, so it is added here.
    if (!open.empty()) groups.push_back(std::move(open));

    game.Vibrate();
    StartTask(DestroyVoxelsSequentially(std::move(groups)));
}

// Takes the groups by value so that they live in the task across its waits. The end test comes
// after the wait, so with three groups the waves start at about 0, 0.03 and 0.06 s and
// isDestroying falls at about 0.09 s.
engine::FrameTask Enemy::DestroyVoxelsSequentially(std::vector<std::vector<Ref<Voxel>>> groups) {
    for (size_t next = 0;; ++next) {
        if (next >= groups.size()) {
            isDestroying = false;
            co_return;
        }
        DestroyVoxelsImmediately(groups[next]);
        co_await engine::Seconds{kWaveInterval};
    }
}

// Tests each voxel again, because one may have gone while earlier waves ran.
void Enemy::DestroyVoxelsImmediately(std::vector<Ref<Voxel>>& victims) {
    for (const auto& v : victims)
        if (IsLive(v)) v->DestroyUsingChildObject();
    victims.clear();
}

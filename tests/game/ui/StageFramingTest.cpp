// Every stage of the real catalogue, as a player first sees it in the real
// game scene at 540x960: the target spans the middle third of the portrait
// column, its voxels stay chunky, and every two of its colours are told
// apart at a glance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "RealScene.h"
#include "apps/content-builder/ColourDifference.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/core/Utils.h"
#include "game/data/StageDatabase.h"
#include "game/enemy/EnemyBase.h"
#include "game/enemy/Voxel.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;

struct FirstView {
    float width = 0, height = 0;    // fractions of the column
    float middleY = 0;              // the target's middle, a fraction of the height from the bottom
    float voxelPixels = 0;          // a voxel's edge at the target's middle
    std::vector<Color> colours;     // as the game tells them apart
};

FirstView Look(RealScene& scene, int stage) {
    scene.Game().ChangeStage(stage);
    scene.StepFrame();
    FirstView v;
    EnemyBase* base = scene.Find("EnemyBase")->GetComponent<EnemyBase>();
    SceneObject* target = base->enemyInstance.Get();
    const Camera* camera = Camera::Main();
    if (!target || !camera) return v;
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (int i = 0; i < target->ChildCount(); ++i) {
        const SceneObject& voxel = target->Child(i);
        const Voxel* data = voxel.GetComponent<Voxel>();
        if (!data) continue;
        bool known = false;
        for (const Color& c : v.colours) known = known || Core::Utils::IsSameColor(c, data->color);
        if (!known) v.colours.push_back(data->color);
        const Quat r = voxel.Rotation();
        const Vec3 half = voxel.LossyScale() * 0.5f;
        for (int k = 0; k < 8; ++k) {
            const Vec3 corner{(k & 1) ? half.x : -half.x, (k & 2) ? half.y : -half.y, (k & 4) ? half.z : -half.z};
            const Vec3 p = camera->WorldToScreenPoint(voxel.Position() + r * corner, kWidth, kHeight);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        if (v.voxelPixels == 0) {
            const Vec3 middle = target->Parent()->Position();
            const Vec3 a = camera->WorldToScreenPoint(middle - Vec3{half.x, 0, 0}, kWidth, kHeight);
            const Vec3 b = camera->WorldToScreenPoint(middle + Vec3{half.x, 0, 0}, kWidth, kHeight);
            v.voxelPixels = std::fabs(b.x - a.x);
        }
    }
    v.width = (maxX - minX) / kWidth;
    v.height = (maxY - minY) / kHeight;
    v.middleY = (minY + maxY) * 0.5f / kHeight;
    return v;
}

TEST(StageFramingTest, EveryStageFillsTheMiddleThirdWithChunkyVoxelsOfClearlyDifferentColours) {
    RealScene scene{{kWidth, kHeight}};
    ASSERT_TRUE(scene.Start());
    const StageDatabase* db = scene.Game().GetStageDatabase();
    ASSERT_NE(db, nullptr);
    const int count = static_cast<int>(db->stages.size());
    EXPECT_GE(count, 60);
    for (int s = 0; s < count; ++s) {
        const FirstView v = Look(scene, s);
        SCOPED_TRACE("stage " + std::to_string(s + 1) + " " + db->stages[static_cast<size_t>(s)].name);
        // Inside the middle third's box, and reaching it one way or the other.
        EXPECT_LE(v.width, 0.75f);
        EXPECT_LE(v.height, 0.40f);
        EXPECT_TRUE(v.width >= 0.45f || v.height >= 0.25f) << "width " << v.width << ", height " << v.height;
        EXPECT_GT(v.middleY, 1.0f / 3.0f);
        EXPECT_LT(v.middleY, 2.0f / 3.0f);
        EXPECT_GE(v.voxelPixels, 8.0f);
        std::string why;
        EXPECT_TRUE(content::ColourDifference::ClearlyApart(v.colours, why)) << why;
    }
}

}  // namespace

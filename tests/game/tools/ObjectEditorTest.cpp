// The object editor's keys on a small finished model.
#include <gtest/gtest.h>

#include "GeneratorScene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/Voxel.h"
#include "game/objecteditor/ObjectEditor.h"

using namespace engine;

// Drives the object editor by key presses on a model built in code, then checks the voxel data,
// the painted materials and the log. Model makes the root, its cells and a separate tool object,
// and runs one frame so the editor has started before a test presses a key. The voxels vector
// keeps plain pointers into the scene in colour order, so index i in a test means the i-th colour
// passed in. A voxel's stored colour and the colour on its material, which Shown reads, are
// separate values, and the repaint tests rely on that.
class Editor : public GeneratorScene {
protected:
    // A model root with one voxel per colour, in a row, each with two pieces.
    ObjectEditor& Model(const std::vector<Color>& colors) {
        SceneObject& root = engine.CreateObject("Model");
        auto& data = root.AddComponent<EnemyData>();
        auto& enemy = root.AddComponent<Enemy>();
        enemy.data = data;
        enemy.SetEnabled(false);  // the model is edited, not played
        for (size_t i = 0; i < colors.size(); ++i) {
            SceneObject& v = CellTemplate()->Instantiate(&root);
            v.SetLocalPosition({float(i), 0, 0});
            auto& voxel = v.AddComponent<Voxel>();
            voxel.SetEnabled(false);
            voxel.color = colors[i];
            voxel.index = {int(i), 0, 0};
            voxels.push_back(&voxel);
        }
        SceneObject& tool = engine.CreateObject("Editor");
        auto& editor = tool.AddComponent<ObjectEditor>();
        editor.enemyObject = enemy;
        Frame();
        return editor;
    }
    Color Shown(int i) const { return voxels[static_cast<size_t>(i)]->Owner().GetComponent<MeshRenderer>()->GetMaterial().color; }
    std::vector<Voxel*> voxels;
};

TEST_F(Editor, StartsByBuildingTheModelsSections) {
    Model({Color(1, 0, 0), Color(1, 0, 0), Color(0, 0, 1)});
    // The two reds are neighbours and share a section; the blue one makes the second.
    EXPECT_EQ(voxels[0]->Owner().Parent()->GetComponent<EnemyData>()->Sections.size(), 2u);
}

TEST_F(Editor, CRecoloursMatchingVoxelsWithTheTargetAlphaAndRepaints) {
    // The first voxel is 0.05 away from the searched red in two channels and has half its alpha,
    // yet it must match. Pure green is too far off and stays.
    ObjectEditor& e = Model({Color(0.95f, 0.05f, 0, 0.5f), Color(1, 0, 0, 1), Color(0, 1, 0, 1)});
    e.from = Color(1, 0, 0, 1);
    e.to = Color(0, 0, 1, 0.25f);
    Press(Key::C);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Change Color"));
    EXPECT_EQ(voxels[0]->color, Color(0, 0, 1, 0.25f));
    EXPECT_EQ(voxels[1]->color, Color(0, 0, 1, 0.25f));
    EXPECT_EQ(voxels[2]->color, Color(0, 1, 0, 1));
    EXPECT_EQ(Shown(0), Color(0, 0, 1, 0.25f));
    EXPECT_EQ(Shown(2), Color(0, 1, 0, 1));
}

TEST_F(Editor, ReturnRepaintsFromTheVoxelData) {
    Model({Color(1, 0, 0), Color(0, 1, 0)});
    // Writing the data alone leaves the material as it was, so the colours differ until Return is
    // pressed.
    voxels[1]->color = Color(0.2f, 0.3f, 0.4f, 1);
    EXPECT_NE(Shown(1), voxels[1]->color);
    Press(Key::Return);
    EXPECT_EQ(Shown(0), Color(1, 0, 0));
    EXPECT_EQ(Shown(1), Color(0.2f, 0.3f, 0.4f, 1));
}

TEST_F(Editor, ACountsColoursExactlyAlphaIncluded) {
    // An alpha of 0.99 against 1 is enough to make a second kind, so three voxels give two.
    Model({Color(1, 0, 0, 1), Color(1, 0, 0, 0.99f), Color(1, 0, 0, 1)});
    Press(Key::A);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "색깔 종류: 2개"));
}

TEST_F(Editor, SGivesEveryPieceAConvexMeshCollider) {
    Model({Color(1, 0, 0), Color(0, 1, 0)});
    Press(Key::S);
    for (Voxel* v : voxels)
        for (int k = 0; k < v->Owner().ChildCount(); ++k) {
            auto* c = v->Owner().Child(k).GetComponent<MeshCollider>();
            // The assertion leaves the test before a null collider could be dereferenced below.
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(c->Convex());
            EXPECT_NE(c->GetMesh(), nullptr);
        }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "콜라이더 추가 완료"));
}

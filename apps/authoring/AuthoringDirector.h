#pragma once
// Runs an authoring scene around the tools: shows where the author is, hands
// a finished target to the object editor, and answers the scene's own keys
// (H hides the source model, X deactivates the cells painted clear, W saves)
// and clicks (a click on a cell deactivates it). The tools' latest log lines
// (some of them Korean) show on the panel as they were logged.
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vec2.h"

namespace engine {
class ObjectTemplate;
class Text;
}  // namespace engine
namespace ObjectGenerator {
class VoxelModelGenerator;
}
class ObjectEditor;

class AuthoringDirector final : public engine::Component {
public:
    static constexpr const char* kTypeName = "AuthoringDirector";

    engine::Ref<ObjectGenerator::VoxelModelGenerator> generator;
    engine::Ref<ObjectEditor> editor;
    engine::Ref<engine::SceneObject> source;
    engine::Ref<engine::SceneObject> model;  // the cells' parent, or the edited target
    engine::Ref<engine::Text> hud;
    engine::Ref<engine::SceneObject> boom;  // the effects scene's crate, shown by B
    std::shared_ptr<const engine::ObjectTemplate> gameVoxel;  // what saved targets are made of
    std::string out;
    std::string name;
    std::string scaleNote;
    engine::Color from, to;

    static constexpr size_t kLogLinesShown = 2;

    ~AuthoringDirector() override;
    void OnCreate() override;
    void OnDestroyed() override;
    void OnFrame() override;
    void Click(engine::Vec2 screenPoint);
    // Deactivates every cell whose colour rays all missed; returns how many.
    int DropClearCells();
    bool Save();
    bool Finished() const;

private:
    void ShowStatus();
    int _lastStep = -1;
    std::string _note;
    int _logSink = 0;
    std::mutex _logMutex;  // a log line may come from any thread
    std::deque<std::string> _logLines;
};

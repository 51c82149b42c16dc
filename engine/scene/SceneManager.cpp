/*
 * Runs scene loads as a queue that AfterTasks advances on the main thread. Start finds the file
 * and has it read, on the calling thread or a loader thread, then queues the operation. AfterTasks
 * takes the front operation through its stages, and Activate makes the objects, marks the load
 * done and notifies subscribers. A loader thread shares only the template, the progress and the
 * _readDone flag with the main thread, and that flag hands the template over.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cassert>

#include "engine/assets/Resources.h"
#include "engine/assets/TemplateReader.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
SceneManager* g_sceneManager = nullptr;

std::shared_ptr<ObjectTemplate> ReadScene(const std::filesystem::path& file, const std::string& displayName,
                                          std::atomic<float>& progress) {
    progress.store(0.1f, std::memory_order_relaxed);
    return TemplateReader(displayName, TemplateFileKind::Scene).ReadFile(file);
}
}  // namespace

SceneManager::SceneManager(Engine& engine) : _engine(engine) {
    assert(!g_sceneManager && "one SceneManager per process");
    g_sceneManager = this;
    _engine.AddModule(*this);
}

SceneManager::~SceneManager() {
    // A caller may still hold an operation, so its destructor can't be relied on to join the
    // thread by now.
    for (auto& op : _loads)
        if (op->_reader.joinable()) op->_reader.join();
    if (Engine::TryGet() == &_engine) _engine.RemoveModule(*this);
    if (g_sceneManager == this) g_sceneManager = nullptr;
}

SceneManager& SceneManager::Get() {
    assert(g_sceneManager && "no SceneManager is running");
    return *g_sceneManager;
}

SceneManager* SceneManager::TryGet() { return g_sceneManager; }

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return Start(name, mode, false);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    return Start(name, mode, true);
}

// A load whose file isn't found is finished here and never queued, so it fails at once instead of
// waiting behind earlier loads.
std::shared_ptr<SceneLoadOperation> SceneManager::Start(std::string_view name, LoadSceneMode mode, bool onThisThread) {
    auto op = std::make_shared<SceneLoadOperation>(std::string(name), mode);
    const std::string path = ScenePath(name);
    const std::optional<std::filesystem::path> file = Resources::FindFile(path, {".json"});
    if (!file) {
        Log::Error("Scene \"{0}\" not found: no {1}.json under {2}", std::string(name), path,
                   Resources::Root().string());
        Finish(*op, true);
        return op;
    }
    const std::string displayName = path + ".json";
    if (onThisThread || !_readOnLoaderThread) {
        op->_template = ReadScene(*file, displayName, op->_progress);
        // Release pairs with the acquire load in AfterTasks, which makes the template visible to
        // whoever sees the flag set.
        op->_readDone.store(true, std::memory_order_release);
    } else {
        // The thread writes only the operation's loader-side members.
        SceneLoadOperation* raw = op.get();
        raw->_reader = std::thread([raw, f = *file, displayName] {
            raw->_template = ReadScene(f, displayName, raw->_progress);
            raw->_readDone.store(true, std::memory_order_release);
        });
    }
    // The queue's reference keeps the operation alive while its thread uses the raw pointer;
    // AfterTasks joins the thread before popping.
    _loads.push_back(op);
    return op;
}

// A failed load keeps the progress it had reached: 0 when the file wasn't found, 0.1 when reading
// gave no template.
void SceneManager::Finish(SceneLoadOperation& op, bool failed) {
    op._stage = SceneLoadOperation::Stage::Finished;
    op._failed = failed;
    op._done = true;
    if (!failed) op._progress.store(1.0f, std::memory_order_relaxed);
}

int SceneManager::SubscribeSceneLoaded(SceneLoadedHandler handler) {
    const int id = _nextSubscriberId++;
    _subscribers.push_back({id, std::move(handler)});
    return id;
}

void SceneManager::UnsubscribeSceneLoaded(int id) {
    std::erase_if(_subscribers, [id](const Subscriber& s) { return s.id == id; });
}

Scene SceneManager::ActiveScene() const {
    const int id = _engine.ActiveScene();
    return {id, _engine.SceneName(id)};
}

std::vector<Scene> SceneManager::LoadedScenes() const {
    std::vector<Scene> out;
    for (int id : _engine.LoadedScenes()) out.push_back({id, _engine.SceneName(id)});
    return out;
}

Scene SceneManager::FindScene(std::string_view name) const {
    for (int id : _engine.LoadedScenes())
        if (_engine.SceneName(id) == name) return {id, std::string(name)};
    return {};
}

std::vector<SceneObject*> SceneManager::RootsOf(const Scene& scene) const {
    std::vector<SceneObject*> out;
    for (const auto& r : _engine.Roots())
        if (r->SceneId() == scene.id && !r->IsDestroyPending()) out.push_back(r.get());
    return out;
}

// Roots already waiting for destruction are skipped and don't count, so the result is true only if
// this call destroyed something.
bool SceneManager::UnloadAll() {
    bool any = false;
    for (const auto& r : _engine.Roots())
        if (r->SceneId() != Engine::kPersistentScene && !r->IsDestroyPending()) {
            r->Destroy();
            any = true;
        }
    for (int id : _engine.LoadedScenes()) _engine.UnloadScene(id);
    return any;
}

// Example: a Single load over a scene with objects destroys them and creates the empty new scene
// in frame N, then stops at WaitingForUnload. In frame N+1 both stage checks are passed over and
// Activate fills the scene. With nothing to destroy, both steps happen in frame N.
void SceneManager::AfterTasks() {
    using Stage = SceneLoadOperation::Stage;
    // Loads finish in the order they were started; one scene is made per frame.
    while (!_loads.empty()) {
        std::shared_ptr<SceneLoadOperation> op = _loads.front();
        if (op->_stage == Stage::Reading) {
            // Returning here holds back every load behind this one, even those already read.
            if (!op->_readDone.load(std::memory_order_acquire)) return;
            if (op->_reader.joinable()) op->_reader.join();
            if (!op->_template) {
                Log::Error("Scene \"{0}\" was not loaded", op->_sceneName);
                Finish(*op, true);
                _loads.pop_front();
                // A failed read makes no scene, so the next load gets its turn in the same frame.
                continue;
            }
            op->_stage = Stage::Ready;
            op->_progress.store(0.9f, std::memory_order_relaxed);
        }
        if (op->_stage == Stage::Ready) {
            if (!op->_allowActivation) return;
            const bool replacing = op->_mode == LoadSceneMode::Single;
            const bool waitForRemoval = replacing && UnloadAll();
            // Created after UnloadAll, which unloads every scene the engine lists and would take
            // this one too.
            op->_sceneId = _engine.CreateScene(op->_sceneName);
            if (replacing) _engine.SetActiveScene(op->_sceneId);
            if (waitForRemoval) {
                op->_stage = Stage::WaitingForUnload;
                return;
            }
        }
        // The local pointer keeps the operation alive after the pop. A load started by a handler
        // during Activate is queued for a later frame.
        _loads.pop_front();
        Activate(*op);
        return;
    }
}

// Finish comes before Notify so that handlers find the operation done and its scene filled in.
void SceneManager::Activate(SceneLoadOperation& op) {
    op._template->InstantiateRoots(op._sceneId);
    op._template.reset();
    op._scene = {op._sceneId, op._sceneName};
    Finish(op, false);
    Notify(op._scene, op._mode);
}

// Works from a snapshot of ids and looks each one up again before its call. With ids 1, 2, 3, if
// handler 1 removes 2 and adds 4, then 3 runs next and 4 waits for the next load.
void SceneManager::Notify(const Scene& scene, LoadSceneMode mode) {
    std::vector<int> ids;
    ids.reserve(_subscribers.size());
    for (const Subscriber& s : _subscribers) ids.push_back(s.id);
    for (int id : ids) {
        auto it = std::find_if(_subscribers.begin(), _subscribers.end(), [id](const Subscriber& s) { return s.id == id; });
        if (it == _subscribers.end()) continue;
        // A copy: the handler may unsubscribe itself.
        SceneLoadedHandler handler = it->handler;
        handler(scene, mode);
    }
}

}  // namespace engine

#pragma once
// The single persistent root: owns the game flow, the panel switcher and the
// data manager and gives static access to them; starts the game flow when
// the scene "Game" has loaded, drives it every frame and saves the player
// record when the game quits or is sent to the background. It makes the
// launch's one app-open attempt, held until the player has answered the
// consent form (or none is needed) and while the offline alert is up.
#include <atomic>
#include <memory>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"

namespace engine {
struct AppHandle;
struct Scene;
enum class LoadSceneMode;
}  // namespace engine

class Managers final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Managers";

    // The registered root; found in the loaded scenes or made on "@Managers".
    static Managers& Instance();
    static GameManager& Game() { return Instance()._game; }
    static UIManager& UI() { return Instance()._ui; }
    static DataManager& Data() { return Instance()._data; }
    // The root when one is registered, without making one.
    static Managers* TryInstance() { return _instance.Get(); }

    bool _gameStarted = false;
    // The launch's app-open attempt, waiting for consent to be settled and
    // the network to be reachable.
    bool _appOpenPending = false;
    // The app-services client's default app, stored by the dependency
    // check's continuation on its worker thread; nothing else reads it.
    class AppSlot {
    public:
        void store(std::shared_ptr<engine::AppHandle> handle) {
            std::lock_guard lock(_mutex);
            _handle = std::move(handle);
        }
        std::shared_ptr<engine::AppHandle> load() const {
            std::lock_guard lock(_mutex);
            return _handle;
        }

    private:
        mutable std::mutex _mutex;
        std::shared_ptr<engine::AppHandle> _handle;
    };
    std::shared_ptr<AppSlot> app = std::make_shared<AppSlot>();

    void OnSceneLoaded(const engine::Scene& scene, engine::LoadSceneMode mode);
    // The application lost focus or was minimised (true), or came back.
    // Going away saves the record: a phone may end a background app unasked.
    void OnApplicationPause(bool paused);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnQuit() override;
    void OnDestroyed() override;

private:
    // Shows the app-open advert, if loaded, once consent is settled and no
    // offline alert is up.
    void TryAppOpenAd();

    static engine::Ref<Managers> _instance;
    DataManager _data;
    GameManager _game;
    UIManager _ui;
};

// Voxel Cannon in a browser page. The page's animation frames drive the
// game, one frame per callback (nothing may block or sleep there), and the
// data folder is the page's stored data, read in before the game starts.
// The flags come from the page (its address's query, see web/index.html).
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "apps/game/CommandLine.h"
#include "apps/game/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/sceneloader/LoadingSceneController.h"
#include "game/ui/Joystick.h"

namespace {

constexpr const char* kDataFolder = "/data";

CommandLine g_options;
std::unique_ptr<GameApp> g_app;
long g_frames = 0;
bool g_interactive = false;

// The game scene takes input once its aiming control is up and the loading
// screen has gone (faded out, so no longer over it).
bool GameSceneTakesInput() {
    if (engine::Engine::Get().FindComponents<Joystick>().empty()) return false;
    const LoadingSceneController* loading = LoadingSceneController::Existing();
    return loading == nullptr || !loading->Owner().ActiveInHierarchy();
}

// Times since the page's navigation began, for the page and its test.
void MarkFrames() {
    ++g_frames;
    if (g_frames == 1) {
        EM_ASM({
            Module.vcFirstFrameMs = performance.now();
            console.log("First frame drawn after " + Math.round(Module.vcFirstFrameMs) + " ms");
        });
    }
    if (!g_interactive && GameSceneTakesInput()) {
        g_interactive = true;
        EM_ASM({
            Module.vcInteractiveMs = performance.now();
            console.log("The game takes input after " + Math.round(Module.vcInteractiveMs) + " ms");
        });
    }
    EM_ASM({ Module.vcFrames = $0; }, g_frames);
}

void OnAnimationFrame() {
    const bool running = g_app->Frame();
    MarkFrames();
    if (running) return;
    // The game quit (it asked to, or the frame limit ran out): the stores
    // write at quit, and the page is told.
    g_app->Finish();
    emscripten_cancel_main_loop();
    g_app.reset();
    EM_ASM({ if (Module.vcQuit) Module.vcQuit(); });
}

}  // namespace

// Called once the stored data is in the data folder.
extern "C" EMSCRIPTEN_KEEPALIVE void vc_start_game() {
    g_app = std::make_unique<GameApp>(g_options);
    if (!g_app->Start()) {
        g_app.reset();
        EM_ASM({ if (Module.vcFailed) Module.vcFailed(); });
        return;
    }
    // 0: at the browser's display rate, through its animation frames.
    emscripten_set_main_loop(OnAnimationFrame, 0, false);
}

namespace {

// The page's address is anyone's to write, so it may pass only the flags
// that change how a session plays, never where data goes or which
// addresses the game opens (store.host, app.id, url.open stay as built).
std::vector<std::string> FlagsFromPage(int argc, char** argv) {
    static const char* const kWithValue[] = {"--seed", "--stages", "--show-interstitial"};
    static const char* const kAlone[] = {"--autoplay", "--demo"};
    static const char* const kServicePrefixes[] = {"ads.", "consent.", "net.", "review."};
    std::vector<std::string> kept;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool alone = std::find(std::begin(kAlone), std::end(kAlone), flag) != std::end(kAlone);
        const bool withValue = std::find(std::begin(kWithValue), std::end(kWithValue), flag) != std::end(kWithValue);
        const bool service = flag == "--service";
        if ((withValue || service) && i + 1 < argc) {
            const std::string value = argv[++i];
            const bool allowed = !service || std::any_of(std::begin(kServicePrefixes), std::end(kServicePrefixes),
                                                          [&](const char* p) { return value.rfind(p, 0) == 0; });
            if (allowed) {
                kept.push_back(flag);
                kept.push_back(value);
                continue;
            }
            std::fprintf(stderr, "voxel-cannon: \"%s %s\" is not taken from the page's address\n", flag.c_str(),
                         value.c_str());
        } else if (alone) {
            kept.push_back(flag);
        } else {
            std::fprintf(stderr, "voxel-cannon: \"%s\" is not taken from the page's address\n", flag.c_str());
        }
    }
    return kept;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words{"voxel-cannon"};
    for (std::string& w : FlagsFromPage(argc, argv)) words.push_back(std::move(w));
    words.insert(words.end(), {"--windowed", "--data-dir", kDataFolder});
    std::vector<char*> args;
    for (std::string& w : words) args.push_back(w.data());
    std::string error;
    if (!g_options.Parse(static_cast<int>(args.size()), args.data(), error)) {
        std::fprintf(stderr, "voxel-cannon: %s\n", error.c_str());
        return 2;
    }
    setenv("VC_ASSETS_DIR", "/assets", 0);
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
    // Saves live in the browser's IndexedDB; the page syncs after each write
    // (Module.vcSaveData). A failed read starts with an empty folder.
    EM_ASM(
        {
            var folder = UTF8ToString($0);
            FS.mkdir(folder);
            FS.mount(IDBFS, {}, folder);
            FS.syncfs(true, function(err) {
                if (err) console.error("voxel-cannon: the saved data could not be read: " + err);
                Module.ccall("vc_start_game", null, [], []);
            });
        },
        kDataFolder);
    return 0;
}

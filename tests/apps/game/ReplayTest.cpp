// A windowed session recorded as a tester plays it (the bot at the aiming
// control and the end screens, keys and a trip to the background through the
// window) plays back, headless and in a window, into a fresh data folder, to
// the same stage lines and the same saved records.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "apps/game/GameApp.h"
#include "apps/game/StageLines.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

fs::path RealAssets() {
    const char* env = std::getenv("VC_ASSETS_DIR");
    return env ? fs::path(env) : fs::path(VC_SOURCE_ASSETS);
}

using Folder = std::map<std::string, std::string>;

Folder FilesIn(const fs::path& folder) {
    Folder out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        out[entry.path().filename().string()] = s.str();
    }
    return out;
}

std::string TextOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void PushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

// The real assets with a short catalogue of the test's own: small stages a
// bot wins in a few shots.
class ReplayTest : public ::testing::Test {
protected:
    ReplayTest() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::random_device rd;
        root = fs::temp_directory_path() / ("vc-replay-" + std::to_string(rd()));
        fs::create_directories(root / "assets" / "Data");
        fs::create_directories(root / "recorded");
        for (const auto& entry : fs::directory_iterator(RealAssets()))
            if (entry.path().filename() != "Data")
                fs::create_directory_symlink(entry.path(), root / "assets" / entry.path().filename());
        std::ofstream(root / "assets" / "Data" / "StageData.json") << R"({"stages": [
          {"name": "One", "id": 1, "enemy": "Targets/Toadstool", "enemyScale": 0.45, "cannonballCount": 40, "rotationSpeed": 20},
          {"name": "Two", "id": 2, "enemy": "Targets/Toadstool", "enemyScale": 0.45, "cannonballCount": 40, "rotationSpeed": -20},
          {"name": "Three", "id": 3, "enemy": "Targets/Toadstool", "enemyScale": 0.45, "cannonballCount": 40, "rotationSpeed": 30}]})";
        engine::Resources::SetRoot(root / "assets");
        // A returning player: money and items that only the replay's copy of the records brings along.
        std::ofstream(root / "recorded" / engine::PreferenceStore::FileName)
            << R"({"Stage": 0, "MaxStage": 0, "Money": 130, "Item": 2})";
    }
    ~ReplayTest() override {
        engine::Services::Reset();
        engine::Resources::SetRoot({});
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    struct Run {
        bool started = false;
        std::vector<std::string> lines;
        Folder records;
        long steps = 0;
    };
    static Run Finish(GameApp& app, const fs::path& data) {
        Run r;
        r.started = true;
        EXPECT_EQ(app.Finish(), 0);
        r.lines = app.StageLines() ? app.StageLines()->Lines() : std::vector<std::string>{};
        r.steps = app.StepsRun();
        r.records = FilesIn(data);
        return r;
    }

    // The tester's session: the bot plays two stages in a window; meanwhile
    // the network goes away and comes back by the tester's key, and the
    // window goes to the background and back.
    Run Record() {
        CommandLine o;
        o.width = 360;
        o.height = 640;
        o.seed = 21;
        o.autoplay = true;
        o.stages = 2;
        o.loadingSeconds = 0;
        o.printStageLines = false;
        // Short adverts keep the session short; the settings travel in the replay.
        o.serviceSettings = {"ads.countdown_s=0.5", "ads.reward_s=1", "ads.latency_ms=100"};
        o.dataDir = (root / "recorded").string();
        o.recordFile = (root / "session.replay").string();
        GameApp app(o);
        if (!app.Start()) return {};
        for (long frame = 1; app.Frame(); ++frame) {
            if (frame == 200 || frame == 260) PushKey(SDLK_n);
            if (frame == 400) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            if (frame == 420) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        return Finish(app, root / "recorded");
    }
    Run Replay(bool headless, const char* folder) {
        CommandLine o;
        o.headless = headless;
        o.printStageLines = false;
        o.dataDir = (root / folder).string();
        o.replayFile = (root / "session.replay").string();
        GameApp app(o);
        if (!app.Start()) return {};
        EXPECT_TRUE(app.Bot() == nullptr) << "a replay runs no bot";
        while (app.Frame()) {
        }
        return Finish(app, root / folder);
    }

    fs::path root;
};

TEST_F(ReplayTest, ARecordedWindowedSessionReplaysToTheSameStageLinesAndRecordsHeadlessAndWindowed) {
    const Run recorded = Record();
    if (!recorded.started) GTEST_SKIP() << "no window with OpenGL here";
    ASSERT_EQ(recorded.lines.size(), 2u);
    const std::string file = TextOf(root / "session.replay");
    for (const char* entry : {"\"event\":\"key\",\"key\":\"N\"", "\"event\":\"focus-lost\"", "\"event\":\"down\""})
        EXPECT_NE(file.find(entry), std::string::npos) << entry << " was not recorded";

    struct Mode {
        const char* why;
        bool headless;
        const char* folder;
    } modes[] = {{"headless", true, "headless"}, {"windowed", false, "windowed"}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.why);
        const Run replayed = Replay(m.headless, m.folder);
        ASSERT_TRUE(replayed.started);
        EXPECT_EQ(replayed.lines, recorded.lines);
        EXPECT_EQ(replayed.steps, recorded.steps);
        EXPECT_EQ(replayed.records, recorded.records);
    }
}

TEST_F(ReplayTest, AReplayNeverWritesIntoAFolderThatHoldsAnythingAndIsRefusedWithExitCodeTwo) {
    {
        CommandLine o;
        o.headless = true;
        o.seed = 3;
        o.frames = 30;
        o.dataDir = (root / "recorded").string();
        o.recordFile = (root / "session.replay").string();
        GameApp app(o);
        ASSERT_TRUE(app.Start());
        EXPECT_EQ(app.Run(), 0);
    }
    const Folder player = FilesIn(root / "recorded");
    CommandLine o;
    o.headless = true;
    o.dataDir = (root / "recorded").string();
    o.replayFile = (root / "session.replay").string();
    GameApp app(o);
    EXPECT_FALSE(app.Start());
    EXPECT_EQ(app.StartFailureCode(), 2);
    EXPECT_EQ(FilesIn(root / "recorded"), player) << "the player's own records stay as they were";
}

// A windowed frame runs the steps the wall clock gathered since the last,
// at most four (a stall slows the game rather than piling up steps), and
// the game time is exactly those steps.
TEST_F(ReplayTest, AWindowedFrameRunsTheStepsTheWallClockGatheredAtMostFour) {
    CommandLine o;
    o.width = 360;
    o.height = 640;
    o.seed = 2;
    o.dataDir = (root / "recorded").string();
    GameApp app(o);
    if (!app.Start()) GTEST_SKIP() << "no window with OpenGL here";
    for (int i = 0; i < 5; ++i) app.Frame();
    struct Row {
        const char* why;
        int sleepMs;
        long fewest, most;
    } rows[] = {{"a frame of about 50 ms", 50, 2, 4}, {"a stall of a second", 1000, 4, 4}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        const long frames = app.FramesRun(), steps = app.StepsRun();
        std::this_thread::sleep_for(std::chrono::milliseconds(r.sleepMs));
        ASSERT_TRUE(app.Frame());
        EXPECT_EQ(app.FramesRun(), frames + 1);
        EXPECT_GE(app.StepsRun() - steps, r.fewest);
        EXPECT_LE(app.StepsRun() - steps, r.most);
        EXPECT_NEAR(app.Engine().UnscaledTime(), app.StepsRun() / 60.0, 1e-4) << "game time is the steps run";
    }
    app.Finish();
}

}  // namespace

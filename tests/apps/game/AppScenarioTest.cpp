// The game as a library, run in-process on the real launch scene: the bot
// plays a stage to the end, a new run continues where it stopped, and no
// run of any mode loses a stored record.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "apps/game/AutoplayBot.h"
#include "apps/game/GameApp.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/DataFolderLock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/services/ServiceDialog.h"
#include "engine/core/Time.h"
#include "game/cannon/Cannon.h"
#include "game/cannon/Cannonball.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"

namespace fs = std::filesystem;

namespace {

fs::path RealAssets() {
    const char* env = std::getenv("VC_ASSETS_DIR");
    return env ? fs::path(env) : fs::path(VC_SOURCE_ASSETS);
}

// The real assets with a catalogue of the test's own: two stages on a real
// target, budgets generous enough that a sound bot always wins.
class AppScenarioTest : public ::testing::Test {
protected:
    AppScenarioTest() {
        std::random_device rd;
        root = fs::temp_directory_path() / ("vc-app-test-" + std::to_string(rd()));
        assets = root / "assets";
        data = root / "data";
        fs::create_directories(assets / "Data");
        fs::create_directories(data);
        for (const auto& entry : fs::directory_iterator(RealAssets()))
            if (entry.path().filename() != "Data") fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
        std::ofstream(assets / "Data" / "StageData.json") << R"({"stages": [
          {"name": "One", "id": 1, "enemy": "Targets/Toadstool", "enemyScale": 0.45, "cannonballCount": 40, "rotationSpeed": 20},
          {"name": "Two", "id": 2, "enemy": "Targets/Toadstool", "enemyScale": 0.45, "cannonballCount": 40, "rotationSpeed": -20}]})";
        engine::Resources::SetRoot(assets);
    }
    ~AppScenarioTest() override {
        engine::Resources::SetRoot({});
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    CommandLine Options() const {
        CommandLine o;
        o.headless = true;
        o.seed = 7;
        o.dataDir = data.string();
        o.loadingSeconds = 0;
        return o;
    }
    void WriteRecord(const std::string& json) const { std::ofstream(data / engine::PreferenceStore::FileName) << json; }
    std::string Record() const {
        std::ifstream in(data / engine::PreferenceStore::FileName);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Starts a run, plays it to its end and gives the bot's lines.
    static std::vector<std::string> PlayThrough(const CommandLine& o, long* frames = nullptr) {
        GameApp app(o);
        if (!app.Start()) {
            ADD_FAILURE() << "the game did not start";
            return {};
        }
        EXPECT_EQ(app.Run(), 0);
        if (frames) *frames = app.FramesRun();
        if (!app.Bot()) {
            ADD_FAILURE() << "the run had no bot";
            return {};
        }
        return app.Bot()->Lines();
    }
    static int Money(const std::string& line) { return std::stoi(line.substr(line.rfind(' ') + 1)); }

    fs::path root, assets, data;
};

TEST_F(AppScenarioTest, TheBotWinsAStageAndANewRunContinuesAtTheNextWithTheMoneyKept) {
    CommandLine o = Options();
    o.autoplay = true;
    o.stages = 1;
    long frames = 0;
    const std::vector<std::string> first = PlayThrough(o, &frames);
    EXPECT_LT(frames, 20000);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].rfind("stage 1 won shots ", 0), 0u) << first[0];
    EXPECT_NE(Record().find("\"Stage\": 1"), std::string::npos) << Record();

    const std::vector<std::string> again = PlayThrough(o);
    ASSERT_EQ(again.size(), 1u);
    const std::string& second = again[0];
    EXPECT_EQ(second.rfind("stage 2 ", 0), 0u) << second;
    // The first win paid its reward, and it was there at the next launch.
    EXPECT_GE(Money(second), 10) << second;
}

// A headless run replays from its seed: the services answer and the scenes
// load in step with the frames, and nothing the game does depends on where
// the heap put things. Two runs in one process lie at different addresses.
TEST_F(AppScenarioTest, TheSameSeedPlaysTheSameRunLineForLine) {
    // The real catalogue: its break-ups are large enough to show an order
    // that hangs on addresses, and its stages long enough for an advert's
    // load to land in the middle of play.
    engine::Resources::SetRoot(RealAssets());
    CommandLine o = Options();
    o.autoplay = true;
    o.stages = 12;
    o.seed = 11;
    o.printStageLines = false;
    std::vector<std::string> runs[2];
    std::vector<std::unique_ptr<char[]>> ballast;
    for (auto& lines : runs) {
        fs::remove_all(data);
        fs::create_directories(data);
        lines = PlayThrough(o);
        // The next run's objects land elsewhere.
        for (int i = 0; i < 64; ++i) ballast.push_back(std::make_unique<char[]>(static_cast<size_t>(97 * (i + 1))));
    }
    ASSERT_EQ(runs[0].size(), 12u);
    EXPECT_EQ(runs[0], runs[1]);
}

// The bot's aim error is a player's unsteady hand: at the same seed and
// stages, a wide spread of the release point misses more, so the same
// stages take more balls and are lost more often.
TEST_F(AppScenarioTest, AnUnsteadyBotUsesMoreBallsOnTheSameStages) {
    engine::Resources::SetRoot(RealAssets());
    CommandLine o = Options();
    o.autoplay = true;
    o.stages = 4;
    o.seed = 7;
    o.printStageLines = false;
    const auto shotsAndLosses = [&](float aimError) {
        fs::remove_all(data);
        fs::create_directories(data);
        o.botAimError = aimError;
        int shots = 0, losses = 0;
        for (const std::string& line : PlayThrough(o)) {
            char result[8] = {};
            int stage = 0, n = 0;
            if (std::sscanf(line.c_str(), "stage %d %7s shots %d", &stage, result, &n) != 3) ADD_FAILURE() << line;
            shots += n;
            losses += std::string(result) == "lost";
        }
        return std::pair{shots, losses};
    };
    const auto steady = shotsAndLosses(0);
    const auto unsteady = shotsAndLosses(80);
    EXPECT_GT(unsteady.first + 3 * unsteady.second, steady.first + 3 * steady.second + 4)
        << "steady: " << steady.first << " shots, " << steady.second << " lost; unsteady: " << unsteady.first
        << " shots, " << unsteady.second << " lost";
}

// A person's pause before each drag varies, so an unsteady bot's shots meet
// the spinning target at other moments; a steady one waits the same short
// time after every reload.
TEST_F(AppScenarioTest, AnUnsteadyBotsPauseBeforeEachShotVaries) {
    engine::Resources::SetRoot(RealAssets());
    CommandLine o = Options();
    o.autoplay = true;
    o.stages = 3;
    o.seed = 5;
    o.printStageLines = false;
    const auto pauses = [&](float aimError) {
        fs::remove_all(data);
        fs::create_directories(data);
        o.botAimError = aimError;
        std::vector<double> out;
        GameApp app(o);
        if (!app.Start()) return out;
        double readyAt = -1;
        for (long frame = 0; frame < 60L * 60 * 10 && app.Frame(); ++frame) {
            GameManager& game = Managers::Game();
            const Cannon* cannon = game.Cannon.Get();
            const engine::SceneObject* ball = cannon ? cannon->_cannonball.Get() : nullptr;
            const Cannonball* cb = ball ? ball->GetComponent<Cannonball>() : nullptr;
            const bool ready = game.CurrentGameStatus == GameStatus::InGame && game.CannonballLoaded && cb && !cb->hasFired;
            if (ready && readyAt < 0) readyAt = engine::Time::GameTime();
            if (readyAt >= 0 && cb && cb->hasFired) {
                out.push_back(engine::Time::GameTime() - readyAt);
                readyAt = -1;
            }
        }
        app.Finish();
        return out;
    };
    const auto spread = [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
    };
    const std::vector<double> steady = pauses(0), unsteady = pauses(10);
    ASSERT_GE(steady.size(), 4u);
    ASSERT_GE(unsteady.size(), 4u);
    EXPECT_LT(spread(steady), 0.15) << "the same pause before every shot";
    EXPECT_GT(spread(unsteady), 0.5) << "pauses from 0.25 s to 1.75 s";
}

// The aim spans the play column, so a landscape window (the same column,
// letterboxed) plays the very run a phone does, shot for shot.
TEST_F(AppScenarioTest, ALandscapeWindowPlaysTheSameRunAsAPhone) {
    engine::Resources::SetRoot(RealAssets());
    CommandLine o = Options();
    o.autoplay = true;
    o.stages = 2;
    o.seed = 3;
    o.printStageLines = false;
    std::vector<std::string> runs[2];
    const std::pair<int, int> sizes[2] = {{540, 960}, {1280, 720}};
    for (int i = 0; i < 2; ++i) {
        fs::remove_all(data);
        fs::create_directories(data);
        o.width = sizes[i].first;
        o.height = sizes[i].second;
        runs[i] = PlayThrough(o);
    }
    ASSERT_EQ(runs[0].size(), 2u);
    EXPECT_EQ(runs[0], runs[1]);
}

// Seed 454 draws, at its first attempt, the stage list and, at the next,
// the item button: both must reach the game through the UI's clicks.
TEST_F(AppScenarioTest, TheBotNowAndThenPicksAReachedStageFromTheListAndUsesTheItemButton) {
    WriteRecord(R"({"Stage": 1, "MaxStage": 1, "Money": 0, "Item": 3})");
    CommandLine o = Options();
    o.autoplay = true;
    o.stages = 2;
    o.seed = 454;
    long frames = 0;
    const std::vector<std::string> lines = PlayThrough(o, &frames);
    EXPECT_LT(frames, 40000);
    ASSERT_EQ(lines.size(), 2u);
    // The record said stage 2; the list took the bot back to stage 1, the one other reached stage.
    EXPECT_EQ(lines[0].rfind("stage 1 won ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("stage 2 ", 0), 0u) << lines[1];
    const std::string after = Record();
    EXPECT_NE(after.find("\"Item\": 2"), std::string::npos) << "one rainbow ball used through the button: " << after;
}

// Headless frames draw nothing; drawing them anyway must not change play.
// Seed 454 goes through the stage list (a laid-out list) and the item button.
TEST_F(AppScenarioTest, AHeadlessRunPlaysTheSameWhetherOrNotItsFramesAreDrawn) {
    CommandLine o = Options();
    o.autoplay = true;
    o.stages = 2;
    o.seed = 454;
    o.printStageLines = false;
    std::vector<std::string> runs[2];
    for (int drawn = 0; drawn < 2; ++drawn) {
        fs::remove_all(data);
        fs::create_directories(data);
        WriteRecord(R"({"Stage": 1, "MaxStage": 1, "Money": 0, "Item": 3})");
        o.headlessDraw = drawn == 1;
        runs[drawn] = PlayThrough(o);
    }
    ASSERT_EQ(runs[1].size(), 2u);
    EXPECT_EQ(runs[1][0].rfind("stage 1 won ", 0), 0u) << "the drawn run picked stage 1 from the list: " << runs[1][0];
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(AppScenarioTest, NoRunOfAnyModeLosesAStoredRecord) {
    const std::string stored = R"({"Stage": 1, "MaxStage": 1, "Money": 500, "Item": 1, "Sound": 0})";
    struct Mode {
        const char* why;
        bool demo;
        long frames;
    } modes[] = {
        {"the demo", true, 5},
        {"quit before the game scene", false, 2},
        {"quit in the game scene", false, 200},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.why);
        WriteRecord(stored);
        CommandLine o = Options();
        o.demo = m.demo;
        o.frames = m.frames;
        {
            GameApp app(o);
            ASSERT_TRUE(app.Start());
            EXPECT_EQ(app.Run(), 0);
        }
        const std::string after = Record();
        EXPECT_NE(after.find("\"Money\": 500"), std::string::npos) << after;
        EXPECT_NE(after.find("\"Stage\": 1"), std::string::npos) << after;
        EXPECT_NE(after.find("\"Item\": 1"), std::string::npos) << after;
    }
}

TEST_F(AppScenarioTest, LosingFocusPausesGameTimeAndSavesRegainingItResumes) {
    GameApp app(Options());
    ASSERT_TRUE(app.Start());
    // The scene file is read on a loader thread: frames until it is in.
    for (int i = 0; i < 20000 && !(Managers::TryInstance() && Managers::TryInstance()->_gameStarted); ++i) {
        app.Frame();
        if (i > 100) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(Managers::TryInstance() && Managers::TryInstance()->_gameStarted);
    Managers::Game().GetMoney(25);  // in memory until a save
    app.Headless()->PushEvent(engine::InputEvent::FocusLost());
    app.Frame();
    EXPECT_TRUE(app.Paused());
    EXPECT_NE(Record().find("\"Money\": 25"), std::string::npos) << Record();
    const double before = app.Engine().GameTime();
    for (int i = 0; i < 10; ++i) app.Frame();
    EXPECT_EQ(app.Engine().GameTime(), before);
    app.Headless()->PushEvent(engine::InputEvent::FocusGained());
    app.Frame();
    app.Frame();
    EXPECT_FALSE(app.Paused());
    EXPECT_GT(app.Engine().GameTime(), before);
    app.Finish();
}

TEST_F(AppScenarioTest, GameCodeAskingToQuitEndsTheLoopAndTheQuitSaves) {
    GameApp app(Options());
    ASSERT_TRUE(app.Start());
    for (int i = 0; i < 20000 && !(Managers::TryInstance() && Managers::TryInstance()->_gameStarted); ++i) {
        app.Frame();
        if (i > 100) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(Managers::TryInstance() && Managers::TryInstance()->_gameStarted);
    Managers::Game().GetMoney(7);  // changed since the stage load's save
    app.Engine().RequestQuit();
    EXPECT_FALSE(app.Frame());
    EXPECT_EQ(Record().find("\"Money\": 7"), std::string::npos) << "saved before the quit";
    EXPECT_EQ(app.Finish(), 0);
    EXPECT_NE(Record().find("\"Money\": 7"), std::string::npos) << Record();
}

// A first launch asks for consent over whatever stage the record holds; the
// bot answers the dialog wherever its buttons sit (the aim point of a late
// stage lies on the dialog's backdrop, not on its panel) and plays on.
TEST_F(AppScenarioTest, AtAFirstLaunchOnAnyStageTheBotAnswersTheConsentDialogAndPlays) {
    engine::Resources::SetRoot(RealAssets());
    // The record counts stages from 0, the stage lines from 1.
    for (const int stage : {0, 11, 23, 33}) {
        SCOPED_TRACE(stage);
        fs::remove_all(data);
        fs::create_directories(data);
        WriteRecord(R"({"Stage": )" + std::to_string(stage) + R"(, "MaxStage": )" + std::to_string(stage) + "}");
        CommandLine o = Options();
        o.autoplay = true;
        o.stages = 1;
        o.printStageLines = false;
        const std::vector<std::string> lines = PlayThrough(o);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("stage " + std::to_string(stage + 1) + " ", 0), 0u) << lines[0];
        EXPECT_TRUE(fs::exists(data / "consent.json")) << "the consent dialog was answered";
    }
}

// Nothing can move while the network is unreachable (the offline alert stops
// game time): the bot gives up after 60 s of game time, names what it was
// waiting for, and the run ends with a failure instead of hanging.
TEST_F(AppScenarioTest, ABotThatMakesNoProgressFor60SecondsSaysWhyAndTheRunFails) {
    CommandLine o = Options();
    o.autoplay = true;
    o.stages = 1;
    o.printStageLines = false;
    o.serviceSettings = {"net.reachable=false"};
    o.frames = 2 * 60 * 60;  // a bot that never gave up would end here, with 0
    engine::LogCapture log;
    GameApp app(o);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.Run(), 3);
    ASSERT_NE(app.Bot(), nullptr);
    EXPECT_TRUE(app.Bot()->Stuck());
    EXPECT_TRUE(app.Bot()->Lines().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no progress for 60 s of game time, waiting for the offline alert"));
    // 60 s of game time at the fixed step, and not much more.
    EXPECT_LT(app.FramesRun(), 60 * 60 + 60 * 30);
}

// Files anyone could leave in the data folder: each is reported, naming the
// file, and the game starts and plays on its defaults.
TEST_F(AppScenarioTest, HostileFilesInTheDataFolderAreReportedAndTheGameStillStarts) {
    const struct {
        const char* what;
        const char* file;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a consent answer that is a number", "consent.json",
         [](const fs::path& p) { std::ofstream(p) << R"({"obtained": 1, "personalised": true})"; }},
        {"service settings as a FIFO", "services.json", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }},
        {"service settings linked to /dev/zero", "services.json",
         [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"service settings nested 100,000 deep", "services.json",
         [](const fs::path& p) { std::ofstream(p) << std::string(100000, '[') << std::string(100000, ']'); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        fs::create_directories(data);
        c.make(data / c.file);
        CommandLine o = Options();
        o.frames = 30;
        engine::LogCapture log;
        GameApp app(o);
        ASSERT_TRUE(app.Start());
        EXPECT_EQ(app.Run(), 0);
        bool named = false;
        for (const auto& e : log.Entries())
            named |= e.level >= engine::LogLevel::Warning && e.text.find((data / c.file).string()) != std::string::npos;
        EXPECT_TRUE(named) << "a warning or error names the file";
    }
}

// A data folder a running copy holds is not touched at all: not read (a
// damaged record would be set aside), not written, and the run is refused.
TEST_F(AppScenarioTest, ADataFolderHeldByAnotherCopyIsNotTouchedAndTheRunIsRefused) {
    WriteRecord("{\"Money\": 5");  // damaged: a read would set it aside
    const auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    engine::DataFolderLock::Outcome outcome{};
    std::string problem;
    auto holder = engine::DataFolderLock::Take(data, outcome, problem);
    ASSERT_NE(holder, nullptr) << problem;
    const auto before = listing();
    {
        engine::LogCapture log;
        GameApp app(Options());
        EXPECT_FALSE(app.Start());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, data.string()));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "in use by another copy"));
    }
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(Record(), "{\"Money\": 5");

    holder.reset();  // the other copy ends
    CommandLine o = Options();
    o.frames = 2;
    GameApp app(o);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.Run(), 0);
}

// Without --data-dir the player chose no folder: when the usual one cannot be
// made the game still plays, and says on screen once that nothing is kept.
TEST_F(AppScenarioTest, AnUnusablePerUserFolderPlaysOnAndSaysSoOnScreen) {
    std::ofstream(root / "not-a-folder") << "x";
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", (root / "not-a-folder").c_str(), 1);
    CommandLine o = Options();
    o.dataDir.clear();
    o.frames = 30;
    {
        GameApp app(o);
        const bool started = app.Start();
        if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        ASSERT_TRUE(started);
        for (int i = 0; i < 5; ++i) app.Frame();
        engine::SceneObject* notice = app.Engine().Find("ProgressNotSaved");
        ASSERT_NE(notice, nullptr) << "said on screen";
        auto* dialog = notice->GetComponent<engine::ServiceDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(dialog->Plan().message.find("nothing is kept"), std::string::npos) << dialog->Plan().message;
        EXPECT_EQ(app.Finish(), 0);
    }
}

}  // namespace

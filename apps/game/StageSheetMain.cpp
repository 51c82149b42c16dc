// stage-sheet: a contact sheet of every stage's first view. The real game
// runs in an offscreen window; each stage of the catalogue is loaded as the
// stage list loads it, drawn as a player first sees it, shrunk and laid on
// a grid, one PNG for the whole catalogue.
//     stage-sheet [--out docs/stages.png] [--columns 10] [--shrink 4]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/game/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/WritePng.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/data/StageDatabase.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fputs("usage: stage-sheet [--out FILE.png] [--columns N] [--shrink N]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "docs/stages.png";
    int columns = 10, shrink = 4;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        if (a == "--out") out = argv[++i];
        else if (a == "--columns") columns = std::atoi(argv[++i]);
        else if (a == "--shrink") shrink = std::atoi(argv[++i]);
        else return Usage();
    }
    if (columns < 1 || columns > 100 || shrink < 1 || shrink > 16) return Usage();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);

    // A player who has reached every stage, with no adverts or consent form in the way.
    const fs::path data = fs::temp_directory_path() / ("stage-sheet-" + std::to_string(::getpid()));
    fs::create_directories(data);
    std::ofstream(data / engine::PreferenceStore::FileName) << R"({"Stage": 0, "MaxStage": 1000, "Sound": 0})";
    {
        engine::SaveStore save(data);  // the review prompt was answered long ago
        save.SetBool("isReview", true);
    }
    std::string error;
    engine::Services::Settings().Set("consent.required", "false", error);
    engine::Services::Settings().Set("ads.enabled", "false", error);

    CommandLine o;
    o.seed = 1;
    o.dataDir = data.string();
    o.loadingSeconds = 0;
    o.frames = 1000000;
    int status = 0;
    {
        GameApp app(o);
        if (!app.Start()) return 1;
        for (int i = 0; i < 900 && !engine::Engine::Get().Find("Canvas/ItemButton"); ++i) app.Frame();
        for (int i = 0; i < 30; ++i) app.Frame();
        GameManager& game = Managers::Game();
        const StageDatabase* db = game.GetStageDatabase();
        const int count = db ? static_cast<int>(db->stages.size()) : 0;
        if (count == 0) {
            engine::Log::Error("stage-sheet: no stages in the catalogue");
            return 1;
        }
        const int cw = o.width / shrink, ch = o.height / shrink;
        const int rows = (count + columns - 1) / columns;
        const int sheetW = columns * cw, sheetH = rows * ch;
        std::vector<std::uint8_t> sheet(static_cast<size_t>(sheetW) * sheetH * 4, 255);
        for (int s = 0; s < count; ++s) {
            game.ChangeStage(s);
            for (int f = 0; f < 3; ++f) app.Frame();
            int w = 0, h = 0;
            std::vector<std::uint8_t> px;
            if (!app.Capture(w, h, px) || w < cw * shrink || h < ch * shrink) {
                engine::Log::Error("stage-sheet: this run draws no pixels");
                status = 1;
                break;
            }
            // Box filter: the mean of each shrink x shrink block. Rows run
            // bottom first, so the first stages go at the top of the sheet.
            const int ox = (s % columns) * cw, oy = (rows - 1 - s / columns) * ch;
            for (int y = 0; y < ch; ++y)
                for (int x = 0; x < cw; ++x)
                    for (int c = 0; c < 4; ++c) {
                        int sum = 0;
                        for (int dy = 0; dy < shrink; ++dy)
                            for (int dx = 0; dx < shrink; ++dx)
                                sum += px[(static_cast<size_t>(y * shrink + dy) * w + x * shrink + dx) * 4 + c];
                        sheet[(static_cast<size_t>(oy + y) * sheetW + ox + x) * 4 + c] =
                            static_cast<std::uint8_t>(sum / (shrink * shrink));
                    }
        }
        if (status == 0) {
            if (!fs::path(out).parent_path().empty()) fs::create_directories(fs::path(out).parent_path());
            if (!engine::WritePng(out, sheetW, sheetH, sheet)) {
                engine::Log::Error("stage-sheet: cannot write {0}", out);
                status = 1;
            } else {
                std::printf("wrote %s: %d stages\n", out.c_str(), count);
            }
        }
        app.Finish();
    }
    engine::Services::Reset();
    std::error_code ec;
    fs::remove_all(data, ec);
    return status;
}

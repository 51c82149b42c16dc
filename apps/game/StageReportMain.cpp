// stage-report: how hard each stage is. The autoplay bot plays the real game
// headless through the whole catalogue, once per seed and aim error, several
// runs at a time in child processes; the report is a per-stage table of the
// first attempts: how often they are won within the ball budget, the balls
// they used against it and their play time in game seconds, written as
// FOLDER/difficulty.csv and FOLDER/difficulty.md.
//     stage-report [--seeds 1-5] [--errors 0,10,20] [--jobs 6] [--out docs] [--keep-runs yes]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "apps/game/AutoplayBot.h"
#include "apps/game/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Services.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/data/StageDatabase.h"

namespace fs = std::filesystem;

namespace {

// One line of a run's result file: RunJob fills it from the bot's stage line and main reads the
// same four values back.
struct Attempt {
    int stage = 0;  // 1-based
    bool won = false;
    int shots = 0;
    double seconds = 0;
};

// Appends the numbers of a comma-separated list of values and ranges to `out`: "1-3,7" gives 1, 2,
// 3, 7. An item without a dash is a range of one.
bool ParseList(const std::string& text, std::vector<int>& out) {
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const auto dash = item.find('-');
        char* end = nullptr;
        const long a = std::strtol(item.c_str(), &end, 10);
        if (end == item.c_str()) return false;
        long b = a;
        if (dash != std::string::npos) b = std::strtol(item.c_str() + dash + 1, &end, 10);
        // Refuses a descending range and one spanning more than 1000, which bounds how many runs a
        // single item can ask for.
        if (b < a || b - a > 1000) return false;
        for (long v = a; v <= b; ++v) out.push_back(static_cast<int>(v));
    }
    return !out.empty();
}

// One run of the bot over the catalogue: the first attempt at every stage,
// one line each, "stage won shots seconds".
int RunJob(int seed, int aimError, const fs::path& file) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    // Named after the result file (e0-s1.txt.data), so runs going on at the same time keep
    // separate saves. It is emptied first because progress left by an earlier run would change
    // what the bot starts from.
    const fs::path data = fs::path(file).concat(".data");
    fs::remove_all(data);
    fs::create_directories(data);
    // No review prompt: a player answered it long ago.
    {
        engine::SaveStore save(data);
        save.SetBool("isReview", true);
    }
    std::string error;
    engine::Services::Settings().Set("consent.required", "false", error);
    CommandLine o;
    o.headless = true;
    o.autoplay = true;
    o.seed = static_cast<unsigned long long>(seed);
    o.botAimError = static_cast<float>(aimError);
    o.dataDir = data.string();
    o.loadingSeconds = 0;
    o.printStageLines = false;
    std::vector<Attempt> firsts;
    {
        GameApp app(o);
        if (!app.Start()) return 1;
        std::map<int, bool> seen;
        size_t lines = 0;
        // Game time at which the attempt under way began; negative while none is being timed.
        double startedAt = -1;
        int count = 0;
        // Enough game time for every stage to be tried, however it goes.
        for (long frame = 0; frame < 60L * 60 * 60 * 3 && app.Frame(); ++frame) {
            GameManager& game = Managers::Game();
            // The catalogue may not be there in the first frames. Until it is, count stays 0, and
            // the break at the end of the loop tests for that so that it cannot fire early.
            if (count == 0 && game.GetStageDatabase()) count = static_cast<int>(game.GetStageDatabase()->stages.size());
            // Only the first InGame frame starts the clock. A rescue prints no line and so does
            // not reset it: the attempt's time runs on through the defeat.
            if (game.CurrentGameStatus == GameStatus::InGame && startedAt < 0) startedAt = engine::Time::GameTime();
            const auto& all = app.Bot()->Lines();
            // `lines` carries over from frame to frame, so each line of the bot is handled once.
            for (; lines < all.size(); ++lines) {
                Attempt a;
                char result[8] = {};
                // "stage 3 won shots 7 score ..." gives 3, "won" and 7; the rest of the line is
                // not needed. The width 7 leaves room for the terminator in result[8]. The text
                // must stay in step with what StageLines::Print writes.
                if (std::sscanf(all[lines].c_str(), "stage %d %7s shots %d", &a.stage, result, &a.shots) != 3) continue;
                a.won = std::string(result) == "won";
                a.seconds = startedAt < 0 ? 0 : engine::Time::GameTime() - startedAt;
                // Reset for repeated attempts too, or the next stage's time would include them.
                startedAt = -1;
                if (!seen[a.stage]) firsts.push_back(a);
                seen[a.stage] = true;
            }
            if (count > 0 && static_cast<int>(seen.size()) >= count) break;
        }
        app.Finish();
    }
    engine::Services::Reset();
    fs::remove_all(data);
    std::ofstream out(file);
    // Four fields separated by spaces, the win as 0 or 1: main reads them back in this order.
    for (const Attempt& a : firsts) out << a.stage << ' ' << (a.won ? 1 : 0) << ' ' << a.shots << ' ' << a.seconds << '\n';
    return out ? 0 : 1;
}

// Takes a copy because it sorts. With an even count it returns the upper of the two middle values:
// 40, 60, 80, 100 gives 80.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

// Reads the flags, loads the catalogue once in this process, plays every pair of seed and aim
// error in a child process, then sums the children's result files into the two reports. Returns 2
// on bad usage and 1 when a run failed, in which case the reports are still written from the
// results there are.
int main(int argc, char** argv) {
    std::vector<int> seeds, errors;
    int jobs = 6;
    fs::path out = "docs";
    std::string seedText = "1-5", errorText = "0,10,20";
    bool keepRuns = false;  // each run's first attempts stay in FOLDER/.report-runs
    // Flags come in pairs of name and value. An unknown name sets argc to -1, which ends the loop
    // and fails the check below.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seeds") seedText = argv[i + 1];
        else if (a == "--errors") errorText = argv[i + 1];
        else if (a == "--jobs") jobs = std::atoi(argv[i + 1]);
        else if (a == "--out") out = argv[i + 1];
        else if (a == "--keep-runs") keepRuns = std::string(argv[i + 1]) == "yes";
        else argc = -1;
    }
    // The program name plus whole pairs makes argc odd, so an even argc means a flag without its
    // value.
    if (argc < 0 || argc % 2 == 0 || !ParseList(seedText, seeds) || !ParseList(errorText, errors) || jobs < 1 ||
        jobs > 64) {
        std::fputs("usage: stage-report [--seeds 1-5] [--errors 0,10,20] [--jobs 6] [--out docs] [--keep-runs yes]\n",
                   stderr);
        return 2;
    }

    // The catalogue, read once for the names, budgets and spins.
    std::vector<StageDatabase::Stage> stages;
    {
        CommandLine o;
        o.headless = true;
        o.loadingSeconds = 0;
        o.seed = 1;
        const fs::path data = fs::temp_directory_path() / ("stage-report-" + std::to_string(::getpid()));
        o.dataDir = data.string();
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        GameApp app(o);
        if (!app.Start()) return 1;
        // Runs frames until the catalogue has loaded, giving up after 600.
        for (int i = 0; i < 600 && !Managers::Game().GetStageDatabase(); ++i) app.Frame();
        // Copied, since the reports need the stages after the app is gone.
        if (const StageDatabase* db = Managers::Game().GetStageDatabase()) stages = db->stages;
        app.Finish();
        engine::Services::Reset();
        fs::remove_all(data);
    }
    if (stages.empty()) {
        std::fputs("stage-report: no stages in the catalogue\n", stderr);
        return 1;
    }

    fs::create_directories(out);
    const fs::path parts = out / ".report-runs";
    fs::create_directories(parts);
    struct Job {
        int seed, error;
        fs::path file;
    };
    std::vector<Job> all;
    for (int e : errors)
        for (int s : seeds) all.push_back({s, e, parts / ("e" + std::to_string(e) + "-s" + std::to_string(s) + ".txt")});
    // Children run the jobs, at most `jobs` at once.
    size_t next = 0;
    int running = 0, failed = 0;
    // Empties the stdio buffers before forking; otherwise a child would inherit pending text and
    // could print it again.
    std::fflush(nullptr);
    // Fills every free slot first and only then waits. The loop ends when no job is left to start
    // and no child is still running.
    while (next < all.size() || running > 0) {
        if (next < all.size() && running < jobs) {
            const Job& j = all[next++];
            const pid_t pid = ::fork();
            // The child leaves through _exit, so it neither returns into this loop nor runs exit
            // handlers inherited from the parent.
            if (pid == 0) ::_exit(RunJob(j.seed, j.error, j.file));
            if (pid < 0) return 1;
            ++running;
            continue;
        }
        int status = 0;
        if (::wait(&status) > 0) {
            --running;
            // A child killed by a signal counts as failed, like one with a nonzero exit code; the
            // other runs go on.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        }
    }
    if (failed) std::fprintf(stderr, "stage-report: %d runs failed\n", failed);

    // Per error level and stage: the first attempts of every seed.
    const int n = static_cast<int>(stages.size());
    // Sums over the seeds for one stage at one aim error. Shots and seconds are totals, divided by
    // tries only when they are printed.
    struct Cell {
        int tries = 0, wins = 0;
        double shots = 0, seconds = 0;
    };
    std::map<int, std::vector<Cell>> table;
    for (const Job& j : all) {
        std::vector<Cell>& cells = table[j.error];
        // Every seed of an error level comes through here; resizing to the same length keeps the
        // sums gathered so far.
        cells.resize(static_cast<size_t>(n));
        std::ifstream in(j.file);
        int stage = 0, won = 0, shots = 0;
        double seconds = 0;
        // A result file that cannot be opened yields no attempts, so that run simply adds no
        // tries.
        while (in >> stage >> won >> shots >> seconds) {
            if (stage < 1 || stage > n) continue;
            Cell& c = cells[static_cast<size_t>(stage - 1)];
            ++c.tries;
            // Won within the budget: a rescue bought balls beyond it.
            const bool inBudget = won && shots <= stages[static_cast<size_t>(stage - 1)].cannonballCount;
            // With a budget of 10, a stage won in 12 shots is a try but no win; its shots and
            // seconds still enter the means.
            c.wins += inBudget ? 1 : 0;
            c.shots += shots;
            c.seconds += seconds;
        }
    }
    if (!keepRuns) fs::remove_all(parts);

    // Win rate in percent: 2 wins in 5 tries give 40. No tries also gives 0, so only the
    // first_attempts column tells an untried stage from one that was never won.
    const auto rate = [](const Cell& c) { return c.tries ? 100.0 * c.wins / c.tries : 0.0; };
    std::ofstream csv(out / "difficulty.csv");
    csv << "stage,name,balls,spin,aim_error_px,first_attempts,first_attempt_wins,first_attempt_win_rate,mean_shots,"
           "mean_seconds\n";
    for (const auto& [e, cells] : table)
        for (int i = 0; i < n; ++i) {
            const Cell& c = cells[static_cast<size_t>(i)];
            const auto& s = stages[static_cast<size_t>(i)];
            char line[512];
            std::snprintf(line, sizeof line, "%d,\"%s\",%d,%g,%d,%d,%d,%.1f,%.2f,%.1f\n", i + 1, s.name.c_str(),
                          s.cannonballCount, s.rotationSpeed, e, c.tries, c.wins, rate(c), c.tries ? c.shots / c.tries : 0,
                          c.tries ? c.seconds / c.tries : 0);
            csv << line;
        }

    std::ofstream md(out / "difficulty.md");
    md << "# Stage difficulty\n\n";
    md << "The autoplay bot's first attempt at every stage, over seeds " << seedText << ", with its release point "
       << "straying by a Gaussian of the given pixels at 540x960 (0: it aims as well as it can). Win: the last voxel "
       << "broken within the ball budget, no rescue. Shots: balls used. Seconds: game time from the first drag to the "
       << "end of the attempt. Made by `stage-report --seeds " << seedText << " --errors " << errorText << "`.\n\n";
    // Each error level adds three columns here, in the rule below and in every row. All three
    // loops walk the same ordered map, which keeps the columns aligned.
    md << "| stage | name | balls | spin |";
    for (const auto& [e, cells] : table) md << " win % at " << e << " px | shots | s |";
    md << "\n|---:|---|---:|---:|";
    for (size_t k = 0; k < table.size(); ++k) md << "---:|---:|---:|";
    md << "\n";
    for (int i = 0; i < n; ++i) {
        const auto& s = stages[static_cast<size_t>(i)];
        char head[256];
        std::snprintf(head, sizeof head, "| %d | %s | %d | %g |", i + 1, s.name.c_str(), s.cannonballCount, s.rotationSpeed);
        md << head;
        for (const auto& [e, cells] : table) {
            const Cell& c = cells[static_cast<size_t>(i)];
            char cell[128];
            std::snprintf(cell, sizeof cell, " %.0f | %.1f | %.0f |", rate(c), c.tries ? c.shots / c.tries : 0,
                          c.tries ? c.seconds / c.tries : 0);
            md << cell;
        }
        md << "\n";
    }
    // The ramp at each error level: the opening, the close, the spikes.
    md << "\n## The ramp\n\n";
    for (const auto& [e, cells] : table) {
        std::vector<double> r;
        for (const Cell& c : cells) r.push_back(rate(c));
        // Minima start at 100 and the maximum at 0, the ends of the percent scale, so the first
        // rate read replaces them or equals them.
        double opening = 100, lastMin = 100, lastMax = 0;
        for (int i = 0; i < std::min(5, n); ++i) opening = std::min(opening, r[static_cast<size_t>(i)]);
        double lastMean = 0;
        // With fewer than ten stages this covers them all: for 7 it starts at 0 and each rate is
        // divided by 7, so lastMean is still a mean.
        for (int i = std::max(0, n - 10); i < n; ++i) {
            lastMin = std::min(lastMin, r[static_cast<size_t>(i)]);
            lastMax = std::max(lastMax, r[static_cast<size_t>(i)]);
            lastMean += r[static_cast<size_t>(i)] / std::min(10, n);
        }
        std::string spikes, showpieces;
        for (int i = 0; i < n; ++i) {
            // The window includes the stage itself and is clipped at the ends: stage 1 is compared
            // with stages 1 to 3.
            std::vector<double> around;
            for (int k = i - 2; k <= i + 2; ++k)
                if (k >= 0 && k < n) around.push_back(r[static_cast<size_t>(k)]);
            // Rates 80, 90, 40, 85, 90 around the middle stage have median 85, so its dip is 45
            // and it is listed as a spike. A stage easier than its neighbours gets a negative dip.
            const double dip = Median(around) - r[static_cast<size_t>(i)];
            if (dip > 20) spikes += " " + std::to_string(i + 1);
            // Every tenth stage is a showpiece: how far it dips under its neighbours.
            if ((i + 1) % 10 == 0) showpieces += " " + std::to_string(i + 1) + ": " + std::to_string(std::lround(dip));
        }
        md << "- " << e << " px: stages 1-5 at least " << opening << " %; the last ten " << lastMin << " to " << lastMax
           << " % (mean " << std::lround(lastMean) << " %); more than 20 points under the median of the five "
           << "stages centred on them:" << (spikes.empty() ? " none" : spikes) << "; showpieces' dip under that median, in points:"
           << showpieces << "\n";
    }
    std::printf("wrote %s and %s\n", (out / "difficulty.md").string().c_str(), (out / "difficulty.csv").string().c_str());
    return failed ? 1 : 0;
}

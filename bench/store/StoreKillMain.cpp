// store-kill [--kills N] [--folder DIR] [--seed S] [--max-delay-us U]
//
// Starts a writer process that saves record after record to both stores, kills
// it with SIGKILL at a random moment, opens the stores the way the game does and
// checks what they hold; N times (default 10,000). A record is lost when a store
// holds less than the last record whose save the writer saw finish; a file is
// unreadable when a store finds a file it cannot use (and sets it aside) or holds
// a record that is not whole. Prints both counts; exits 1 unless both are 0.
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace {

constexpr int DerivedKeys = 50;

std::string Key(int i) { return "k" + std::to_string(i); }

void WriteRecord(engine::PreferenceStore& prefs, engine::SaveStore& saves, int n) {
    prefs.SetInt("a", n);
    prefs.SetInt("b", 2 * n);
    for (int i = 0; i < DerivedKeys; ++i) prefs.SetInt(Key(i), n + i);
    saves.SetInt("n", n);
    saves.SetString("s", "record " + std::to_string(n));
    saves.SetFloat("f", static_cast<float>(n) * 0.5f);
}

// The record a preference store holds: its n, 0 for none, -1 when not whole.
int PreferenceRecord(const engine::PreferenceStore& prefs) {
    if (!prefs.HasKey("a")) return prefs.HasKey("b") ? -1 : 0;
    const int n = prefs.GetInt("a");
    if (prefs.GetInt("b", -1) != 2 * n) return -1;
    for (int i = 0; i < DerivedKeys; ++i)
        if (prefs.GetInt(Key(i), -1) != n + i) return -1;
    return n;
}

int SaveRecord(const engine::SaveStore& saves) {
    if (!saves.HasKey("n")) return saves.HasKey("s") ? -1 : 0;
    const int n = saves.GetInt("n");
    if (saves.GetString("s") != "record " + std::to_string(n) || saves.GetFloat("f", -1) != static_cast<float>(n) * 0.5f)
        return -1;
    return n;
}

[[noreturn]] void RunWriter(const std::filesystem::path& folder, int reportFd, pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
    engine::Log::SetStderrEnabled(false);
    engine::PreferenceStore prefs(folder);
    engine::SaveStore saves(folder);
    for (int n = std::max(PreferenceRecord(prefs), SaveRecord(saves)) + 1;; ++n) {
        WriteRecord(prefs, saves, n);
        const bool saved = prefs.FlushIfDirty() && saves.FlushIfDirty();
        // The pipe blocks when full, so no report of a finished save is lost.
        if (saved && write(reportFd, &n, sizeof n) != sizeof n) _exit(1);
    }
}

int ArgInt(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

const char* ArgText(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: store-kill [--kills N] [--folder DIR] [--seed S] [--max-delay-us U]\n");
            return 0;
        }
    const int kills = ArgInt(argc, argv, "--kills", 10000);
    const int maxDelayUs = ArgInt(argc, argv, "--max-delay-us", 15000);
    const unsigned seed = static_cast<unsigned>(ArgInt(argc, argv, "--seed", static_cast<int>(std::random_device{}())));
    std::filesystem::path folder;
    if (const char* given = ArgText(argc, argv, "--folder")) {
        folder = given;
    } else {
        std::string pattern = (std::filesystem::temp_directory_path() / "vc-store-kill-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return 2;
        folder = pattern;
    }
    std::printf("store-kill: %d kills in %s, seed %u\n", kills, folder.c_str(), seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, maxDelayUs);

    int lost = 0, unreadable = 0, floorPrefs = 0, floorSaves = 0, lastN = 0;
    for (int round = 1; round <= kills; ++round) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return 2;
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid < 0) return 2;
        if (pid == 0) {
            close(fds[0]);
            RunWriter(folder, fds[1], parent);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "round %d: the writer ended on its own\n", round);
            return 2;
        }
        int reported = 0;
        for (int n = 0; read(fds[0], &n, sizeof n) == sizeof n;) reported = n;
        close(fds[0]);

        engine::LogCapture log;
        engine::Log::SetStderrEnabled(false);
        int prefsRecord = 0, savesRecord = 0;
        {
            engine::PreferenceStore prefs(folder);
            engine::SaveStore saves(folder);
            prefsRecord = PreferenceRecord(prefs);
            savesRecord = SaveRecord(saves);
        }
        const bool complained = log.Count(engine::LogLevel::Warning, "") + log.Count(engine::LogLevel::Error, "") > 0;
        if (complained || prefsRecord < 0 || savesRecord < 0) {
            ++unreadable;
            for (const auto& e : log.Entries()) std::fprintf(stderr, "round %d: %s\n", round, e.text.c_str());
        }
        // The floor: what was on disk before, and what the writer saw saved.
        floorPrefs = std::max(floorPrefs, reported);
        floorSaves = std::max(floorSaves, reported);
        if (prefsRecord < floorPrefs || savesRecord < floorSaves) {
            ++lost;
            std::fprintf(stderr, "round %d: saved %d/%d, found %d/%d\n", round, floorPrefs, floorSaves, prefsRecord,
                         savesRecord);
        }
        floorPrefs = std::max(floorPrefs, prefsRecord);
        floorSaves = std::max(floorSaves, savesRecord);
        lastN = std::max(prefsRecord, savesRecord);
        if (round % 1000 == 0)
            std::printf("%d kills: %d records lost, %d files unreadable, record %d reached\n", round, lost, unreadable,
                        lastN);
        std::fflush(stdout);
    }
    std::printf("store-kill: %d kills, %d records lost, %d files unreadable (%d records written)\n", kills, lost,
                unreadable, lastN);
    if (!ArgText(argc, argv, "--folder")) std::filesystem::remove_all(folder);
    return lost == 0 && unreadable == 0 ? 0 : 1;
}

/*
 * Checks which values the service settings take from NAME=VALUE assignments and from a JSON file,
 * and what stays in place when an entry is refused. Each test that reads values starts from a
 * fresh ServiceSettings, so what it expects after a refusal is the built-in default, such as 1 for
 * ads.fill. The file tests write a file, load it, then compare both the values and the list of
 * errors. A load can return false and still have applied the good entries, so the return value and
 * the values are checked separately.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>

#include "engine/services/ServiceSettings.h"
#include "tests/engine/store/TempFolder.h"

namespace engine {
namespace {

// One refused assignment. The why text is printed when the assignment is accepted and also becomes
// the test's name, so it must be non-empty and differ from the other rows even after punctuation
// is replaced.
struct Refused {
    const char* assignment;
    const char* why;
    const char* inMessage;  // the message names what is wrong
};

class RefusedAssignment : public ::testing::TestWithParam<Refused> {};

// Four settings of different types are read back whatever the row assigns, so a refusal that
// disturbed another setting would show too.
TEST_P(RefusedAssignment, IsRefusedWithAReasonAndKeepsTheValue) {
    ServiceSettings settings;
    std::string error;
    // The false return matters beside the value checks: 1.5 clamped to 1 would leave ads.fill
    // equal to its default and look like a refusal.
    EXPECT_FALSE(settings.SetAssignment(GetParam().assignment, error)) << GetParam().why;
    EXPECT_NE(error.find(GetParam().inMessage), std::string::npos) << error;
    EXPECT_EQ(settings.GetNumber("ads.fill"), 1.0);
    EXPECT_EQ(settings.GetInt("ads.latency_ms"), 600);
    EXPECT_TRUE(settings.GetBool("ads.enabled"));
    EXPECT_EQ(settings.GetString("store.host"), "store.voxelcannon.example");
}

// An empty value and a missing one take different paths: "ads.latency_ms=" gets as far as the
// number check, while "ads.fill" and "=1" are refused for their form.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedAssignment,
    ::testing::Values(Refused{"ads.fil=1", "unknown name", "unknown service setting \"ads.fil\""},
                      Refused{"ads.fill=1.5", "above the range", "from 0 to 1"},
                      Refused{"ads.fill=-0.1", "below the range", "from 0 to 1"},
                      Refused{"ads.fill=half", "not a number", "not \"half\""},
                      Refused{"ads.latency_ms=2.5", "not whole", "whole number"},
                      Refused{"ads.latency_ms=", "empty", "whole number"},
                      Refused{"ads.enabled=maybe", "not a bool", "true or false"},
                      Refused{"review.result=sometimes", "not a choice", "one of"},
                      Refused{"store.host=evil.example/x?y", "a path in the host", "host name"},
                      Refused{"app.id=org.x&y", "shell characters in the identifier", "dot-separated"},
                      Refused{"ads.fill", "no value", "NAME=VALUE"},
                      Refused{"=1", "no name", "NAME=VALUE"}),
    [](const auto& info) {
        std::string n = info.param.why;
        // Test names may hold only letters, digits and underscores, so "not a bool" becomes
        // "not_a_bool". The cast is needed because isalnum is undefined for negative char values.
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(ServiceSettingsFile, AppliesGoodEntriesFlatOrNestedAndReportsTheRest) {
    const auto file = std::filesystem::temp_directory_path() / "vc_services_test.json";
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // LoadFile reads it.
    std::ofstream(file) << R"({"ads": {"fill": 0.25, "latency_ms": 10}, "net.reachable": false,
                             "ads.enabled": "maybe", "nope": 1})";
    ServiceSettings settings;
    std::vector<std::string> errors;
    EXPECT_FALSE(settings.LoadFile(file, errors));
    EXPECT_EQ(settings.GetNumber("ads.fill"), 0.25);
    EXPECT_EQ(settings.GetInt("ads.latency_ms"), 10);
    EXPECT_FALSE(settings.GetBool("net.reachable"));
    EXPECT_TRUE(settings.GetBool("ads.enabled")) << "a refused entry keeps the default";
    // One error for ads.enabled, whose value is no bool, and one for the unknown name nope.
    ASSERT_EQ(errors.size(), 2u);

    // The flag, applied after the file, wins.
    std::string error;
    ASSERT_TRUE(settings.SetAssignment("ads.fill=1", error)) << error;
    EXPECT_EQ(settings.GetNumber("ads.fill"), 1.0);
    std::filesystem::remove(file);
}

// The same name flat and nested: the entries apply in key order, depth first,
// so the flat one (its key sorts after the nested one's parent) wins, and
// deeper nesting still reaches the names.
TEST(ServiceSettingsFile, NestedAndFlatEntriesApplyInKeyOrder) {
    test::TempFolder folder;
    const auto file = folder.Path() / ServiceSettings::kFileName;
    // The nested 0.5 is applied first and the flat 0.25 then replaces it.
    std::ofstream(file) << R"({"ads": {"fill": 0.5, "fail": {"interstitial": {"load": 2}}}, "ads.fill": 0.25})";
    ServiceSettings settings;
    std::vector<std::string> errors;
    // Giving a name twice is no error. The conditional keeps the failure message from indexing an
    // empty list.
    EXPECT_TRUE(settings.LoadFile(file, errors)) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(settings.GetNumber("ads.fill"), 0.25);
    EXPECT_EQ(settings.GetInt("ads.fail.interstitial.load"), 2);
}

TEST(ServiceSettingsFile, ACorruptFileLeavesTheDefaultsAndAMissingOneIsFine) {
    const auto file = std::filesystem::temp_directory_path() / "vc_services_corrupt.json";
    // The text breaks off after a complete entry, so reading 1 rather than 0.5 below shows that
    // nothing from a half-readable file is applied.
    std::ofstream(file) << "{ \"ads.fill\": 0.5, ";
    ServiceSettings settings;
    std::vector<std::string> errors;
    EXPECT_FALSE(settings.LoadFile(file, errors));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(settings.GetNumber("ads.fill"), 1.0);
    std::filesystem::remove(file);
    // Emptied so that the last check speaks for the second load alone.
    errors.clear();
    EXPECT_TRUE(settings.LoadFile(file, errors));
    EXPECT_TRUE(errors.empty());
}

// A settings file anyone could have put there: each is refused at once with a
// short reason, the defaults stay and the game goes on to start.
TEST(ServiceSettingsFile, AHostileFileIsRefusedQuicklyWithAShortReason) {
    const std::string halfAMegabyte(512u << 10, 'x');
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    } cases[] = {
        {"a FIFO", [](const auto& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"a link to /dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"a 2 GB file",
         [](const auto& p) {
             std::ofstream(p) << "{}";
             // Growing a two-byte file sets its length to 2,147,483,648 without writing that much
             // data. The ull suffix keeps the shift from overflowing an int.
             std::filesystem::resize_file(p, 2ull << 30);
         },
         "larger than"},
        {"nested 100,000 deep",
         [](const auto& p) { std::ofstream(p) << std::string(100000, '{') << std::string(100000, '}'); },
         "nested more than"},
        {"a number beyond range", [](const auto& p) { std::ofstream(p) << R"({"ads.fill": 1e999})"; },
         "1e999"},
        {"not an object", [](const auto& p) { std::ofstream(p) << "[0.5]"; }, "not a JSON object"},
        {"a 10 MB file", [](const auto& p) { std::ofstream(p) << R"({"store.host": ")" << std::string(10u << 20, 'x') << "\"}"; },
         "larger than"},
        {"a long value", [&](const auto& p) { std::ofstream(p) << R"({"store.host": ")" << halfAMegabyte << "\"}"; },
         "store.host"},
        {"a long name", [&](const auto& p) { std::ofstream(p) << R"({")" << halfAMegabyte << "\": 1}"; },
         "unknown service setting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so no file is left over from the one before.
        test::TempFolder folder;
        const auto file = folder.Path() / ServiceSettings::kFileName;
        c.make(file);
        ServiceSettings settings;
        std::vector<std::string> errors;
        EXPECT_FALSE(settings.LoadFile(file, errors));
        ASSERT_EQ(errors.size(), 1u);
        // Cut to 300 characters so that a message echoing the half-megabyte value would not flood
        // the test output.
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0].substr(0, 300);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << "names the file";
        // The limit includes the file's path, and a message that quoted the 524,288-character name
        // or value in full would break it.
        EXPECT_LT(errors[0].size(), 300u) << "says what is wrong, briefly";
        EXPECT_EQ(settings.GetString("store.host"), "store.voxelcannon.example");
        EXPECT_EQ(settings.GetNumber("ads.fill"), 1.0);
    }
}

TEST(ServiceSettingsHelp, ListsEveryNameTheTesterNeeds) {
    const std::string help = ServiceSettings::HelpText();
    for (const char* name : {"ads.fill", "ads.latency_ms", "ads.enabled", "ads.test", "net.reachable",
                             "ads.fail.interstitial.load", "ads.fail.rewarded.show", "app.id", "store.host"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace engine

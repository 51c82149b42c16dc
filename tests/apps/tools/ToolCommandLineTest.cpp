/*
 * Checks how the tools read their arguments: one output folder, flags that take a value, and help.
 * A mistyped flag must be refused rather than taken as a folder name, and an output folder that
 * can't be made must give false, not an exception.
 */
#include "apps/content-builder/ToolCommandLine.h"

#include <gtest/gtest.h>

#include <fstream>

namespace content {
namespace {

bool Parse(std::vector<std::string> args, ToolCommandLine& out) {
    // The program name comes first, as in a real argv. It goes in before the pointers are
    // collected, because inserting moves the strings.
    args.insert(args.begin(), "tool");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    std::string error;
    const bool ok = out.Parse(static_cast<int>(argv.size()), argv.data(), {"--resolution"}, error);
    // An error text must be present exactly when parsing fails.
    EXPECT_EQ(ok, error.empty());
    return ok;
}

TEST(ToolCommandLineTest, HelpAndMistypedFlagsNeverBecomeTheFolder) {
    ToolCommandLine help;
    ASSERT_TRUE(Parse({"--help"}, help));
    EXPECT_TRUE(help.help);
    EXPECT_TRUE(help.folder.empty());

    ToolCommandLine good;
    ASSERT_TRUE(Parse({"out", "--resolution", "12"}, good));
    EXPECT_EQ(good.folder, "out");
    EXPECT_EQ(good.values["--resolution"], "12");

    // In turn: an unknown flag, a second folder, a flag without its value, and an unknown flag
    // before a valid folder.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--hlep"}, {"a", "b"}, {"--resolution"}, {"-x", "out"}}) {
        ToolCommandLine o;
        EXPECT_FALSE(Parse(bad, o)) << bad[0];
    }
    int n = 0;
    EXPECT_FALSE(ToolCommandLine::ParseInt("abc", 1, 256, n));
    EXPECT_FALSE(ToolCommandLine::ParseInt("12x", 1, 256, n));
    EXPECT_FALSE(ToolCommandLine::ParseInt("0", 1, 256, n));
    // The upper bound is itself allowed.
    EXPECT_TRUE(ToolCommandLine::ParseInt("256", 1, 256, n));
    EXPECT_EQ(n, 256);
}

TEST(ToolCommandLineTest, AFolderThatCannotBeMadeIsRefusedWithoutThrowing) {
    const auto dir = std::filesystem::temp_directory_path() / "vc_tool_cli_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "file") << "x";
    EXPECT_FALSE(ToolCommandLine::PrepareFolder(dir / "file", "test"));
    // A folder can't be created beneath a regular file, so this makes the file system itself
    // refuse.
    EXPECT_FALSE(ToolCommandLine::PrepareFolder(dir / "file" / "below", "test"));
    EXPECT_TRUE(ToolCommandLine::PrepareFolder(dir / "new" / "deep", "test"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace content

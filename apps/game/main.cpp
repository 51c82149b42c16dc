// Voxel Cannon: the game executable.
#include <cstdio>

#include "apps/game/CommandLine.h"
#include "apps/game/GameApp.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    CommandLine options;
    std::string error;
    // A command line that does not parse prints the usage to stderr and ends with 2; asked-for
    // help prints it to stdout and ends with 0. Neither builds a GameApp.
    if (!options.Parse(argc, argv, error)) {
        std::fprintf(stderr, "voxel-cannon: %s\n%s", error.c_str(), CommandLine::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
    GameApp app(options);
    if (!app.Start()) return app.StartFailureCode();
    return app.Run();
}

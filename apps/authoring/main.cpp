// voxel-author: the authoring tools in a window (or in batch): the voxel
// model generator on a textured model, the object editor on a finished
// target, and the test effects.
#include <cstdio>

#include "apps/authoring/AuthoringApp.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    AuthoringOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error)) {
        std::fprintf(stderr, "voxel-author: %s\n%s", error.c_str(), AuthoringOptions::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(AuthoringOptions::Usage(), stdout);
        return 0;
    }
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
    AuthoringApp app(options);
    if (!app.Start()) return 1;
    return app.Run();
}

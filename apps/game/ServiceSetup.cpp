#include "apps/game/ServiceSetup.h"

#include <string>
#include <vector>

#include "apps/game/CommandLine.h"
#include "apps/game/ServiceTester.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/Services.h"

bool ServiceSetup::Install(const CommandLine& options, const std::filesystem::path& dataFolder) {
    engine::ServiceSettings& settings = engine::Services::Settings();
    std::vector<std::string> problems;
    if (!settings.LoadFile(dataFolder / engine::ServiceSettings::kFileName, problems))
        for (const std::string& p : problems) engine::Log::Error("{0}", p);
    // The flags were checked when they were parsed; they win over the file.
    for (const std::string& assignment : options.serviceSettings) {
        std::string error;
        if (!settings.SetAssignment(assignment, error)) {
            engine::Log::Error("{0}", error);
            return false;
        }
    }
    engine::Services::InstallDesktop(dataFolder);
    return true;
}

void ServiceSetup::StartInEngine(const CommandLine& options) {
    // The game's launch scene holds the ad manager, after the root and before
    // the scene loader; the demo has none.
    engine::RegisterComponent<ServiceTester>();
    ServiceTester::Create(options.interstitialFrames);
}

void ServiceSetup::Shutdown() { engine::Services::Reset(); }

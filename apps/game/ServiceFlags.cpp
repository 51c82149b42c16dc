/*
 * Reads one flag and its value per call. NotMine leaves the index and options untouched, so the
 * caller can try other flags; Taken leaves the index on the value, so the caller's own step moves
 * past it.
 */
#include "apps/game/ServiceFlags.h"

#include <cstdlib>

#include "apps/game/CommandLine.h"
#include "engine/services/ServiceSettings.h"

ServiceFlags::Result ServiceFlags::Parse(int argc, char** argv, int& i, CommandLine& options, std::string& error) {
    const std::string a = argv[i];
    if (a != "--service" && a != "--show-interstitial") return Result::NotMine;
    if (i + 1 >= argc) {
        error = a + (a == "--service" ? " needs a value (NAME=VALUE)" : " needs a value (FRAME)");
        return Result::Bad;
    }
    const std::string v = argv[++i];
    if (a == "--service") {
        // A throwaway settings object checks the assignment now; the text itself is kept, and
        // ServiceSetup::Install applies it after the settings file.
        engine::ServiceSettings probe;
        if (!probe.SetAssignment(v, error)) return Result::Bad;
        options.serviceSettings.push_back(v);
        return Result::Taken;
    }
    char* end = nullptr;
    const long frame = std::strtol(v.c_str(), &end, 10);
    // "12x" fails because parsing stops at the x, and "0" fails the lower limit. Empty text needs
    // its own test, since its end pointer already sits on the terminator.
    if (v.empty() || *end != '\0' || frame < 1) {
        error = "--show-interstitial wants a frame number from 1";
        return Result::Bad;
    }
    options.interstitialFrames.push_back(frame);
    return Result::Taken;
}

std::string ServiceFlags::Usage() {
    return "  --service NAME=VALUE  set a service setting (repeatable; overrides services.json in the data folder)\n"
           "  --show-interstitial FRAME  show an interstitial at that frame\n"
           "  Keys: I, R, A show an interstitial, a rewarded, the app-open advert; B loads a banner;\n"
           "        N toggles network reachability\n"
           "  Service settings:\n" +
           engine::ServiceSettings::HelpText();
}

#pragma once
// The game's flags for the phone services on the desktop, kept apart from
// the other flags: --service NAME=VALUE (repeatable; checked against the
// known settings at once) and --show-interstitial FRAME.
#include <string>

struct CommandLine;

class ServiceFlags {
public:
    enum class Result { NotMine, Taken, Bad };
    // Looks at argv[i]; when it is one of these flags, takes its value
    // (advancing i) into `options`, or sets `error`.
    static Result Parse(int argc, char** argv, int& i, CommandLine& options, std::string& error);
    // The lines --help adds for them, the service settings included.
    static std::string Usage();
};

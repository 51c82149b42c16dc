#pragma once
// Turns a case's reason into a test name: letters and digits kept, the rest "_".
#include <cctype>
#include <string>

namespace content::testing {

inline std::string CaseName(const char* why) {
    std::string name;
    for (const char* c = why; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

}  // namespace content::testing

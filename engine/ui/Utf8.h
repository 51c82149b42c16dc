#pragma once
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    // Decodes UTF-8; each malformed or truncated sequence, overlong form or
    // surrogate becomes U+FFFD, so any byte string gives something to draw.
    static std::u32string Decode(std::string_view text);
};

}  // namespace engine

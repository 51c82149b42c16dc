#pragma once
// What the browser build's older C++ library lacks, filled in where it is
// missing; with a complete library (the desktop's) this adds nothing.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <string>
#include <system_error>
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace engine {

// False where the build has no threads (the browser's): work that would go
// to a thread runs on the main one.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kBuildHasThreads = false;
#else
inline constexpr bool kBuildHasThreads = true;
#endif

}  // namespace engine

// Floating-point text in the C locale (the game never sets another), read
// and written as the standard calls do: no leading '+' or spaces, no
// hexadecimal, the shortest text that reads back as the same float. Used
// where the library lacks the floating-point overloads.
namespace engine::portable {
namespace detail {
template <class T, class Parse>
std::from_chars_result FromChars(const char* first, const char* last, T& value, Parse parse) {
    // Hexadecimal is not general format: "0x1" reads as 0, up to the x.
    std::string text(first, last);
    text = text.substr(0, text.find_first_of("xX"));
    if (text.empty() || text[0] == '+' || text[0] == ' ' || text[0] == '\t' || text[0] == '\n' ||
        (text[0] == '-' && (text.size() == 1 || text[1] == ' ' || text[1] == '+' || text[1] == '-')))
        return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const T parsed = parse(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (end - text.c_str());
    if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
    value = parsed;
    return {ptr, std::errc()};
}
}  // namespace detail

inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return detail::FromChars(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}
inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return detail::FromChars(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}
inline std::to_chars_result ToChars(char* first, char* last, float value) {
    char text[32];
    int n = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        n = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        // strtof, not FromChars: a subnormal reads back, with a range error.
        if (std::strtof(text, nullptr) == value) break;
    }
    if (n <= 0 || n > last - first) return {last, std::errc::value_too_large};
    for (int i = 0; i < n; ++i) first[i] = text[i];
    return {first + n, std::errc()};
}
}  // namespace engine::portable

#if !defined(__cpp_lib_to_chars)
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return engine::portable::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return engine::portable::FromChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return engine::portable::ToChars(first, last, value);
}
}  // namespace std
#endif

/*
 * Walks raw JSON text along a path of keys and indices with one cursor, then turns the byte it
 * stops at into a line number. LineOf feeds the tokens in order to Scanner::Enter, which skips the
 * siblings before the wanted one and leaves the cursor on its value, where the next call goes on.
 * The place to report is kept apart from the cursor, in keyPosition, because the two differ for
 * containers.
 */
#include "engine/assets/JsonLocator.h"

#include <charconv>

namespace engine {

namespace {

struct Scanner {
    std::string_view t;
    size_t i = 0;

    void SkipSpace() {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
    }
    // At a '"': reads the string (escapes kept except \" and \\), leaves i after it.
    std::string ReadString() {
        // Must start on the opening quote. A backslash is consumed together with the character
        // after it, so an escaped quote does not end the string.
        std::string out;
        ++i;
        while (i < t.size() && t[i] != '"') {
            if (t[i] == '\\' && i + 1 < t.size()) {
                const char e = t[i + 1];
                out += (e == '"' || e == '\\' || e == '/') ? e : (e == 'n' ? '\n' : (e == 't' ? '\t' : e));
                i += 2;
                continue;
            }
            out += t[i++];
        }
        ++i;
        return out;
    }
    void SkipValue() {
        SkipSpace();
        if (i >= t.size()) return;
        const char c = t[i];
        if (c == '"') {
            ReadString();
        } else if (c == '{' || c == '[') {
            // Braces and brackets share one counter, which is enough because valid JSON nests them
            // properly. Strings are skipped whole, so in [{"a":"]"}] the quoted bracket is not
            // counted and depth goes 1, 2, 1, 0.
            int depth = 0;
            while (i < t.size()) {
                const char d = t[i];
                if (d == '"') {
                    ReadString();
                    continue;
                }
                if (d == '{' || d == '[') ++depth;
                if (d == '}' || d == ']') {
                    if (--depth == 0) {
                        ++i;
                        return;
                    }
                }
                ++i;
            }
        } else {
            while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && t[i] != ' ' && t[i] != '\n' &&
                   t[i] != '\r' && t[i] != '\t')
                ++i;
        }
    }
    // At an object or array: moves to the member `token`; false when absent.
    bool Enter(const std::string& token) {
        SkipSpace();
        if (i >= t.size()) return false;
        if (t[i] == '{') {
            ++i;
            while (true) {
                SkipSpace();
                if (i >= t.size() || t[i] != '"') return false;
                const size_t keyStart = i;
                const std::string key = ReadString();
                SkipSpace();
                if (i < t.size() && t[i] == ':') ++i;
                if (key == token) {
                    SkipSpace();
                    // Keys and their scalars share a line; point at the key for containers.
                    if (i < t.size() && (t[i] == '{' || t[i] == '[')) {
                        keyPosition = keyStart;
                    } else {
                        keyPosition = i;
                    }
                    return true;
                }
                SkipValue();
                SkipSpace();
                if (i < t.size() && t[i] == ',') ++i;
                else return false;
            }
        }
        if (t[i] == '[') {
            int index = 0;
            // Array tokens are decimal indices. Token "2" skips two values and their commas; an
            // array that is too short fails at the missing comma.
            const auto r = std::from_chars(token.data(), token.data() + token.size(), index);
            if (r.ec != std::errc() || index < 0) return false;
            ++i;
            for (int k = 0; k < index; ++k) {
                SkipValue();
                SkipSpace();
                if (i < t.size() && t[i] == ',') ++i;
                else return false;
            }
            SkipSpace();
            // Catches index 0 of an empty array, for which the loop above does not run.
            if (i >= t.size() || t[i] == ']') return false;
            keyPosition = i;
            return true;
        }
        return false;
    }
    size_t keyPosition = 0;
};

}  // namespace

void JsonLocator::LineColumnOf(std::string_view text, size_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    for (size_t k = 0; k < offset && k < text.size(); ++k) {
        if (text[k] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

int JsonLocator::LineOf(std::string_view text, const std::vector<std::string>& tokens) {
    Scanner s{text};
    s.SkipSpace();
    size_t position = s.i;
    for (const std::string& token : tokens) {
        // A failed step leaves position at the last token that matched, or at the document's first
        // value when none did.
        if (!s.Enter(token)) break;
        position = s.keyPosition;
    }
    int line = 0, column = 0;
    LineColumnOf(text, position, line, column);
    return line;
}

}  // namespace engine

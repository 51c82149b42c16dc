/*
 * Parses JSON text into one flat array of entries and reads values back out of it through light
 * node handles. JsonParser walks the text once by recursive descent; a container's children wait
 * on a shared stack and move into the document side by side when it closes, so a container needs
 * only a first index and a count. Keys and strings are views into the source text, or into decoded
 * copies held by the document when they contain escapes, so the source text must outlive the
 * reading of them. Numbers stay as text until a node is asked for an int or a float.
 */
#include "engine/assets/JsonDocument.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <limits>

#include "engine/assets/JsonNode.h"
#include "engine/core/Portability.h"

namespace engine {

// Holds the state of a single parse. The reading methods return false on a fault, after Fail has
// recorded it, and callers pass that false straight up.
struct JsonParser {
    using Entry = JsonDocument::Entry;
    using Type = JsonDocument::Type;

    JsonParser(JsonDocument& d, std::string_view text) : doc(d), t(text) {}

    JsonDocument& doc;
    std::string_view t;
    size_t i = 0;
    uint32_t line = 1;
    size_t lineStart = 0;
    std::string error;
    // Children of the containers being read, moved into the document as each one closes.
    std::vector<Entry> pending;

    // One-based, and counted in bytes, so a two-byte character moves the column on by two.
    uint32_t Column(size_t at) const { return static_cast<uint32_t>(at - lineStart + 1); }

    bool Fail(size_t at, const std::string& what) {
        // Only the first fault is kept: it is the most precise, and outer callers may call Fail
        // again while unwinding. The false result lets them write "return Fail(...)".
        if (error.empty()) {
            // Columns count from the start of the line the fault is on.
            size_t start = lineStart;
            uint32_t l = line;
            // The running line count only fits positions on the current line, so for an earlier
            // one the line breaks are counted again from the top of the text.
            if (at < lineStart) {
                l = 1;
                start = 0;
                for (size_t k = 0; k < at; ++k)
                    if (t[k] == '\n') {
                        ++l;
                        start = k + 1;
                    }
            }
            error = std::to_string(l) + ":" + std::to_string(at - start + 1) + ": " + what;
        }
        return false;
    }

    void SkipSpace() {
        while (i < t.size()) {
            const char c = t[i];
            if (c == '\n') {
                ++line;
                // Line and lineStart move on only here, which works because a raw line break is
                // accepted nowhere but between tokens.
                lineStart = ++i;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else {
                break;
            }
        }
    }

    static std::string Describe(char c) {
        // The cast matters where char is signed: without it, bytes from 0x80 up would be negative.
        // Bytes that are not printable ASCII are shown in hex.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X", static_cast<unsigned char>(c));
            return buf;
        }
        return std::string("'") + c + "'";
    }

    // Validates one UTF-8 sequence starting at i; advances past it.
    bool Utf8() {
        const auto b0 = static_cast<unsigned char>(t[i]);
        int extra = 0;
        uint32_t cp = 0;
        // Leads 0xC0 and 0xC1 could only start overlong forms, and those above 0xF4 lie beyond
        // Unicode's range, so neither is accepted.
        if (b0 >= 0xC2 && b0 <= 0xDF) extra = 1, cp = b0 & 0x1F;
        else if (b0 >= 0xE0 && b0 <= 0xEF) extra = 2, cp = b0 & 0x0F;
        else if (b0 >= 0xF0 && b0 <= 0xF4) extra = 3, cp = b0 & 0x07;
        else return Fail(i, "invalid UTF-8 in a string");
        if (i + static_cast<size_t>(extra) >= t.size()) return Fail(i, "invalid UTF-8 in a string");
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(t[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) return Fail(i, "invalid UTF-8 in a string");
            cp = (cp << 6) | (b & 0x3F);
        }
        // Refuses code points spelled with more bytes than needed, surrogates, and values past
        // 0x10FFFF. For example, E0 80 80 decodes to 0, below the 0x800 that three bytes must
        // reach.
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return Fail(i, "invalid UTF-8 in a string");
        i += static_cast<size_t>(extra) + 1;
        return true;
    }

    // Expects a valid code point, surrogate pairs already joined. For example, 0x20AC takes the
    // three-byte branch and becomes E2 82 AC.
    static void AppendUtf8(uint32_t cp, std::string& out) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool Hex4(size_t at, uint32_t& out) {
        // The bound is the end of the text, not of the string; an escape cut short by the closing
        // quote still fails, since a quote is no hex digit.
        if (at + 4 > t.size()) return Fail(at, "a \\u escape needs four hex digits");
        out = 0;
        for (size_t k = at; k < at + 4; ++k) {
            const char c = t[k];
            out <<= 4;
            if (c >= '0' && c <= '9') out |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') out |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') out |= static_cast<uint32_t>(c - 'A' + 10);
            else return Fail(k, "a \\u escape needs four hex digits");
        }
        return true;
    }

    // At a '"': reads a string; `out` views the text or a decoded copy.
    bool String(std::string_view& out) {
        // The first pass finds the closing quote and validates raw bytes; a second pass decodes,
        // and only if an escape was seen.
        const size_t open = i++;
        const size_t start = i;
        bool escaped = false;
        while (true) {
            if (i >= t.size()) return Fail(open, "a string is not closed");
            const auto c = static_cast<unsigned char>(t[i]);
            if (c == '"') break;
            if (c == '\\') {
                escaped = true;
                // Steps over the escaped character too, so \" does not end the string. A backslash
                // at the very end of the text puts i past it, which the check at the top of the
                // loop catches.
                i += 2;
                continue;
            }
            if (c < 0x20) return Fail(i, c == '\n' ? "a string is not closed on its line" : "a control character in a string");
            if (c >= 0x80) {
                if (!Utf8()) return false;
                continue;
            }
            ++i;
        }
        if (i > t.size()) return Fail(open, "a string is not closed");
        const size_t end = i++;
        if (!escaped) {
            out = t.substr(start, end - start);
            return true;
        }
        std::string decoded;
        decoded.reserve(end - start);
        for (size_t k = start; k < end; ++k) {
            if (t[k] != '\\') {
                decoded += t[k];
                continue;
            }
            const char e = t[++k];
            switch (e) {
                case '"': decoded += '"'; break;
                case '\\': decoded += '\\'; break;
                case '/': decoded += '/'; break;
                case 'b': decoded += '\b'; break;
                case 'f': decoded += '\f'; break;
                case 'n': decoded += '\n'; break;
                case 'r': decoded += '\r'; break;
                case 't': decoded += '\t'; break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!Hex4(k + 1, cp)) return false;
                    k += 4;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t low = 0;
                        if (k + 2 >= end || t[k + 1] != '\\' || t[k + 2] != 'u' || !Hex4(k + 3, low) || low < 0xDC00 ||
                            low > 0xDFFF)
                            return Fail(k, "a \\u surrogate pair is incomplete");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        k += 6;
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return Fail(k, "a \\u surrogate pair is incomplete");
                    }
                    AppendUtf8(cp, decoded);
                    break;
                }
                default: return Fail(k - 1, "unknown escape \\" + std::string(1, e) + " in a string");
            }
        }
        // The result is a view of the stored copy, so _decoded must keep its strings in place as
        // it grows.
        out = doc._decoded.emplace_back(std::move(decoded));
        return true;
    }

    bool Number(Entry& e) {
        const size_t start = i;
        auto digit = [this] { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
        if (i < t.size() && t[i] == '-') ++i;
        if (!digit()) return Fail(start, "a number needs digits");
        // A leading zero stands alone: in 01 the number ends after the 0, and the caller then
        // rejects the 1.
        if (t[i] == '0') ++i;
        else
            while (digit()) ++i;
        bool integer = true;
        if (i < t.size() && t[i] == '.') {
            integer = false;
            ++i;
            if (!digit()) return Fail(i, "a number needs digits after '.'");
            while (digit()) ++i;
        }
        if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
            integer = false;
            ++i;
            if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
            if (!digit()) return Fail(i, "a number needs digits in its exponent");
            while (digit()) ++i;
        }
        // The spelling decides the type, not the value: 1.0 and 1e3 are Number, so AsInt refuses
        // them.
        e.type = integer ? Type::Integer : Type::Number;
        e.text = t.substr(start, i - start);
        return true;
    }

    bool Literal(std::string_view word, Entry& e, Type type, bool value) {
        // Only the word itself is compared. In "truex" the leftover x is refused by whoever reads
        // on after the value.
        if (t.substr(i, word.size()) != word) return Fail(i, "unexpected " + Describe(t[i]));
        e.type = type;
        e.boolean = value;
        e.text = t.substr(i, word.size());
        i += word.size();
        return true;
    }

    // Moves the children read since `mark` into the document, contiguous.
    void Close(Entry& e, size_t mark) {
        // Inner containers close first, so their children are already stored and these land in one
        // unbroken run. For [1,[2,3]] the entries are 2, 3, then 1 and the inner list, then the
        // root at index 4.
        e.first = static_cast<uint32_t>(doc._entries.size());
        e.count = static_cast<uint32_t>(pending.size() - mark);
        doc._entries.insert(doc._entries.end(), std::make_move_iterator(pending.begin() + static_cast<std::ptrdiff_t>(mark)),
                            std::make_move_iterator(pending.end()));
        pending.resize(mark);
    }

    bool Value(Entry& e, int depth) {
        SkipSpace();
        if (i >= t.size()) return Fail(i, "the text ends where a value is due");
        e.line = line;
        e.column = Column(i);
        const size_t start = i;
        const char c = t[i];
        if (c == '{' || c == '[') {
            // The root has depth 0. The limit bounds the recursion, and with it the call stack a
            // hostile or broken text could use.
            if (depth >= JsonDocument::kMaxDepth) return Fail(i, "values are nested too deeply");
            const bool object = c == '{';
            const char close = object ? '}' : ']';
            e.type = object ? Type::Object : Type::Array;
            ++i;
            // Entries below this mark belong to enclosing containers that are still open.
            const size_t mark = pending.size();
            SkipSpace();
            if (i < t.size() && t[i] == close) {
                ++i;
            } else {
                while (true) {
                    // A local rather than a slot in pending, because reading a nested value pushes
                    // to pending and may move its storage.
                    Entry child;
                    if (object) {
                        SkipSpace();
                        if (i >= t.size() || t[i] != '"')
                            return Fail(i, i >= t.size() ? "the text ends inside an object" : "expected a key (a string), found " + Describe(t[i]));
                        child.keyLine = line;
                        const size_t keyAt = i;
                        if (!String(child.key)) return false;
                        for (size_t k = mark; k < pending.size(); ++k)
                            if (pending[k].key == child.key)
                                return Fail(keyAt, "duplicate key \"" + std::string(child.key) + "\"");
                        SkipSpace();
                        if (i >= t.size() || t[i] != ':')
                            return Fail(i, "expected ':' after the key \"" + std::string(child.key) + "\"");
                        ++i;
                    }
                    if (!Value(child, depth + 1)) return false;
                    pending.push_back(std::move(child));
                    SkipSpace();
                    if (i >= t.size()) return Fail(i, object ? "the text ends inside an object" : "the text ends inside a list");
                    if (t[i] == ',') {
                        // After a comma another item is required, so a trailing comma fails on the
                        // closing bracket.
                        ++i;
                        continue;
                    }
                    if (t[i] == close) {
                        ++i;
                        break;
                    }
                    return Fail(i, std::string("expected ',' or '") + close + "', found " + Describe(t[i]));
                }
            }
            Close(e, mark);
            // The text of a container spans its brackets and everything between them, which Quote
            // can then show.
            e.text = t.substr(start, i - start);
            return true;
        }
        if (c == '"') {
            e.type = Type::String;
            if (!String(e.string)) return false;
            e.text = t.substr(start, i - start);
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9')) return Number(e);
        if (c == 't') return Literal("true", e, Type::Bool, true);
        if (c == 'f') return Literal("false", e, Type::Bool, false);
        if (c == 'n') return Literal("null", e, Type::Null, false);
        return Fail(i, "unexpected " + Describe(c));
    }
};

// Replaces whatever the document held, so nodes taken from it earlier must not be used afterwards.
bool JsonDocument::Parse(std::string_view text, std::string& error) {
    _entries.clear();
    _decoded.clear();
    // A rough guess at one entry per six bytes, only to save regrowth.
    _entries.reserve(text.size() / 6);
    JsonParser p(*this, text);
    Entry root;
    bool ok = p.Value(root, 0);
    if (ok) {
        p.SkipSpace();
        if (p.i < text.size()) ok = p.Fail(p.i, "unexpected text after the end of the root value");
    }
    if (!ok) {
        error = p.error;
        _entries.clear();
        // One default entry stays behind, so Root still refers to an existing entry after a
        // failure.
        _entries.push_back({});
        _root = 0;
        return false;
    }
    // The root has no parent to store it, so it goes in last, after all its descendants.
    _root = static_cast<uint32_t>(_entries.size());
    _entries.push_back(std::move(root));
    return true;
}

JsonNode JsonDocument::Root() const { return {this, _root}; }

bool JsonNode::AsInt(int& out) const {
    if (E().type != Type::Integer) return false;
    const std::string_view s = E().text;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // Fails for integers that do not fit an int, and the end check demands that the whole text was
    // used.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool JsonNode::AsFloat(float& out) const {
    if (E().type != Type::Integer && E().type != Type::Number) return false;
    const std::string_view s = E().text;
    // Parsed as a float directly: the shortest text written for a float reads back exactly.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow to zero is fine; overflow is not a usable number. The range
        // error says neither (nor does it set a value), so the text tells: the
        // power of ten of its first significant digit.
        const size_t e = s.find_first_of("eE");
        const std::string_view mantissa = s.substr(0, e);
        long long exponent = 0;
        if (e != std::string_view::npos) {
            std::string_view x = s.substr(e + 1);
            // from_chars does not accept a leading plus, though JSON allows one in an exponent.
            if (!x.empty() && x[0] == '+') x.remove_prefix(1);
            // An exponent too long even for long long is replaced by a huge one of the same sign,
            // which outweighs the digit count.
            if (std::from_chars(x.data(), x.data() + x.size(), exponent).ec != std::errc())
                exponent = x.starts_with('-') ? -(1LL << 40) : (1LL << 40);
        }
        const size_t point = mantissa.find('.');
        const std::string_view whole = mantissa.substr(0, point);
        const size_t firstWhole = whole.find_first_not_of("-0");
        long long order = 0;
        if (firstWhole != std::string_view::npos) {
            // Places after the first significant digit: 1234.5 gives 3.
            order = static_cast<long long>(whole.size() - firstWhole) - 1;
        } else {
            const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : mantissa.substr(point + 1);
            const size_t firstFraction = fraction.find_first_not_of('0');
            // All digits are zero, so the value is zero whatever the exponent.
            if (firstFraction == std::string_view::npos) {
                out = 0;
                return true;
            }
            // Zeros after the point push the order down: 0.001 has two, giving -3.
            order = -static_cast<long long>(firstFraction) - 1;
        }
        // Floats run out near 1e38 and 1e-45, so the sign alone tells the two cases apart: 1e50
        // gives 50 and fails, 1e-50 gives -50 and reads as 0.
        if (order + exponent >= 0) return false;
        out = 0;
        return true;
    }
    return r.ec == std::errc() && std::isfinite(out);
}

// A linear search of the object's direct children. A value that is not an object, or a missing
// key, returns false and leaves out unchanged.
bool JsonNode::Find(std::string_view key, JsonNode& out) const {
    const auto& e = E();
    if (e.type != Type::Object) return false;
    for (uint32_t k = e.first; k < e.first + e.count; ++k)
        if (_doc->_entries[k].key == key) {
            out = JsonNode(_doc, k);
            return true;
        }
    return false;
}

std::string JsonNode::Quote() const {
    const std::string_view s = E().text;
    // Longer text is cut to 57 bytes plus three dots, so a quote in a message never exceeds 60.
    if (s.size() <= 60) return std::string(s);
    return std::string(s.substr(0, 57)) + "...";
}

}  // namespace engine

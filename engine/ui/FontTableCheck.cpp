/*
 * Walks a TrueType font's bytes table by table and reports the first thing that does not fit.
 * ReadDirectory cuts the file into one Range per table, fixed headers give the counts that size
 * the later tables, then CheckCmap and Glyphs follow the character map and the outlines. A failure
 * there goes through Fail into the shared Result and ends the walk. The two kerning tables are
 * judged last by CheckKern and CheckGpos, which answer with a plain bool and leave the font
 * usable.
 */
#include "engine/ui/FontTableCheck.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// A bounded view of part of the font; every read is checked against it.
struct Range {
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;

    // Compares n with what is left after at, because at + n could wrap around for huge values.
    // With size 10 and at 8, n 2 fits and n 3 does not. The accessors below check nothing
    // themselves, so callers ask Has first.
    bool Has(std::uint64_t at, std::uint64_t n) const { return at <= size && n <= size - at; }
    std::uint32_t U16(std::uint64_t at) const { return static_cast<std::uint32_t>(data[at]) << 8 | data[at + 1]; }
    std::int32_t S16(std::uint64_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::uint64_t at) const { return U16(at) << 16 | U16(at + 2); }
    Range Sub(std::uint64_t at, std::uint64_t n) const { return {data + at, n}; }
    // Needs at <= size, or the remaining size would wrap to a huge number. It suits parts whose
    // own length is not known yet.
    Range From(std::uint64_t at) const { return {data + at, size - at}; }
};

struct Tables {
    Range cmap, head, hhea, hmtx, loca, glyf, maxp, kern, gpos;
    bool hasCmap = false, hasHead = false, hasHhea = false, hasHmtx = false, hasLoca = false, hasGlyf = false,
         hasMaxp = false, hasKern = false, hasGpos = false;
};

// Returns false so that a bool check can record its reason and leave in one statement.
bool Fail(FontTableCheck::Result& r, std::string why) {
    r.usable = false;
    r.error = std::move(why);
    return false;
}

// Fills t with the place of each known table, proven to lie inside the file. The header takes 12
// bytes and each record 16: tag, checksum, offset, length.
bool ReadDirectory(const Range& font, Tables& t, FontTableCheck::Result& r) {
    if (!font.Has(0, 12)) return Fail(r, "too short for a font");
    const std::uint32_t version = font.U32(0);
    if (version == 0x4F54544F) return Fail(r, "PostScript outlines (OpenType CFF) are not read");
    if (version == 0x74746366) return Fail(r, "font collections are not read");
    if (version != 0x00010000 && version != 0x74727565) return Fail(r, "not a TrueType font");
    const std::uint32_t count = font.U16(4);
    if (!font.Has(12, 16ull * count)) return Fail(r, "the table directory is cut short");
    struct Slot {
        const char* tag;
        Range* range;
        bool* found;
    } slots[] = {{"cmap", &t.cmap, &t.hasCmap}, {"head", &t.head, &t.hasHead}, {"hhea", &t.hhea, &t.hasHhea},
                 {"hmtx", &t.hmtx, &t.hasHmtx}, {"loca", &t.loca, &t.hasLoca}, {"glyf", &t.glyf, &t.hasGlyf},
                 {"maxp", &t.maxp, &t.hasMaxp}, {"kern", &t.kern, &t.hasKern}, {"GPOS", &t.gpos, &t.hasGpos}};
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t record = 12 + 16ull * i;
        const std::uint32_t offset = font.U32(record + 8), length = font.U32(record + 12);
        for (Slot& s : slots) {
            // The reader takes the first table of a tag.
            if (std::memcmp(font.data + record, s.tag, 4) != 0 || *s.found) continue;
            if (!font.Has(offset, length))
                return Fail(r, std::string("the \"") + s.tag + "\" table runs past the end of the file (cut short?)");
            *s.range = font.Sub(offset, length);
            *s.found = true;
        }
    }
    // Kerning is optional; the other seven tables must be there, so later code reads their ranges
    // without asking the flags.
    for (const Slot& s : slots)
        if (!*s.found && std::strcmp(s.tag, "kern") != 0 && std::strcmp(s.tag, "GPOS") != 0)
            return Fail(r, std::string("the \"") + s.tag + "\" table is missing");
    return true;
}

// The subtable the reader picks: Microsoft Unicode (full, then basic), else any Unicode one.
// Every subtable it could pick is checked; the one it picks (the last listed
// of those) must be in a format its glyph lookup knows, or no character would
// map (and builds with assertions would stop).
bool CheckCmap(const Range& cmap, FontTableCheck::Result& r) {
    if (!cmap.Has(0, 4)) return Fail(r, "the character map is cut short");
    const std::uint32_t count = cmap.U16(2);
    if (!cmap.Has(4, 8ull * count)) return Fail(r, "the character map's list is cut short");
    std::int64_t pickedFormat = -1;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t record = 4 + 8ull * i;
        const std::uint32_t platform = cmap.U16(record), encoding = cmap.U16(record + 2);
        const bool used = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!used) continue;
        const std::uint32_t offset = cmap.U32(record + 4);
        if (!cmap.Has(offset, 4)) return Fail(r, "a character map subtable lies outside its table");
        const Range sub = cmap.From(offset);
        const std::uint32_t format = sub.U16(0);
        pickedFormat = format;
        if (format == 0 || format == 4 || format == 6) {
            // These formats hold a 16-bit length at byte 2. From here on s ends at that length, so
            // a count inside cannot reach into a neighbouring subtable.
            const std::uint32_t length = sub.U16(2);
            if (length < 6 || !sub.Has(0, length)) return Fail(r, "a character map subtable is cut short");
            const Range s = sub.Sub(0, length);
            if (format == 6) {
                if (!s.Has(0, 10) || !s.Has(10, 2ull * s.U16(8))) return Fail(r, "a character map subtable is cut short");
            } else if (format == 4) {
                if (!s.Has(0, 14)) return Fail(r, "a character map subtable is cut short");
                const std::uint32_t segments = s.U16(6) / 2;
                // The reader's binary search trusts these three; they follow from the count.
                std::uint32_t range = 1, selector = 0;
                while (range * 2 <= segments) range *= 2, ++selector;
                // With 39 segments the loop stops at range 32 and selector 5, so the file must
                // hold 64, 5 and 78 - 64 = 14.
                if (segments == 0 || s.U16(8) != 2 * range || s.U16(10) != selector ||
                    s.U16(12) != 2 * segments - 2 * range)
                    return Fail(r, "a character map subtable's search values do not match its size");
                if (!s.Has(16, 8ull * segments)) return Fail(r, "a character map subtable is cut short");
                // The ends start at 14 and a 2-byte pad follows them; then come starts, deltas and
                // range offsets, each 2 bytes per segment. All of it finishes at 16 + 8 *
                // segments, the size tested above.
                const std::uint64_t ends = 14, starts = 16 + 2ull * segments, rangeOffsets = 16 + 6ull * segments;
                for (std::uint32_t k = 0; k < segments; ++k) {
                    const std::uint32_t start = s.U16(starts + 2 * k), end = s.U16(ends + 2 * k);
                    const std::uint32_t ro = s.U16(rangeOffsets + 2 * k);
                    // A zero offset means the glyph comes from the segment's delta, with no array
                    // to read; a start past the end covers no character.
                    if (ro == 0 || start > end) continue;
                    // The offset counts from its own place in the array. The last character reads
                    // farthest, so testing it covers the segment: with 2 segments, k 0, ro 4 and
                    // characters 65 to 90, last is 28 + 0 + 4 + 50 = 82 and s needs 84 bytes.
                    const std::uint64_t last = rangeOffsets + 2ull * k + ro + 2ull * (end - start);
                    if (!s.Has(last, 2)) return Fail(r, "a character map subtable points outside itself");
                }
            }
        } else if (format == 12 || format == 13) {
            if (!sub.Has(0, 16)) return Fail(r, "a character map subtable is cut short");
            // The group count is a full 32-bit number, so the product is made in 64 bits; in 32 it
            // could wrap to something small and pass.
            if (!sub.Has(16, 12ull * sub.U32(12))) return Fail(r, "a character map subtable is cut short");
        }
    }
    if (pickedFormat < 0) return Fail(r, "the font has no Unicode character map");
    if (pickedFormat != 0 && pickedFormat != 4 && pickedFormat != 6 && pickedFormat != 12 && pickedFormat != 13)
        return Fail(r, "its character map is of format " + std::to_string(pickedFormat) + ", which is not read");
    return true;
}

// Whether an outline of numberOfContours > 0 lies within its bytes, as the reader
// walks them; `extent` becomes the largest distance of a point from the origin
// along either axis, as the reader stores the points (16 bits each).
bool SimpleGlyphFits(const Range& g, std::int32_t contours, double& extent) {
    const std::uint64_t ends = 10;
    if (!g.Has(ends, 2ull * contours + 2)) return false;
    // Points are numbered from 0, so a last contour end of 3 means 4 points. contours must be
    // above 0, or this would read before the array.
    const std::uint64_t points = g.U16(ends + 2ull * (contours - 1)) + 1ull;
    std::uint64_t at = ends + 2ull * contours;
    // This may jump past the end of the glyph; there is at least one point, so the first flag's
    // Has catches it.
    at += 2 + g.U16(at);  // instructions
    std::uint64_t xBytes = 0, yBytes = 0;
    std::uint32_t flags = 0, repeat = 0;
    std::vector<std::uint8_t> pointFlags;
    pointFlags.reserve(static_cast<size_t>(std::min<std::uint64_t>(points, g.size)));
    // A flag with bit 8 is followed by a repeat count: a count of 3 makes the flag serve 4 points.
    // Coordinate sizes are only added up here, because the coordinates come after all the flags.
    for (std::uint64_t i = 0; i < points; ++i) {
        if (repeat == 0) {
            if (!g.Has(at, 1)) return false;
            flags = g.data[at++];
            if (flags & 8) {
                if (!g.Has(at, 1)) return false;
                repeat = g.data[at++];
            }
        } else {
            --repeat;
        }
        xBytes += (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
        yBytes += (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
        pointFlags.push_back(static_cast<std::uint8_t>(flags));
    }
    // One test for both runs of coordinates; the loop below reads exactly this many bytes and
    // needs no further check.
    if (!g.Has(at, xBytes + yBytes)) return false;
    // The coordinates, x then y, each a running sum of deltas.
    extent = 0;
    for (const int axis : {0, 1}) {
        // sameBit has two meanings. With a short delta it is the sign: a 5 is added when it is
        // set, subtracted when clear. Without one it says the coordinate has not changed and takes
        // no bytes.
        const std::uint32_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
        std::int32_t v = 0;
        for (const std::uint8_t f : pointFlags) {
            if (f & shortBit) {
                const std::int32_t d = g.data[at++];
                v += (f & sameBit) ? d : -d;
            } else if (!(f & sameBit)) {
                v += g.S16(at);
                at += 2;
            }
            // The cast wraps as the reader's storage does: a sum of 40000 becomes -25536 and
            // counts as 25536.
            extent = std::max(extent, std::abs(static_cast<double>(static_cast<std::int16_t>(v))));
        }
    }
    return true;
}

// State shared by the recursive glyph check. state and extents need one entry per glyph, and loca
// must be proven to hold count + 1 offsets before Span is called.
struct Glyphs {
    const Tables& t;
    std::uint32_t count;
    bool longOffsets;
    std::vector<std::uint8_t> state;  // 0 unchecked, 1 being checked, 2 good
    std::vector<double> extents;      // of the good ones, as in SimpleGlyphFits

    // A glyph runs from its own offset to the next one's; equal offsets mean an empty glyph. Short
    // offsets are stored halved, so 50 stands for byte 100.
    bool Span(std::uint32_t glyph, std::uint64_t& start, std::uint64_t& end) const {
        if (longOffsets) {
            start = t.loca.U32(4ull * glyph);
            end = t.loca.U32(4ull * glyph + 4);
        } else {
            start = 2ull * t.loca.U16(2ull * glyph);
            end = 2ull * t.loca.U16(2ull * glyph + 2);
        }
        return start <= end && t.glyf.Has(start, end - start);
    }

    // Proves a glyph after the parts it is built from. Good glyphs return at once, so shared parts
    // are walked a single time. Meeting a glyph still in state 1 means it contains itself; the
    // depth limit also bounds the recursion.
    bool Check(std::uint32_t glyph, int depth, FontTableCheck::Result& r) {
        if (state[glyph] == 2) return true;
        if (state[glyph] == 1 || depth > 16) return Fail(r, "composite glyphs refer to each other in a cycle");
        state[glyph] = 1;
        std::uint64_t start = 0, end = 0;
        if (!Span(glyph, start, end)) return Fail(r, "glyph " + std::to_string(glyph) + " lies outside the glyph table");
        double extent = 0;
        if (end > start) {
            const Range g = t.glyf.Sub(start, end - start);
            if (!g.Has(0, 10)) return Fail(r, "glyph " + std::to_string(glyph) + " is cut short");
            const std::int32_t contours = g.S16(0);
            if (contours > 0 && !SimpleGlyphFits(g, contours, extent))
                return Fail(r, "glyph " + std::to_string(glyph) + " is cut short");
            if (contours < 0) {
                std::uint64_t at = 10;
                for (bool more = true; more;) {
                    if (!g.Has(at, 4)) return Fail(r, "glyph " + std::to_string(glyph) + " is cut short");
                    const std::uint32_t flags = g.U16(at), part = g.U16(at + 2);
                    // Parts placed by matching points are not drawn by the reader.
                    if (!(flags & 2)) return Fail(r, "glyph " + std::to_string(glyph) + " places a part by points");
                    const std::uint64_t args = at + 4;
                    // The two offsets take 2 bytes each or 1 byte each, then come 0, 1, 2 or 4
                    // transform numbers of 2 bytes. The Has that follows covers them all, so the
                    // later reads of args and transform need none.
                    at = args + ((flags & 1) ? 4 : 2);
                    const std::uint64_t transform = at;
                    at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
                    if (!g.Has(0, at)) return Fail(r, "glyph " + std::to_string(glyph) + " is cut short");
                    // The reader takes the part's number as signed: past 0x7FFF it would look before the index.
                    if (part > 0x7FFF) return Fail(r, "glyph " + std::to_string(glyph) + " names a part out of range");
                    more = flags & 0x20;
                    if (part >= count) continue;  // drawn as nothing
                    if (!Check(part, depth + 1, r)) return false;
                    // Where the part's points land, stored again in 16 bits.
                    const double dx = (flags & 1) ? g.S16(args) : static_cast<std::int8_t>(g.data[args]);
                    const double dy = (flags & 1) ? g.S16(args + 2) : static_cast<std::int8_t>(g.data[args + 1]);
                    double a = 1, b = 0, c = 0, d = 1;
                    if (flags & 8) {
                        a = d = g.S16(transform) / 16384.0;
                    } else if (flags & 0x40) {
                        a = g.S16(transform) / 16384.0;
                        d = g.S16(transform + 2) / 16384.0;
                    } else if (flags & 0x80) {
                        a = g.S16(transform) / 16384.0;
                        b = g.S16(transform + 2) / 16384.0;
                        c = g.S16(transform + 4) / 16384.0;
                        d = g.S16(transform + 6) / 16384.0;
                    }
                    const double e = extents[part];
                    // An upper bound, as e is the part's reach along either axis. With scale 0.5
                    // (stored as 8192), e 1000 and dx 100, x is 0.5 * (0.5 * 1000 + 100) = 300.
                    const double x = std::sqrt(a * a + b * b) * ((std::abs(a) + std::abs(c)) * e + std::abs(dx));
                    const double y = std::sqrt(c * c + d * d) * ((std::abs(b) + std::abs(d)) * e + std::abs(dy));
                    // A little short of the limit, for the reader's float arithmetic.
                    if (x > 32000 || y > 32000)
                        return Fail(r, "glyph " + std::to_string(glyph) + " places a part out of range");
                    extent = std::max({extent, x, y});
                }
            }
        }
        state[glyph] = 2;
        extents[glyph] = extent;
        return true;
    }
};

// True means the reader can walk the table, not that it holds pairs. Pairs of 6 bytes start at 18,
// so 100 of them need 618 bytes.
bool CheckKern(const Range& kern) {
    if (!kern.Has(0, 4) || kern.U16(2) < 1) return true;  // read as no pairs
    if (!kern.Has(0, 18)) return false;
    if (kern.U16(8) != 1) return true;                     // a format the reader skips
    return kern.Has(18, 6ull * kern.U16(10));
}

// The largest coverage index a coverage table can give, or -1 when it does not fit.
std::int64_t CoverageLimit(const Range& table, std::uint64_t at) {
    if (!table.Has(at, 4)) return -1;
    const Range c = table.From(at);
    const std::uint32_t format = c.U16(0), count = c.U16(2);
    if (format == 1) return c.Has(4, 2ull * count) ? static_cast<std::int64_t>(count) - 1 : -1;
    if (format != 2) return 0;  // the reader skips other formats
    if (!c.Has(4, 6ull * count)) return -1;
    std::int64_t limit = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // A range's indices run on from its starting index: glyphs 10 to 14 from index 3 reach 3 +
        // 14 - 10 = 7.
        const std::int64_t first = c.U16(4 + 6ull * i), last = c.U16(6 + 6ull * i), index = c.U16(8 + 6ull * i);
        if (last >= first) limit = std::max(limit, index + last - first);
    }
    return limit;
}

bool ClassTableFits(const Range& table, std::uint64_t at) {
    if (!table.Has(at, 4)) return false;
    const Range c = table.From(at);
    const std::uint32_t format = c.U16(0);
    if (format == 1) return c.Has(0, 6) && c.Has(6, 2ull * c.U16(4));
    if (format == 2) return c.Has(4, 6ull * c.U16(2));
    return true;
}

// Offsets nest: lookups count from the list, subtables from their lookup, and coverage, classes
// and sets from their subtable. None of these states a length, so each view runs to the end of the
// table.
bool CheckGpos(const Range& gpos) {
    if (!gpos.Has(0, 10)) return false;
    if (gpos.U16(0) != 1 || gpos.U16(2) != 0) return true;  // a version the reader skips
    const std::uint64_t listAt = gpos.U16(8);
    if (!gpos.Has(listAt, 2)) return false;
    const Range list = gpos.From(listAt);
    const std::uint32_t lookups = list.U16(0);
    if (!list.Has(2, 2ull * lookups)) return false;
    for (std::uint32_t i = 0; i < lookups; ++i) {
        const std::uint64_t lookupAt = list.U16(2 + 2ull * i);
        if (!list.Has(lookupAt, 6)) return false;
        const Range lookup = list.From(lookupAt);
        if (lookup.U16(0) != 2) continue;
        const std::uint32_t subtables = lookup.U16(4);
        if (!lookup.Has(6, 2ull * subtables)) return false;
        for (std::uint32_t k = 0; k < subtables; ++k) {
            const std::uint64_t subAt = lookup.U16(6 + 2ull * k);
            if (!lookup.Has(subAt, 8)) return false;
            const Range sub = lookup.From(subAt);
            // The coverage is looked up whatever the format.
            const std::int64_t coverage = CoverageLimit(sub, sub.U16(2));
            if (coverage < 0) return false;
            const std::uint32_t format = sub.U16(0);
            if (format != 1 && format != 2) continue;
            if (sub.U16(4) != 4 || sub.U16(6) != 0) continue;  // value formats the reader skips
            if (format == 1) {
                if (!sub.Has(0, 10)) return false;
                const std::uint32_t sets = sub.U16(8);
                // The reader looks up the set of a coverage index before comparing it with the count.
                if (!sub.Has(10, 2ull * (std::max<std::int64_t>(coverage + 1, sets)))) return false;
                for (std::uint32_t s = 0; s < sets; ++s) {
                    const std::uint64_t setAt = sub.U16(10 + 2ull * s);
                    if (!sub.Has(setAt, 2) || !sub.Has(setAt + 2, 4ull * sub.U16(setAt))) return false;
                }
            } else {
                if (!sub.Has(0, 16)) return false;
                if (!ClassTableFits(sub, sub.U16(8)) || !ClassTableFits(sub, sub.U16(10))) return false;
                // One 16-bit value for each pairing of a first and a second class: 10 by 20
                // classes need 400 bytes.
                if (!sub.Has(16, 2ull * sub.U16(12) * sub.U16(14))) return false;
            }
        }
    }
    return true;
}

}  // namespace

// The order matters: head gives the offset size for loca, maxp the glyph count for hmtx and loca,
// and hhea the number of long entries in hmtx. An empty span fails at the first size test.
FontTableCheck::Result FontTableCheck::Check(std::span<const std::uint8_t> bytes) {
    Result r;
    const Range font{bytes.data(), bytes.size()};
    Tables t;
    if (!ReadDirectory(font, t, r)) return r;
    if (!t.head.Has(0, 54)) return Fail(r, "the font header is cut short"), r;
    const std::uint32_t unitsPerEm = t.head.U16(18), locFormat = t.head.U16(50);
    if (unitsPerEm < 16 || unitsPerEm > 16384) return Fail(r, "the font's units per em are out of range"), r;
    if (locFormat > 1) return Fail(r, "the glyph index format is unknown"), r;
    if (!t.maxp.Has(0, 6)) return Fail(r, "the glyph count is cut short"), r;
    const std::uint32_t glyphs = t.maxp.U16(4);
    if (glyphs == 0) return Fail(r, "the font has no glyphs"), r;
    if (!t.hhea.Has(0, 36)) return Fail(r, "the horizontal header is cut short"), r;
    const std::uint32_t longMetrics = t.hhea.U16(34);
    if (longMetrics == 0 || longMetrics > glyphs) return Fail(r, "the metrics count does not match the glyphs"), r;
    // Long entries hold an advance and a bearing, the rest only a bearing: 100 glyphs with 10 long
    // ones need 40 + 180 = 220 bytes.
    if (!t.hmtx.Has(0, 4ull * longMetrics + 2ull * (glyphs - longMetrics)))
        return Fail(r, "the glyph metrics are cut short"), r;
    // One more offset than glyphs, since the last glyph also needs an end.
    if (!t.loca.Has(0, (glyphs + 1ull) * (locFormat ? 4 : 2))) return Fail(r, "the glyph index is cut short"), r;
    if (!CheckCmap(t.cmap, r)) return r;
    Glyphs g{t, glyphs, locFormat == 1, std::vector<std::uint8_t>(glyphs, 0), std::vector<double>(glyphs, 0.0)};
    for (std::uint32_t i = 0; i < glyphs; ++i)
        if (!g.Check(i, 0, r)) return r;
    r.usable = true;
    r.numGlyphs = static_cast<int>(glyphs);
    // A missing or damaged kerning table clears only its own flag.
    r.kernUsable = t.hasKern && CheckKern(t.kern);
    r.gposUsable = t.hasGpos && CheckGpos(t.gpos);
    return r;
}

}  // namespace engine

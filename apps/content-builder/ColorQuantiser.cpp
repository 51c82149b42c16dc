/*
 * Picks a small palette by weighted k-means. The input is first collapsed to distinct colours with
 * counts, so later passes cost time by distinct colour, not by texel. Seeding, assignment and
 * averaging then work on that list through parallel arrays: assignment[i] is the cluster of
 * distinct[i], and slot c of the sums belongs to centres[c]. Last, each cluster is represented by
 * one of its own members and sorted by weight. Distances ignore alpha throughout, though alpha is
 * averaged and does keep colours apart in the list.
 */
#include "apps/content-builder/ColorQuantiser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace content {

using engine::Color;

namespace {

// Channels are clamped and rounded to 8 bits, so colours that differ by less than a step usually
// merge: 0.5 and 0.501 both become 128. The first one seen supplies the stored colour.
std::uint32_t Key(const Color& c) {
    const auto byte = [](float f) { return static_cast<std::uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

struct Weighted {
    Color color;
    double weight = 0.0;
};

// Distinct colours in order of first appearance, with their counts.
std::vector<Weighted> Distinct(const std::vector<Color>& colors) {
    std::vector<Weighted> distinct;
    std::unordered_map<std::uint32_t, std::size_t> slot;
    for (const Color& c : colors) {
        // distinct.size() is read before the push, so it is the index a new colour is about to
        // get; for a known key it is ignored and the old slot stays.
        const auto [it, fresh] = slot.try_emplace(Key(c), distinct.size());
        if (fresh) distinct.push_back({c, 0.0});
        distinct[it->second].weight += 1.0;
    }
    return distinct;
}

}  // namespace

float ColorQuantiser::DistanceSq(const Color& a, const Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

std::size_t ColorQuantiser::NearestIndex(const std::vector<Color>& palette, const Color& color) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < palette.size(); ++i)
        if (DistanceSq(palette[i], color) < DistanceSq(palette[best], color)) best = i;
    return best;
}

std::vector<Color> ColorQuantiser::KMeans(const std::vector<Color>& colors, int count, int iterations) {
    const std::vector<Weighted> distinct = Distinct(colors);
    if (distinct.empty() || count <= 0) return {};
    const std::size_t k = std::min(distinct.size(), static_cast<std::size_t>(count));

    std::vector<Color> centres;
    std::size_t first = 0;
    for (std::size_t i = 1; i < distinct.size(); ++i)
        if (distinct[i].weight > distinct[first].weight) first = i;
    centres.push_back(distinct[first].color);
    while (centres.size() < k) {
        std::size_t pick = 0;
        double bestScore = -1.0;
        // Colours already chosen score 0, so they lose to any colour at a distance. A colour seen
        // 10 times at squared distance 0.01 scores 0.1 and loses to one seen once at 0.5. Starting
        // bestScore at -1 gives a valid pick even when every score is 0, as with colours that
        // differ only in alpha.
        for (std::size_t i = 0; i < distinct.size(); ++i) {
            const float nearest = DistanceSq(distinct[i].color, centres[NearestIndex(centres, distinct[i].color)]);
            const double score = distinct[i].weight * nearest;
            if (score > bestScore) {
                bestScore = score;
                pick = i;
            }
        }
        centres.push_back(distinct[pick].color);
    }

    std::vector<std::size_t> assignment(distinct.size(), 0);
    for (int step = 0; step < std::max(1, iterations); ++step) {
        // The first pass must count as a change: assignment starts as all zeros, which could match
        // the real result and end the loop before any mean was taken.
        bool changed = step == 0;
        for (std::size_t i = 0; i < distinct.size(); ++i) {
            const std::size_t nearest = NearestIndex(centres, distinct[i].color);
            changed = changed || nearest != assignment[i];
            assignment[i] = nearest;
        }
        if (!changed) break;
        std::vector<double> sum(k * 4, 0.0), weight(k, 0.0);
        for (std::size_t i = 0; i < distinct.size(); ++i) {
            const std::size_t c = assignment[i];
            const double w = distinct[i].weight;
            sum[c * 4] += w * distinct[i].color.r;
            sum[c * 4 + 1] += w * distinct[i].color.g;
            sum[c * 4 + 2] += w * distinct[i].color.b;
            sum[c * 4 + 3] += w * distinct[i].color.a;
            weight[c] += w;
        }
        for (std::size_t c = 0; c < k; ++c) {
            if (weight[c] <= 0.0) continue;  // an empty cluster keeps its centre
            centres[c] = {static_cast<float>(sum[c * 4] / weight[c]), static_cast<float>(sum[c * 4 + 1] / weight[c]),
                          static_cast<float>(sum[c * 4 + 2] / weight[c]), static_cast<float>(sum[c * 4 + 3] / weight[c])};
        }
    }

    // Snap each centre to its nearest member; drop clusters that ended empty.
    std::vector<Weighted> entries;
    for (std::size_t c = 0; c < k; ++c) {
        Weighted entry;
        float bestDistance = 0.0f;
        bool any = false;
        for (std::size_t i = 0; i < distinct.size(); ++i) {
            if (assignment[i] != c) continue;
            entry.weight += distinct[i].weight;
            const float d = DistanceSq(distinct[i].color, centres[c]);
            if (!any || d < bestDistance) {
                entry.color = distinct[i].color;
                bestDistance = d;
                any = true;
            }
        }
        if (any) entries.push_back(entry);
    }
    // A stable sort keeps clusters of equal weight in seeding order, so the same input gives the
    // same palette order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Weighted& a, const Weighted& b) { return a.weight > b.weight; });
    std::vector<Color> palette;
    for (const Weighted& e : entries) palette.push_back(e.color);
    return palette;
}

}  // namespace content

// The greedy cover of a set of byte pairs by eight nibble buckets. It begins with one bucket for
// each first byte and high nibble of the second byte (exact up to the low nibbles of the second
// byte) and merges the two whose union lets the fewest more pairs through, weighted by how often
// the bytes come in running text, until eight are left.
#include "citation/core/pair_filter.hpp"

#include <limits>
#include <vector>

namespace citation {

namespace {

// How often a byte comes in the text between tags, roughly: what the skip meets most should
// pass the filter least.
double Weight(unsigned c)
{
    if (c >= 'a' && c <= 'z') return 4;
    if (c == ' ') return 6;
    if (c >= 0x80) return 1;
    if (c >= 'A' && c <= 'Z') return 0.5;
    if (c == ',' || c == '.' || c == '\n' || c == '\r') return 0.5;
    if (c >= '0' && c <= '9') return 0.3;
    return 0.1;
}

struct Weights {
    double of[16][16];  // by high nibble, low nibble

    Weights()
    {
        for (unsigned c = 0; c < 256; ++c) of[c >> 4][c & 15] = Weight(c);
    }

    double In(std::uint16_t highs, std::uint16_t lows) const
    {
        double sum = 0;
        for (unsigned h = 0; h < 16; ++h)
            if (highs & (1u << h))
                for (unsigned l = 0; l < 16; ++l)
                    if (lows & (1u << l)) sum += of[h][l];
        return sum;
    }
};

// The pairs whose first byte's nibbles are in firstHighs and firstLows and whose second byte's
// are in secondHighs and secondLows.
struct Bucket {
    std::uint16_t firstHighs = 0, firstLows = 0, secondHighs = 0, secondLows = 0;

    Bucket Union(const Bucket& o) const
    {
        return {static_cast<std::uint16_t>(firstHighs | o.firstHighs), static_cast<std::uint16_t>(firstLows | o.firstLows),
                static_cast<std::uint16_t>(secondHighs | o.secondHighs), static_cast<std::uint16_t>(secondLows | o.secondLows)};
    }
    double Cost(const Weights& w) const { return w.In(firstHighs, firstLows) * w.In(secondHighs, secondLows); }
};

constexpr unsigned kBuckets = 8;

}  // namespace

classes::PairLookup PairFilterOf(std::span<const std::uint8_t> allowed)
{
    const Weights weights;
    std::vector<Bucket> buckets;
    for (unsigned first = 0; first < 256; ++first)
        for (unsigned high = 0; high < 16; ++high) {
            std::uint16_t lows = 0;
            for (unsigned low = 0; low < 16; ++low)
                if (allowed[first * 256 + high * 16 + low] != 0) lows = static_cast<std::uint16_t>(lows | (1u << low));
            if (lows != 0)
                buckets.push_back({static_cast<std::uint16_t>(1u << (first >> 4)), static_cast<std::uint16_t>(1u << (first & 15)),
                                   static_cast<std::uint16_t>(1u << high), lows});
        }
    // Merged two at a time; each bucket keeps the partner whose union with it costs least.
    const std::size_t n = buckets.size();
    std::vector<double> cost(n);
    std::vector<bool> alive(n, true);
    std::vector<std::size_t> best(n, 0);
    std::vector<double> bestRise(n, std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i < n; ++i) cost[i] = buckets[i].Cost(weights);
    auto rise = [&](std::size_t i, std::size_t j) { return buckets[i].Union(buckets[j]).Cost(weights) - cost[i] - cost[j]; };
    auto findBest = [&](std::size_t i) {
        bestRise[i] = std::numeric_limits<double>::infinity();
        for (std::size_t j = 0; j < n; ++j)
            if (j != i && alive[j])
                if (const double r = rise(i, j); r < bestRise[i]) {
                    bestRise[i] = r;
                    best[i] = j;
                }
    };
    for (std::size_t i = 0; i < n; ++i) findBest(i);
    for (std::size_t left = n; left > kBuckets; --left) {
        std::size_t i = n;
        for (std::size_t k = 0; k < n; ++k)
            if (alive[k] && (i == n || bestRise[k] < bestRise[i])) i = k;
        const std::size_t j = best[i];
        buckets[i] = buckets[i].Union(buckets[j]);
        cost[i] = buckets[i].Cost(weights);
        alive[j] = false;
        findBest(i);
        for (std::size_t k = 0; k < n; ++k) {
            if (!alive[k] || k == i) continue;
            if (best[k] == i || best[k] == j) {
                findBest(k);
            } else if (const double r = rise(k, i); r < bestRise[k]) {
                bestRise[k] = r;
                best[k] = i;
            }
        }
    }
    classes::PairLookup filter;
    unsigned bit = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!alive[i]) continue;
        const auto mask = static_cast<std::uint8_t>(1u << bit++);
        for (unsigned k = 0; k < 16; ++k) {
            if (buckets[i].firstHighs & (1u << k)) filter.first.high[k] = static_cast<std::uint8_t>(filter.first.high[k] | mask);
            if (buckets[i].firstLows & (1u << k)) filter.first.low[k] = static_cast<std::uint8_t>(filter.first.low[k] | mask);
            if (buckets[i].secondHighs & (1u << k)) filter.second.high[k] = static_cast<std::uint8_t>(filter.second.high[k] | mask);
            if (buckets[i].secondLows & (1u << k)) filter.second.low[k] = static_cast<std::uint8_t>(filter.second.low[k] | mask);
        }
    }
    return filter;
}

}  // namespace citation

// The classification's entry points and the choice of kernel: the fastest the processor has,
// chosen once; tests may choose another.
#include "citation/core/byte_classes.hpp"

#include <atomic>
#include <vector>

#include "citation/core/block_kernels.hpp"

namespace citation {

namespace {

bool Supports(ClassifyPath path)
{
    switch (path) {
#ifdef ODKAZ_HAVE_SIMD_PATHS
    case ClassifyPath::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") &&
            __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    case ClassifyPath::Avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    case ClassifyPath::Ssse3: return __builtin_cpu_supports("ssse3");
#endif
    case ClassifyPath::Scalar: return true;
    default: return false;
    }
}

std::atomic<ClassifyPath>& Chosen()
{
    static std::atomic<ClassifyPath> chosen{AvailablePaths().front()};
    return chosen;
}

}  // namespace

BlockMasks ClassifyBytes(const std::uint8_t* p, std::size_t n, bool utf8)
{
    return utf8 ? scalar::ClassifyBytes<true>(p, n) : scalar::ClassifyBytes<false>(p, n);
}

BlockMasks ClassifyBlockWith(ClassifyPath path, const std::uint8_t* p, bool utf8)
{
    switch (path) {
#ifdef ODKAZ_HAVE_SIMD_PATHS
    case ClassifyPath::Avx512: return utf8 ? avx512::Classify<true>(p) : avx512::Classify<false>(p);
    case ClassifyPath::Avx2: return utf8 ? avx2::Classify<true>(p) : avx2::Classify<false>(p);
    case ClassifyPath::Ssse3: return utf8 ? ssse3::Classify<true>(p) : ssse3::Classify<false>(p);
#endif
    default: return ClassifyBytes(p, kBlock, utf8);
    }
}

BlockMasks ClassifyBlock(const std::uint8_t* p, bool utf8) { return ClassifyBlockWith(ChosenPath(), p, utf8); }

QuoteMasks ClassifyQuoteBytes(const std::uint8_t* p, std::size_t n) { return scalar::ClassifyQuoteBytes(p, n); }

QuoteMasks ClassifyQuotesWith(ClassifyPath path, const std::uint8_t* p)
{
    switch (path) {
#ifdef ODKAZ_HAVE_SIMD_PATHS
    case ClassifyPath::Avx512: return avx512::ClassifyQuotes(p);
    case ClassifyPath::Avx2: return avx2::ClassifyQuotes(p);
    case ClassifyPath::Ssse3: return ssse3::ClassifyQuotes(p);
#endif
    default: return ClassifyQuoteBytes(p, kBlock);
    }
}

SkipMasks ClassifyForSkipWith(ClassifyPath path, const std::uint8_t* p, const classes::PairLookup& pairs)
{
    switch (path) {
#ifdef ODKAZ_HAVE_SIMD_PATHS
    case ClassifyPath::Avx512: return avx512::SkipClassifier(pairs)(p);
    case ClassifyPath::Avx2: return avx2::SkipClassifier(pairs)(p);
    case ClassifyPath::Ssse3: return ssse3::SkipClassifier(pairs)(p);
#endif
    default: return scalar::SkipClassifier(pairs)(p);
    }
}

SkipMasks ClassifyForSkipBytes(const std::uint8_t* p, const classes::PairLookup& pairs)
{
    SkipMasks m;
    std::uint64_t markupNext = 0, lookCloser = 0;
    for (std::size_t i = 0; i < kBlock; ++i) {
        const std::uint64_t at = 1ull << i;
        if (pairs.Passes(p[i], p[i + 1])) m.pairs |= at;
        if (classes::kBoundaries.Bits(p[i]) != 0) m.boundaries |= at;
        if (p[i] == '<') m.lessThan |= at;
        if (p[i] == '>') m.greaterThan |= at;
        if (p[i] == '"' || p[i] == '\'') m.quotes |= at;
        if (classes::kMarkup.Bits(p[i]) & classes::kMarkupNextBits) markupNext |= at;
        if (classes::kMarkup.Bits(p[i]) & classes::kLookCloserBits) lookCloser |= at;
    }
    if (m.lessThan != 0) {
        m.markupNext = markupNext;
        m.lookCloser = lookCloser;
    }
    return m;
}

std::uint64_t DelimitersWith(ClassifyPath path, const std::uint8_t* p, bool utf8)
{
    switch (path) {
#ifdef ODKAZ_HAVE_SIMD_PATHS
    case ClassifyPath::Avx512: return utf8 ? avx512::Delimiters<true>(p) : avx512::Delimiters<false>(p);
    case ClassifyPath::Avx2: return utf8 ? avx2::Delimiters<true>(p) : avx2::Delimiters<false>(p);
    case ClassifyPath::Ssse3: return utf8 ? ssse3::Delimiters<true>(p) : ssse3::Delimiters<false>(p);
#endif
    default: return utf8 ? scalar::Delimiters<true>(p) : scalar::Delimiters<false>(p);
    }
}

std::span<const ClassifyPath> AvailablePaths()
{
    static const std::vector<ClassifyPath> available = [] {
        std::vector<ClassifyPath> paths;
        for (ClassifyPath path : {ClassifyPath::Avx512, ClassifyPath::Avx2, ClassifyPath::Ssse3, ClassifyPath::Scalar})
            if (Supports(path)) paths.push_back(path);
        return paths;
    }();
    return available;
}

std::string_view PathName(ClassifyPath path)
{
    switch (path) {
    case ClassifyPath::Avx512: return "AVX-512";
    case ClassifyPath::Avx2: return "AVX2";
    case ClassifyPath::Ssse3: return "SSSE3";
    case ClassifyPath::Scalar: return "scalar";
    }
    return "?";
}

ClassifyPath ChosenPath() { return Chosen().load(std::memory_order_relaxed); }

void ChoosePathForTesting(ClassifyPath path)
{
    if (Supports(path)) Chosen().store(path, std::memory_order_relaxed);
}

}  // namespace citation

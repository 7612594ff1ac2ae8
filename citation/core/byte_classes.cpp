// The classification's entry points and the choice of kernel: the fastest the processor has,
// chosen once; tests may choose another.
#include "citation/core/byte_classes.hpp"

#include <atomic>
#include <vector>

#include "citation/core/block_kernels.hpp"

namespace citation {

namespace {

// Asks the processor at run time. In a build without ODKAZ_HAVE_SIMD_PATHS the three SIMD cases
// are not there, so those paths reach the default and only Scalar is supported.
bool Supports(ClassifyPath path)
{
    switch (path) {
#ifdef ODKAZ_HAVE_SIMD_PATHS
    case ClassifyPath::Avx512:
        // One missing feature rules the path out: with avx512f and avx512bw but no avx512vbmi the
        // answer is false, and the choice falls to a later path.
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
    // Set on the first call, which C++ makes once even among threads. front() needs a list that is
    // not empty, and Scalar, supported everywhere, sees to that.
    static std::atomic<ClassifyPath> chosen{AvailablePaths().front()};
    return chosen;
}

}  // namespace

BlockMasks ClassifyBytes(const std::uint8_t* p, std::size_t n, bool utf8)
{
    return utf8 ? scalar::ClassifyBytes<true>(p, n) : scalar::ClassifyBytes<false>(p, n);
}

// The path must be one the processor runs, as Supports is not asked here; p must have kBlock
// readable bytes.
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

std::span<const ClassifyPath> AvailablePaths()
{
    static const std::vector<ClassifyPath> available = [] {
        std::vector<ClassifyPath> paths;
        // The order matters: Chosen takes the first path that passes as the default, so the
        // fastest stands first.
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

// Relaxed order is enough: the value guards no other data, and the kernels give the same masks, so
// a thread that still sees the former path is right too.
ClassifyPath ChosenPath() { return Chosen().load(std::memory_order_relaxed); }

void ChoosePathForTesting(ClassifyPath path)
{
    // A path the processor lacks is ignored and the former choice stays.
    if (Supports(path)) Chosen().store(path, std::memory_order_relaxed);
}

}  // namespace citation

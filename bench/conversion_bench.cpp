// The conversion in memory on generated pages of 32 KB to 64 MB: the table lookups (the path the
// program takes), the same with every family of book forms, the String255 token tests for
// comparison, and as the floors a plain copy of the page (and of ODKAZ_BENCH_PAGE's) and the
// floor pass (floor_pass.hpp) over it. Before timing a page, its output is checked: the same from
// both paths, the input back when the anchors are removed, and no diagnostic; and the floor pass
// of the conversion's kernel against the one of one byte at a time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "bench/floor_pass.hpp"
#include "bench/page_generator.hpp"
#include "citation/core/book_lookup.hpp"
#include "citation/core/conversion.hpp"
#include "testing/conversion_invariant.hpp"

namespace {

using citation::TokenTests;

const std::string& Page(std::size_t size)
{
    static std::map<std::size_t, std::string> pages;
    auto it = pages.find(size);
    if (it == pages.end()) it = pages.emplace(size, bench::GeneratePage(size)).first;
    return it->second;
}

std::span<const std::uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

struct Check {
    std::string fault;  // empty when the page converts soundly
    std::size_t anchors = 0;
};

Check CheckPage(const std::string& page)
{
    Check c;
    citation::testing::InvariantSink sink(Bytes(page));
    citation::testing::CountingDiagnostics diagnostics;
    citation::ConversionOptions options;
    options.diagnostics = &diagnostics;
    citation::Convert(Bytes(page), sink, options);
    c.anchors = sink.anchors();
    options.diagnostics = nullptr;
    options.tests = TokenTests::Reference;
    if (!sink.Holds())
        c.fault = "removing the anchors does not give the input back";
    else if (diagnostics.count != 0)
        c.fault = "the diagnostic fired";
    else if (citation::ConvertToString(page, options) != sink.output())
        c.fault = "the two paths differ";
    return c;
}

// Each page is checked once, whatever runs it.
const Check& CheckedPage(std::size_t size)
{
    static std::map<std::size_t, Check> checks;
    auto it = checks.find(size);
    if (it == checks.end()) it = checks.emplace(size, CheckPage(Page(size))).first;
    return it->second;
}

// Every family of book forms, as --books=all reads them.
const citation::BookForms* AllBooks()
{
    static const std::shared_ptr<const citation::BookForms> all = citation::BookFormsFor("all", {}, false);
    return all.get();
}

void ConvertPage(benchmark::State& state, const std::string& page, std::size_t anchors, TokenTests tests,
                 const citation::BookForms* forms)
{
    citation::MemorySink sink;
    sink.Reserve(page.size() + page.size() / 4);
    citation::ConversionOptions options;
    options.tests = tests;
    options.forms = forms;
    for (auto _ : state) {
        sink.Clear();
        citation::Convert(Bytes(page), sink, options);
        benchmark::DoNotOptimize(sink.bytes().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
    state.counters["anchors"] = static_cast<double>(anchors);
    state.counters["bytes/anchor"] = static_cast<double>(page.size()) / static_cast<double>(anchors ? anchors : 1);
}

void Convert(benchmark::State& state, TokenTests tests, const citation::BookForms* forms = nullptr)
{
    const std::string& page = Page(static_cast<std::size_t>(state.range(0)));
    const Check& check = CheckedPage(page.size());
    if (!check.fault.empty()) {
        state.SkipWithError(check.fault.c_str());
        return;
    }
    ConvertPage(state, page, check.anchors, tests, forms);
}

void BM_Convert(benchmark::State& state) { Convert(state, TokenTests::Fast); }
void BM_ConvertReference(benchmark::State& state) { Convert(state, TokenTests::Reference); }
void BM_ConvertAllBooks(benchmark::State& state) { Convert(state, TokenTests::Fast, AllBooks()); }

// A page of the user's, named by ODKAZ_BENCH_PAGE, with the table alone and with every family.
void BM_ConvertFile(benchmark::State& state, const std::string& page, bool all)
{
    citation::testing::InvariantSink sink(Bytes(page));
    citation::ConversionOptions options;
    options.forms = all ? AllBooks() : nullptr;
    citation::Convert(Bytes(page), sink, options);
    if (!sink.Holds()) {
        state.SkipWithError("removing the anchors does not give the input back");
        return;
    }
    ConvertPage(state, page, sink.anchors(), TokenTests::Fast, options.forms);
}

// Citations with a word between them: what one citation costs, its items, anchors and the skip
// to the next one.
void BM_Citations(benchmark::State& state)
{
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    static const std::string page = bench::GenerateCitations(count);
    citation::MemorySink sink;
    sink.Reserve(page.size() * 3);
    for (auto _ : state) {
        sink.Clear();
        citation::Convert(Bytes(page), sink, {});
        benchmark::DoNotOptimize(sink.bytes().data());
    }
    state.counters["citations"] = static_cast<double>(count);
    state.counters["s/citation"] = benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const bool kFileRegistered = [] {
    const char* path = std::getenv("ODKAZ_BENCH_PAGE");
    if (!path) return false;
    std::ifstream in(path, std::ios::binary);
    static const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (bool all : {false, true})
        benchmark::RegisterBenchmark(all ? "BM_ConvertFile/all" : "BM_ConvertFile/table", BM_ConvertFile, page, all)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

void CopyOf(benchmark::State& state, const std::string& page)
{
    std::string copy(page.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), page.data(), page.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
}

// The floor pass over the page, checked first: the copy is the page, and the conversion's kernel
// finds what the one of one byte at a time finds.
void FloorOf(benchmark::State& state, const std::string& page)
{
    const auto encoding = citation::PageEncoding::Windows1250;
    std::string copy(page.size(), '\0'), byBytes(page.size(), '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(copy.data());
    const std::size_t found = bench::FloorPass(Bytes(page), out, encoding);
    if (found != bench::FloorPassByBytes(Bytes(page), reinterpret_cast<std::uint8_t*>(byBytes.data()), encoding) ||
        copy != page || byBytes != page) {
        state.SkipWithError("the floor pass's kernels differ");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench::FloorPass(Bytes(page), out, encoding));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(page.size()));
    state.counters["pairs"] = static_cast<double>(found);
}

const bool kFileFloorsRegistered = [] {
    const char* path = std::getenv("ODKAZ_BENCH_PAGE");
    if (!path) return false;
    std::ifstream in(path, std::ios::binary);
    static const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    benchmark::RegisterBenchmark("BM_CopyFile", CopyOf, page)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FloorFile", FloorOf, page)->Unit(benchmark::kMillisecond);
    return true;
}();

constexpr std::int64_t kSmallest = 32 << 10;
constexpr std::int64_t kLargest = 64 << 20;

BENCHMARK(BM_Convert)->RangeMultiplier(8)->Range(kSmallest, kLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertAllBooks)->RangeMultiplier(8)->Range(kSmallest, kLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertReference)->RangeMultiplier(8)->Range(kSmallest, kLargest)->Unit(benchmark::kMillisecond);
void BM_CopyPage(benchmark::State& state) { CopyOf(state, Page(static_cast<std::size_t>(state.range(0)))); }

BENCHMARK(BM_CopyPage)->RangeMultiplier(8)->Range(kSmallest, kLargest)->Unit(benchmark::kMillisecond);
void BM_FloorPage(benchmark::State& state) { FloorOf(state, Page(static_cast<std::size_t>(state.range(0)))); }
BENCHMARK(BM_FloorPage)->RangeMultiplier(8)->Range(kSmallest, kLargest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Citations)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

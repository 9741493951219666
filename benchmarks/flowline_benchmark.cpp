// Reading a large flowline: node look-ups against reading a plain array, and title search with the name index
// against walking the tree.
#include <string>
#include <vector>

#include "foundation/flowline/nodes.h"
#include "ratios.h"
#include "support/flowline_session.h"

namespace {

using namespace qs;

constexpr IconNumber chapters = 40;
constexpr IconNumber pages = 100;

// Forty chapters of a hundred titled displays: 4,000 icons over sixteen icon groups.
test::PieceBuilder course(bool indexed) {
    test::PieceBuilder piece;
    // Must be left out before the piece is opened, since FindWalkedTitle relies on there being no
    // index to consult.
    if (!indexed) piece.without_name_index();
    for (IconNumber c = 0; c < chapters; ++c) {
        auto chapter = piece.root().add(test::map("Chapter " + std::to_string(c)));
        // Pages are numbered through the whole piece, not within a chapter, so titles stay unique:
        // chapter 39, page 99 is "Page 3999".
        for (IconNumber p = 0; p < pages; ++p) chapter.add(test::display("Page " + std::to_string(c * pages + p)));
    }
    return piece;
}

// Keeps the session open for as long as the benchmark runs. The piece is opened as number 1, the
// number that the look-ups below pass.
struct Course {
    explicit Course(bool indexed) { (void)session.open(1, course(indexed)); }
    test::FlowlineSession session;
};

void PlainArray(benchmark::State& state) {
    // 40 * 101 + 7 = 4047 entries, about as many as the course has icons. The top four bits of
    // each are 1, so the test below counts every one.
    std::vector<uint32_t> headers(chapters * (pages + 1) + 7, 0x10000000);
    for (auto _ : state) {
        unsigned displays = 0;
        for (uint32_t header : headers) displays += header >> 28 == 1;
        benchmark::DoNotOptimize(displays);
    }
}
BENCHMARK(PlainArray);

void KindOfEveryIcon(benchmark::State& state) {
    Course course{true};
    // Read once, outside the timed loop, so that only the nd_get_kind calls and the counting are
    // measured. The loop starts at 1 and passes over number 0.
    const uint16_t count = nd_world(1)->header.node_count();
    for (auto _ : state) {
        unsigned displays = 0;
        for (IconNumber n = 1; n < count; ++n) displays += nd_get_kind(icon_id(1, n)) == IconKind::display;
        benchmark::DoNotOptimize(displays);
    }
}
BENCHMARK(KindOfEveryIcon);

void FindTitle(benchmark::State& state, bool indexed) {
    Course course{indexed};
    // This is the last page that course() adds, so a walk in building order meets it after all the
    // others.
    for (auto _ : state) benchmark::DoNotOptimize(nd_find_by_name(1, "page 3999", 0, nullptr));
}
void FindIndexedTitle(benchmark::State& state) { FindTitle(state, true); }
void FindWalkedTitle(benchmark::State& state) { FindTitle(state, false); }
BENCHMARK(FindIndexedTitle);
BENCHMARK(FindWalkedTitle);

}  // namespace

int main(int argc, char** argv) {
    // A limit below 1 demands a gain: at 0.05 the indexed search may take at most a twentieth of
    // the walk's time.
    return qs::bench::run_with_ratios(
        argc, argv,
        {{"the kind of every icon, against a plain array of headers", "KindOfEveryIcon", "PlainArray", 10},
         {"a title found through the name index, against walking the tree", "FindIndexedTitle", "FindWalkedTitle",
          0.05}});
}

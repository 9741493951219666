// A search through the word index: the time for a piece of 10,000 pages against one of 100, which should grow no
// faster than the pages do. Every page holds a text; one page in fifty holds the word looked for.
#include <string>

#include "presentation/search/find_engine.h"
#include "ratios.h"
#include "support/player.h"
#include "support/word_sets.h"

namespace {

using namespace qs;

// The piece is opened from its file, as the player opens it, so that its records come through the real store.
test::PieceBuilder library(int pages) {
    test::PieceBuilder piece;
    for (int n = 0; n < pages; ++n) {
        const std::string text = n % 50 == 7 ? "the lantern by the river at night" : "a stone bridge over the water";
        test::add_text_display(piece, piece.root(), "Page " + std::to_string(n), {text});
    }
    return piece;
}

int found(const SearchRequest& request) {
    SearchState state;
    int hits = 0;
    if (!srch_begin(state, request)) return -1;
    while (srch_continue(state)) ++hits;
    srch_end(state);
    return hits;
}

void search_pages(benchmark::State& state, int pages) {
    test::Player player{library(pages)};
    SearchRequest request;
    request.pattern = "lantern";
    for (auto _ : state) benchmark::DoNotOptimize(found(request));
}

void Search100Pages(benchmark::State& state) { search_pages(state, 100); }
void Search10000Pages(benchmark::State& state) { search_pages(state, 10000); }
BENCHMARK(Search100Pages);
BENCHMARK(Search10000Pages);

}  // namespace

int main(int argc, char** argv) {
    return qs::bench::run_with_ratios(argc, argv,
                                      {{"an indexed search over 10,000 pages, against 100 (linear is 100x)",
                                        "Search10000Pages", "Search100Pages", 100}});
}

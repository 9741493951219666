/*
 * Paints a transition by copying the source over the target piece by piece in timed steps.
 * trn_run_effect picks the effect by its code; an effect works out its pieces from the area and
 * the smoothness, paces its steps through run.pace or trn_blit_cell, and stops with 0 as soon as
 * pacing refuses one, leaving on the target what was copied so far. The cell effects first build a
 * grid and an order of its cells.
 */
#include "presentation/transitions/transition_effects.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/gfx/raster_op.h"
#include "platform/os/clock.h"
#include "presentation/stage/stage_waiting.h"

namespace qs {

namespace {

// Feedback masks of maximal-length shift registers of 4 to 14 bits, by bit count / 2 - 2.
constexpr std::array<uint32_t, 6> feedback_masks{0xC, 0x30, 0xB8, 0x240, 0xCA0, 0x3500};
// These two limits span the entries of feedback_masks, which is indexed from the lower one, so
// limits and table must change together.
constexpr int32_t fewest_dissolve_bits = 2;  // on each axis
constexpr int32_t most_dissolve_bits = 7;

// The four stages of a pattern dissolve, one byte a row, each holding the one before.
constexpr std::array<std::array<uint8_t, 8>, 4> dissolve_patterns{{
    {0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
    {0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
}};

// A piece of a side of `length` for `smoothness` pieces, rounded, at least 1 pixel.
int32_t piece_of(int32_t length, int32_t smoothness) { return std::max(1, (length + smoothness / 2) / smoothness); }

// Copies the cells in order, each at its share of the duration; the spiral copies its last one once more at the
// end of the duration.
bool cells(TransitionRun& run, Size grid, const std::vector<Point>& order, bool last_again) {
    const Rect& area = run.area();
    const auto cell_rect = [&](Point cell) {
        const auto edge = [](int32_t origin, int32_t length, int32_t index, int32_t count) {
            // A cell's right edge is computed exactly as its neighbour's left edge, so cells meet
            // without gaps: 10 pixels in 4 cells have edges at 0, 2, 5, 7 and 10. The product is
            // taken in 64 bits to avoid overflow.
            return origin + static_cast<int32_t>(int64_t{index} * length / count);
        };
        return Rect{edge(area.left, run.width(), cell.x, grid.width), edge(area.top, run.height(), cell.y, grid.height),
                    edge(area.left, run.width(), cell.x + 1, grid.width),
                    edge(area.top, run.height(), cell.y + 1, grid.height)};
    };
    const auto count = static_cast<int32_t>(order.size());
    for (int32_t k = 0; k < count; ++k) {
        if (!trn_blit_cell(run, cell_rect(order[static_cast<size_t>(k)]), k, count)) return false;
    }
    // Cell k waits for k / count of the duration, so the loop ends one share early; copying the
    // last cell again with index count waits out the rest.
    return !last_again || count == 0 || trn_blit_cell(run, cell_rect(order.back()), count, count);
}

int32_t spiral(TransitionRun& run) {
    const Size grid = trn_cell_grid(run.area().size(), run.smoothness());
    return cells(run, grid, trn_spiral_order(grid), true) ? 1 : 0;
}

int32_t dissolve(TransitionRun& run) {
    const Size grid = trn_dissolve_grid(run.area().size(), run.smoothness());
    return cells(run, grid, trn_dissolve_order(grid, run.smoothness(), static_cast<uint32_t>(std::rand())), false) ? 1
                                                                                                                   : 0;
}

// Bands across the area, from one edge to the other.
int32_t bands(TransitionRun& run, bool vertical, bool from_far_edge) {
    const Rect& area = run.area();
    const int32_t length = vertical ? run.width() : run.height();
    const int32_t band = piece_of(length, run.smoothness());
    // A length of 100 at smoothness 8 gives bands of 13 and a count of 8; the last band runs from
    // 91 to 100.
    const int32_t count = std::max(1, (length + band / 2) / band);
    for (int32_t i = 1; i <= count; ++i) {
        if (!run.pace(count, i)) return 0;
        // The last band takes whatever remains.
        int32_t near = (i - 1) * band;
        int32_t far = i == count ? length : std::min(length, i * band);
        if (from_far_edge) {
            near = length - near;
            far = length - far;
            std::swap(near, far);
        }
        run.copy(vertical ? Rect{area.left + near, area.top, area.left + far, area.bottom}
                          : Rect{area.left, area.top + near, area.right, area.top + far});
    }
    return 1;
}

int32_t box_in(TransitionRun& run) {
    const int32_t shorter = std::min(run.width(), run.height());
    const int32_t strip = piece_of(shorter, run.smoothness());
    const int32_t count = std::max(1, (shorter + strip / 2) / (2 * strip));
    Rect rect = run.area();
    for (int32_t i = 1; !rect.empty(); ++i) {
        // The count is rounded and can be one less than the frames needed: a side of 100 with
        // strips of 14 takes 4 frames for a count of 3, so the fourth is paced as step 3.
        if (!run.pace(count, std::min(i, count))) return 0;
        trn_blit_frame(run, rect, strip);
        rect = rect.inflated(-strip, -strip);
    }
    return 1;
}

int32_t box_out(TransitionRun& run) {
    const int32_t shorter = std::min(run.width(), run.height());
    const int32_t strip = piece_of(shorter, run.smoothness());
    const int32_t count = shorter / (2 * strip) + 1;
    // The same inset on both axes keeps the difference between the sides: 200 by 100 with strips
    // of 13 starts as 114 by 14, which trn_blit_frame copies whole.
    const int32_t inset = (shorter - strip) / 2;
    Rect rect = run.area().inflated(-inset, -inset);
    for (int32_t i = 1; i <= count; ++i) {
        if (!run.pace(count, i)) return 0;
        trn_blit_frame(run, rect, strip);
        rect = rect.inflated(strip, strip).intersection(run.area());
    }
    return 1;
}

// Every n-th row (or column), one offset a step.
int32_t interlaced(TransitionRun& run, bool columns) {
    const Rect& area = run.area();
    // Columns too take their step count from the height.
    const int32_t n = piece_of(run.height(), run.smoothness());
    const int32_t length = columns ? run.width() : run.height();
    for (int32_t i = 1; i <= n; ++i) {
        if (!run.pace(n, i)) return 0;
        for (int32_t at = i - 1; at < length; at += n) {
            run.copy(columns ? Rect{area.left + at, area.top, area.left + at + 1, area.bottom}
                             : Rect{area.left, area.top + at, area.right, area.top + at + 1});
        }
    }
    return 1;
}

int32_t strips_inwards(TransitionRun& run) {
    const Rect& area = run.area();
    const int32_t strip = piece_of(run.width(), run.smoothness());
    const int32_t count = std::max(1, (run.width() + strip / 2) / (2 * strip));
    int32_t left = area.left;
    int32_t right = area.right - strip;
    // Pairs are copied while both strips fit without overlapping. A width of 100 with strips of 13
    // gives three pairs and leaves 39 to 61 for the copy after the loop; an exact fit leaves an
    // empty rectangle, which copy ignores.
    for (int32_t i = 1; right - left >= strip; ++i) {
        if (!run.pace(count, std::min(i, count))) return 0;
        run.copy({left, area.top, left + strip, area.bottom});
        run.copy({right, area.top, right + strip, area.bottom});
        left += strip;
        right -= strip;
    }
    run.copy({left, area.top, right + strip, area.bottom});
    return 1;
}

int32_t strips_outwards(TransitionRun& run) {
    const Rect& area = run.area();
    const int32_t strip = piece_of(run.width(), run.smoothness());
    const int32_t count = std::max(1, (run.width() + strip / 2) / (2 * strip));
    // The middle that the strips will not reach comes first, without pacing: a width of 100 with 3
    // strips of 14 a side leaves 42 to 58. When the strips meet or overlap, nothing is copied
    // here.
    run.copy({area.left + strip * count, area.top, area.right - strip * count, area.bottom});
    for (int32_t i = 1; i <= count; ++i) {
        if (!run.pace(count, i)) return 0;
        const int32_t inner = strip * (count - i);
        run.copy({area.left + inner, area.top, area.left + inner + strip, area.bottom});
        run.copy({area.right - inner - strip, area.top, area.right - inner, area.bottom});
    }
    return 1;
}

int32_t pattern_dissolve(TransitionRun& run) {
    const auto count = static_cast<int32_t>(dissolve_patterns.size());
    for (int32_t i = 1; i <= count; ++i) {
        if (!run.pace(count, i)) return 0;
        run.copy_through(gfx::Brush::of_pattern_rows(dissolve_patterns[static_cast<size_t>(i - 1)]));
    }
    return 1;
}

}  // namespace

bool trn_blit_cell(TransitionRun& run, const Rect& cell, int32_t index, int32_t count) {
    // Pacing sees negative steps: it looks for Escape and feeds the sound, and the cell waits for itself.
    const int32_t duration = run.params().duration_ms;
    if (!trn_pace(run.start(), duration, count, -index)) return false;
    if (duration > 0 && count > 0) {
        // The deadline counts from the start and not from the previous cell, so delays do not add
        // up: cell 50 of 200 in 1000 ms is due at 250 ms.
        stage_wait_until(run.start() + static_cast<uint32_t>(int64_t{duration} * index / count));
    }
    run.copy(cell);
    return true;
}

// Source and target share coordinates. The clipping lets effects pass rectangles that overrun the
// area or are empty.
void TransitionRun::copy(const Rect& rect) {
    const Rect part = rect.intersection(area_);
    if (part.empty()) return;
    (void)target_.bit_blt(part.top_left(), part.size(), &source_, part.top_left(), gfx::rop::srccopy);
}

void trn_blit_frame(TransitionRun& run, const Rect& rect, int32_t width) {
    // Where opposite strips would touch or overlap, no hole remains and the rectangle is copied
    // whole.
    if (rect.width() <= 2 * width || rect.height() <= 2 * width) {
        run.copy(rect);
        return;
    }
    run.copy({rect.left, rect.top, rect.right, rect.top + width});
    run.copy({rect.right - width, rect.top + width, rect.right, rect.bottom - width});
    run.copy({rect.left, rect.bottom - width, rect.right, rect.bottom});
    run.copy({rect.left, rect.top + width, rect.left + width, rect.bottom - width});
}

// Brush and colours are put back before returning, so the target does not keep a pattern that the
// caller may destroy next, as pattern_dissolve does with its temporary.
void TransitionRun::copy_through(const gfx::Brush& pattern) {
    // A monochrome pattern paints its 1 bits in the background colour: white, all bits set, selects the source.
    const gfx::Brush brush = target_.select_brush(pattern);
    const ColorRef text = target_.set_text_color(colors::black);
    const ColorRef background = target_.set_background_color(colors::white);
    (void)target_.bit_blt(area_.top_left(), area_.size(), &source_, area_.top_left(), gfx::rop::pattern_selects_source);
    (void)target_.set_background_color(background);
    (void)target_.set_text_color(text);
    (void)target_.select_brush(brush);
}

int32_t trn_run_effect(TransitionRun& run, TransitionCode code) {
    switch (code) {
        case transition_code::spiral: return spiral(run);
        case transition_code::bands_upwards: return bands(run, false, true);
        case transition_code::bands_downwards: return bands(run, false, false);
        case transition_code::bands_rightwards: return bands(run, true, false);
        case transition_code::bands_leftwards: return bands(run, true, true);
        case transition_code::box_in: return box_in(run);
        case transition_code::box_out: return box_out(run);
        case transition_code::interlaced_rows: return interlaced(run, false);
        case transition_code::interlaced_columns: return interlaced(run, true);
        case transition_code::strips_inwards: return strips_inwards(run);
        case transition_code::strips_outwards: return strips_outwards(run);
        case transition_code::dissolve:
        case transition_code::cell_dissolve: return dissolve(run);
        case transition_code::pattern_dissolve: return pattern_dissolve(run);
        default: return 0;
    }
}

Size trn_cell_grid(Size area, int32_t cells_on_longer_side) {
    const int32_t cells = std::max(1, cells_on_longer_side);
    const int32_t longer = std::max(area.width, area.height);
    const int32_t shorter = std::min(area.width, area.height);
    if (longer <= 0) return {};
    // 640 by 480 with 16 cells gives 16 by 12. A very narrow area still gets one cell across: 1000
    // by 50 with 8 cells would truncate to 0.
    const int32_t across = std::max(1, static_cast<int32_t>(int64_t{cells} * shorter / longer));
    return area.width >= area.height ? Size{cells, across} : Size{across, cells};
}

// Walks ring after ring clockwise from the top left corner inwards; a 3 by 3 grid ends at its
// centre. A side of 0 gives an empty order.
std::vector<Point> trn_spiral_order(Size grid) {
    std::vector<Point> order;
    order.reserve(static_cast<size_t>(std::max(0, grid.width * grid.height)));
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = grid.width - 1;
    int32_t bottom = grid.height - 1;
    while (left <= right && top <= bottom) {
        for (int32_t x = left; x <= right; ++x) order.push_back({x, top});
        for (int32_t y = top + 1; y <= bottom; ++y) order.push_back({right, y});
        // A ring of a single row has no separate bottom side; walking it back would list its cells
        // twice. The next test does the same for a single column.
        if (bottom > top)
            for (int32_t x = right - 1; x >= left; --x) order.push_back({x, bottom});
        if (right > left)
            for (int32_t y = bottom - 1; y > top; --y) order.push_back({left, y});
        ++left;
        ++top;
        --right;
        --bottom;
    }
    return order;
}

namespace {

// Finds the largest power of two not above the smoothness, within the limits: 20 gives 4 bits and
// so 16 cells, below 8 it stays at 2 bits, and from 128 on at 7.
int32_t dissolve_bits(int32_t smoothness) {
    int32_t bits = 0;
    while (bits < most_dissolve_bits && (2 << bits) <= smoothness) ++bits;
    return std::max(fewest_dissolve_bits, bits);
}

}  // namespace

Size trn_dissolve_grid(Size area, int32_t smoothness) { return trn_cell_grid(area, 1 << dissolve_bits(smoothness)); }

// Steps a shift register through its nonzero values and reads each as a cell, so the cells come up
// once each without shuffling or marking. The grid must not exceed 1 << bits on either side, which
// trn_dissolve_grid ensures when given the same smoothness.
std::vector<Point> trn_dissolve_order(Size grid, int32_t smoothness, uint32_t seed) {
    const int32_t bits = dissolve_bits(smoothness);
    const uint32_t mask = feedback_masks[static_cast<size_t>(bits - fewest_dissolve_bits)];
    const uint32_t states = (1u << (2 * bits)) - 1;  // every value but 0
    // Brings the seed into 1 to states. From 0 the register would never move on.
    const uint32_t start = seed % states + 1;
    const uint32_t row_mask = (1u << bits) - 1;
    std::vector<Point> order;
    order.reserve(static_cast<size_t>(std::max(0, grid.width * grid.height)));
    uint32_t value = start;
    do {
        // High bits are the column, low bits the row: with 2 bits an axis, 13 is binary 1101 and
        // gives column 3, row 1.
        const Point cell{static_cast<int32_t>(value >> bits), static_cast<int32_t>(value & row_mask)};
        // The register covers a square; values beyond the shorter side are skipped, such as row 3
        // of a 4 by 3 grid.
        if (cell.x < grid.width && cell.y < grid.height) order.push_back(cell);
        const bool dropped = (value & 1) != 0;
        value >>= 1;
        // With 4 bits and mask 0xC, 1 is followed by 12, 6, 3, 13 and so on through all 15 values
        // back to 1.
        if (dropped) value ^= mask;
    } while (value != start);
    // The register never holds 0: that cell comes last.
    if (grid.width > 0 && grid.height > 0) order.push_back({0, 0});
    return order;
}

}  // namespace qs

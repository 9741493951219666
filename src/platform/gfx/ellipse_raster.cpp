// Rectangles, rounded rectangles, ellipses, arcs and pies. All are one figure: an ellipse cut through its centre,
// its right half moved right and its lower half moved down, with straight edges across the gaps. A rectangle is the
// figure of a one-pixel ellipse, an ellipse the figure without gaps.
//
// The outline takes, in every column, the pixel nearest the curve above and below the centre, and in every row the
// pixel nearest the curve left and right of it; halves go towards the centre. Together these give a thin outline
// that reaches all four sides of the box whatever the ellipse's proportions.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/gfx/raster_figure.h"

namespace qs::gfx::raster {

namespace {

// Dashed curves are walked pixel by pixel in order; larger ones are drawn solid.
constexpr int64_t max_walked_extent = 1 << 15;

// std::floor and std::ceil for values an int64_t holds, worked out in line.
int64_t floor_of(double v) {
    const auto truncated = static_cast<int64_t>(v);
    return v < static_cast<double>(truncated) ? truncated - 1 : truncated;
}
int64_t ceil_of(double v) { return -floor_of(-v); }

int64_t nearest_up(double v) { return floor_of(v + 0.5); }
int64_t nearest_down(double v) { return ceil_of(v - 0.5); }

// The first x in [low, high) where the monotonic `holds` (false, then true) is true, or high; `guess` is tried first.
template <typename Holds>
int64_t first_where(int64_t low, int64_t high, Holds holds, int64_t guess) {
    guess = std::clamp(guess, low, high);
    for (int tries = 0; tries < 4; ++tries) {
        const bool here = guess == high || holds(guess);
        const bool before = guess > low && holds(guess - 1);
        if (here && !before) return guess;
        guess += before ? -1 : 1;
    }
    while (low < high) {
        const int64_t mid = low + (high - low) / 2;
        if (holds(mid)) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

struct Direction {
    int64_t x = 1;
    int64_t y = 0;  // upwards, as angles are measured on the screen
};

int64_t cross(Direction a, Direction b) { return a.x * b.y - a.y * b.x; }
int64_t dot(Direction a, Direction b) { return a.x * b.x + a.y * b.y; }

// Whether the counter-clockwise turn from `from` to `a` is smaller than that to `b`.
bool turns_before(Direction from, Direction a, Direction b) {
    const auto half = [&](Direction v) {
        const int64_t c = cross(from, v);
        return c > 0 || (c == 0 && dot(from, v) > 0) ? 0 : 1;
    };
    const int h1 = half(a), h2 = half(b);
    if (h1 != h2) return h1 < h2;
    return cross(a, b) > 0;
}

// Which quarter a direction lies in, counter-clockwise from the positive x axis, each holding its first edge.
size_t quarter_of(Direction d) {
    if (d.x > 0 && d.y >= 0) return 0;
    if (d.x <= 0 && d.y > 0) return 1;
    if (d.x < 0 && d.y <= 0) return 2;
    return 3;
}

struct Walked {
    Point pixel;
    Direction direction;
};

struct WalkQuarters {
    std::array<std::vector<Walked>, 4> quarters;
    Runs row;
};

// Counter-clockwise order within one quarter, nearer the centre first along one radial. The pixels come nearly in
// order, so they are sorted by insertion, unless that turns out to take long.
void sort_nearly_sorted(std::vector<Walked>& pixels) {
    const auto before = [](const Walked& a, const Walked& b) {
        const int64_t turn = cross(a.direction, b.direction);
        return turn > 0 || (turn == 0 && dot(a.direction, a.direction) < dot(b.direction, b.direction));
    };
    const size_t budget = 8 * pixels.size() + 64;
    size_t moves = 0;
    for (size_t i = 1; i < pixels.size(); ++i) {
        const Walked pixel = pixels[i];
        size_t j = i;
        while (j > 0 && before(pixel, pixels[j - 1])) {
            pixels[j] = pixels[j - 1];
            --j;
            if (++moves > budget) {
                pixels[j] = pixel;
                std::sort(pixels.begin(), pixels.end(), before);
                return;
            }
        }
        pixels[j] = pixel;
    }
}

class Oval : public Figure {
public:
    // The outermost pixels are `left` to `right` and `top` to `bottom`; the corners are quarters of an ellipse
    // `corner_width` by `corner_height` pixels.
    Oval(int32_t left, int32_t top, int32_t right, int32_t bottom, int64_t corner_width, int64_t corner_height)
        : left_(left), top_(top), right_(right), bottom_(bottom) {
        a2_ = std::clamp<int64_t>(std::abs(corner_width), 1, int64_t{right} - left + 1) - 1;
        b2_ = std::clamp<int64_t>(std::abs(corner_height), 1, int64_t{bottom} - top + 1) - 1;
        gap_x_ = int64_t{right} - left - a2_;
        gap_y_ = int64_t{bottom} - top - b2_;
        cx2_ = 2 * int64_t{left} + a2_;
        cy2_ = 2 * int64_t{top} + b2_;
        left_half_end_ = left + a2_ / 2;
        right_half_start_ = left + (a2_ + 1) / 2 + gap_x_;
        top_half_end_ = top + b2_ / 2;
        bottom_half_start_ = top + (b2_ + 1) / 2 + gap_y_;
        reaching_->clear();
    }

    Rect bounds() const override { return {left_, top_, right_ + 1, bottom_ + 1}; }

    // Tells how many rows are to be painted, so that the columns are swept at once when they are most of them.
    void expect_rows(int64_t painted) const {
        const int64_t rows = int64_t{bottom_} - top_ + 2;
        const int64_t columns = left_half_end_ + 1 - left_;
        sweep_at_once_ = rows + columns <= painted * searches_per_sweep / 4;
    }

    // Left to right as far as the picks allow, so that the row seldom needs sorting: the picks of the left half,
    // the straight edge across the gap at the top and the bottom, and the right half's mirror images.
    void outline_row(int32_t y, Runs& out) const override {
        if (y < top_ || y > bottom_) return;
        const RowPicks& row = picks(y);
        std::array<Run, 3> left{Run{row.left, row.left + 1}, row.columns[0], row.columns[1]};
        const auto order = [](Run& a, Run& b) {
            if (b.left < a.left) std::swap(a, b);
        };
        order(left[0], left[1]);
        order(left[1], left[2]);
        order(left[0], left[1]);
        for (const Run& run : left) out.add(run.left, run.right);
        if (y == top_ || y == bottom_) out.add(left_half_end_ + 1, right_half_start_);
        for (auto run = left.rbegin(); run != left.rend(); ++run) {
            if (run->left < run->right) out.add(mirrored(run->right - 1), mirrored(run->left) + 1);
        }
    }

    void inside_row(int32_t y, Runs& out) const override {
        if (y <= top_ || y >= bottom_) return;
        const RowPicks& row = picks(y);
        int64_t inner = row.left;
        for (const Run& run : row.columns) {
            if (run.left < run.right) inner = std::max<int64_t>(inner, run.right - 1);
        }
        out.add(inner + 1, mirrored(inner));
    }

    bool walk(std::vector<Point>& out) const override { return walk_from(Direction{}, out); }

    // The outline pixels ordered counter-clockwise from the radial `from`; ties go nearest the centre first. The
    // outline's rows, from the top, are left in `rows` when it is given.
    bool walk_from(Direction from, std::vector<Point>& out, OutlineRows* rows = nullptr) const {
        if (int64_t{right_} - left_ > max_walked_extent || int64_t{bottom_} - top_ > max_walked_extent) return false;
        const Borrowed<WalkQuarters> walked;
        for (std::vector<Walked>& quarter : walked->quarters) quarter.clear();
        if (rows) rows->clear();
        // A pixel on the centre itself (in an outline one pixel across) has no direction and comes first.
        bool central = false;
        Point centre_pixel{};
        // Each quarter is gathered in the order that the scan of the rows nearly gives it counter-clockwise: the
        // upper right one from the top down and left to right, to be reversed; the upper left one from the top down
        // and right to left; the lower left one from the top down and left to right; the lower right one from the
        // top down and right to left, to be reversed.
        Runs& row = walked->row;
        for (int32_t y = top_; y <= bottom_; ++y) {
            row.clear();
            outline_row(y, row);
            row.normalize();
            if (rows) rows->add(row);
            const int64_t up = direction_of(Point{0, y}).y;
            // Right of the centre the direction points right, left of it left; on the centre row the pixel on the
            // centre column has none.
            const int64_t across = int64_t{left_} + right_;
            const auto add_run = [&](std::vector<Walked>& quarter, int64_t from, int64_t to, bool leftwards) {
                for (int64_t i = 0; i < to - from; ++i) {
                    const auto x = static_cast<int32_t>(leftwards ? to - 1 - i : from + i);
                    quarter.push_back({{x, y}, Direction{2 * int64_t{x} - across, up}});
                }
            };
            // The first column whose direction points right, and the first that does not point left.
            const int64_t right_of_centre = floor_div(across, 2) + 1;
            const int64_t not_left = ceil_div(across, 2);
            const auto runs = row.runs();
            if (up >= 0) {
                for (const Run& run : runs) {
                    add_run(walked->quarters[0], std::max<int64_t>(run.left, right_of_centre), run.right, false);
                }
            }
            if (up <= 0) {
                for (const Run& run : runs) {
                    add_run(walked->quarters[2], run.left, std::min<int64_t>(run.right, not_left), false);
                }
            }
            if (up > 0) {
                for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
                    add_run(walked->quarters[1], run->left, std::min<int64_t>(run->right, right_of_centre), true);
                }
            } else if (up < 0) {
                for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
                    add_run(walked->quarters[3], std::max<int64_t>(run->left, not_left), run->right, true);
                }
            } else if (across % 2 == 0) {
                const int32_t x = static_cast<int32_t>(across / 2);
                if (std::any_of(runs.begin(), runs.end(), [&](const Run& r) { return r.left <= x && x < r.right; })) {
                    central = true;
                    centre_pixel = {x, y};
                }
            }
        }
        std::reverse(walked->quarters[0].begin(), walked->quarters[0].end());
        std::reverse(walked->quarters[3].begin(), walked->quarters[3].end());
        for (std::vector<Walked>& quarter : walked->quarters) sort_nearly_sorted(quarter);

        // Counter-clockwise from the positive x axis, the quarters in turn; the walk starts at the first pixel not
        // before `from` and wraps round.
        if (central) out.push_back(centre_pixel);
        const size_t start_quarter = quarter_of(from);
        const std::vector<Walked>& first = walked->quarters[start_quarter];
        const auto split = std::partition_point(first.begin(), first.end(),
                                                [&](const Walked& w) { return cross(w.direction, from) > 0; });
        for (auto w = split; w != first.end(); ++w) out.push_back(w->pixel);
        for (size_t turn = 1; turn < 4; ++turn) {
            for (const Walked& w : walked->quarters[(start_quarter + turn) % 4]) out.push_back(w.pixel);
        }
        for (auto w = first.begin(); w != split; ++w) out.push_back(w->pixel);
        return true;
    }

    // From the centre towards `p`, in half pixels.
    Direction direction_of(Point p) const {
        return {2 * int64_t{p.x} - left_ - right_, -(2 * int64_t{p.y} - top_ - bottom_)};
    }

    // The column `half_pixels` right of the centre.
    double column_at(double half_pixels) const { return (half_pixels + left_ + right_) / 2; }

    Point centre() const {
        return {static_cast<int32_t>(floor_div(int64_t{left_} + right_, 2)),
                static_cast<int32_t>(floor_div(int64_t{top_} + bottom_, 2))};
    }

    // Where the radial towards `towards` meets the ellipse (the figure of an arc has no gaps).
    Point on_curve(Direction towards) const {
        const double a = static_cast<double>(right_ - left_);
        const double b = static_cast<double>(bottom_ - top_);
        const double dx = static_cast<double>(towards.x);
        const double dy = static_cast<double>(-towards.y);
        const double reach = std::hypot(a > 0 ? dx / a : 0.0, b > 0 ? dy / b : 0.0);
        const double t = reach > 0 ? 1.0 / reach : 0.0;
        return {static_cast<int32_t>(nearest_down((double(left_) + right_ + t * dx) / 2)),
                static_cast<int32_t>(nearest_down((double(top_) + bottom_ + t * dy) / 2))};
    }

private:
    // Half the height of the corner ellipse at column x of the left half, in half pixels.
    double column_reach(int64_t x) const {
        if (a2_ == 0) return static_cast<double>(b2_);
        const int64_t dx2 = 2 * x - cx2_;
        const double square = static_cast<double>(a2_ * a2_ - dx2 * dx2);
        return square <= 0 ? 0.0 : static_cast<double>(b2_) * std::sqrt(square) / static_cast<double>(a2_);
    }
    // Half the width of the corner ellipse at row y of the figure, in half pixels; the full width across the gap.
    double row_reach(int64_t y) const {
        if (y > top_half_end_ && y < bottom_half_start_) return static_cast<double>(a2_);
        if (b2_ == 0) return static_cast<double>(a2_);
        const int64_t dy2 = 2 * (y >= bottom_half_start_ ? y - gap_y_ : y) - cy2_;
        const double square = static_cast<double>(b2_ * b2_ - dy2 * dy2);
        return square <= 0 ? 0.0 : static_cast<double>(a2_) * std::sqrt(square) / static_cast<double>(b2_);
    }

    // Only the picks above and left of the centre are worked out: those below and right of it mirror them, since
    // halves go towards the centre on either side.
    int64_t column_top(int64_t x) const { return nearest_up((double(cy2_) - column_reach(x)) / 2); }
    int64_t row_left(int64_t y) const { return nearest_up((double(cx2_) - row_reach(y)) / 2); }
    // The column of the right half that mirrors column x of the left half.
    int64_t mirrored(int64_t x) const { return cx2_ + gap_x_ - x; }

    // What a row's outline and inside are made from, kept for the row last asked about: the pick of the row left of
    // the centre, and the columns of the left half picked on the row.
    struct RowPicks {
        int32_t left = 0;
        std::array<Run, 2> columns;
    };
    const RowPicks& picks(int32_t y) const {
        if (y != picked_row_) {
            picked_ = {clamp32(row_left(y)), left_column_picks(y)};
            picked_row_ = y;
        }
        return picked_;
    }

    // The left-half columns whose pick above the centre is on row y, and those whose pick below it is; the picks
    // of a column below the centre mirror those above, row y below matching row cy2 + gap_y - y above.
    std::array<Run, 2> left_column_picks(int64_t y) const {
        const int64_t above = y;
        const int64_t below = cy2_ + gap_y_ - y;
        return {Run{clamp32(first_column_reaching(above)), clamp32(first_column_reaching(above - 1))},
                Run{clamp32(first_column_reaching(below)), clamp32(first_column_reaching(below - 1))}};
    }

    // The first column of the left half whose pick above the centre is on row v or higher; past the half when
    // there is none. Nearer the centre the picks are higher, so the answer is first guessed from the curve and then
    // checked against the picks themselves.
    int64_t first_column_reaching(int64_t v) const {
        const auto slot = static_cast<uint64_t>(v - (int64_t{top_} - 1));
        if (slot < reaching_->size()) return (*reaching_)[slot];
        return first_column_unswept(v);
    }

    [[gnu::noinline]] int64_t first_column_unswept(int64_t v) const {
        const int64_t slot = v - (int64_t{top_} - 1);
        if (!reaching_->empty()) return search_first_column(v);
        // Each row asks for four of these; once a figure has been asked often enough that one pass over all its
        // rows and columns costs less than the searches to come, every answer is worked out in that pass.
        const int64_t rows = int64_t{bottom_} - top_ + 2;
        const int64_t columns = left_half_end_ + 1 - left_;
        if (rows <= max_swept && columns <= max_swept &&
            (sweep_at_once_ || ++searches_ * searches_per_sweep >= rows + columns)) {
            sweep_columns(rows);
            if (slot >= 0 && slot < rows) return (*reaching_)[static_cast<size_t>(slot)];
        }
        return search_first_column(v);
    }

    // Every answer of first_column_reaching, from row top - 1 down: as the row goes down, columns further from the
    // centre reach it, so one pass right to left over the left half's columns gives them all.
    void sweep_columns(int64_t rows) const {
        std::vector<int64_t>& table = *reaching_;
        table.resize(static_cast<size_t>(rows));
        int64_t x = left_half_end_ + 1;
        int64_t next_top = x > left_ ? column_top(x - 1) : 0;
        for (int64_t slot = 0; slot < rows; ++slot) {
            const int64_t v = int64_t{top_} - 1 + slot;
            while (x > left_ && next_top <= v) {
                --x;
                if (x > left_) next_top = column_top(x - 1);
            }
            table[static_cast<size_t>(slot)] = x;
        }
    }

    int64_t search_first_column(int64_t v) const {
        const int64_t end = left_half_end_ + 1;
        int64_t guess = left_;
        if (a2_ > 0 && b2_ > 0) {
            // The pick is on row v or higher where the half height exceeds cy2 - 2v - 1, that is where |dx2| < d.
            const double q = double(cy2_ - 2 * v - 1) / double(b2_);
            const double d = q < 0 ? double(a2_) + 2 : q >= 1 ? -1.0 : double(a2_) * std::sqrt(1 - q * q);
            guess = floor_of((double(cx2_) - d) / 2) + 1;
        }
        return first_where(
            left_, end, [&](int64_t x) { return column_top(x) <= v; }, guess);
    }

    static constexpr int64_t max_swept = 1 << 14;
    static constexpr int64_t searches_per_sweep = 64;
    const Borrowed<std::vector<int64_t>> reaching_;  // empty until swept
    mutable int64_t searches_ = 0;
    mutable bool sweep_at_once_ = false;
    mutable int64_t picked_row_ = INT64_MIN;
    mutable RowPicks picked_;

    int32_t left_, top_, right_, bottom_;
    int64_t a2_, b2_;  // the corner ellipse's width and height less one: its diameters between pixel centres
    int64_t gap_x_, gap_y_;
    int64_t cx2_, cy2_;  // the corner ellipse's centre, in half pixels
    int64_t left_half_end_, right_half_start_, top_half_end_, bottom_half_start_;
};

class ArcFigure final : public Figure {
public:
    ArcFigure(const Oval& oval, ArcShape shape, Point start, Point end)
        : oval_(oval), shape_(shape), start_(oval.direction_of(start)), end_(oval.direction_of(end)) {
        if (start_.x == 0 && start_.y == 0) start_ = Direction{};
        if (end_.x == 0 && end_.y == 0) end_ = Direction{};
        whole_ = cross(start_, end_) == 0 && dot(start_, end_) > 0;
        first_ = oval.on_curve(start_);
        last_ = oval.on_curve(end_);
        centre_ = oval.centre();
        if (shape_ == ArcShape::pie) {
            lines_ = {DigitalLine{centre_, first_}, DigitalLine{centre_, last_}};
        } else if (shape_ == ArcShape::chord && !whole_) {
            lines_ = {DigitalLine{first_, last_}};
        }
    }

    Rect bounds() const override { return oval_.bounds(); }

    void outline_row(int32_t y, Runs& out) const override {
        scratch_.clear();
        oval_.outline_row(y, scratch_);
        scratch_.normalize();
        keep(y, scratch_, false, out);
        for (const DigitalLine& line : lines_) line.row(y, out);
    }

    void inside_row(int32_t y, Runs& out) const override {
        if (shape_ == ArcShape::arc) return;
        scratch_.clear();
        oval_.inside_row(y, scratch_);
        keep(y, scratch_, shape_ == ArcShape::chord, out);
    }

    // The arc from its start, then for a pie the radius in to the centre and out again to the start, for a chord the
    // line back to the start. The radii and the chord meet the arc, and a narrow pie's radii each other: each pixel
    // is painted once, where the walk first reaches it.
    bool walk(std::vector<Point>& out) const override {
        const Borrowed<ArcWalk> walk;
        walk->curve.clear();
        if (!oval_.walk_from(start_, walk->curve, &walk->rows)) return false;
        for (Point p : walk->curve) {
            if (swept(p)) out.push_back(p);
        }
        const int32_t top = oval_.bounds().top;
        const auto on_arc = [&](Point p) {
            const auto index = static_cast<uint64_t>(int64_t{p.y} - top);
            if (index >= walk->rows.count()) return false;
            const std::span<const Run> row = walk->rows.row(index);
            return std::any_of(row.begin(), row.end(),
                               [&](const Run& run) { return run.left <= p.x && p.x < run.right; }) &&
                   swept(p);
        };
        if (shape_ == ArcShape::pie) {
            const DigitalLine in{last_, centre_};
            const DigitalLine back{centre_, first_};
            for (int64_t step = 0; step <= in.steps(); ++step) {
                const Point p = in.pixel(step);
                if (!on_arc(p)) out.push_back(p);
            }
            for (int64_t step = 0; step <= back.steps(); ++step) {
                const Point p = back.pixel(step);
                const Run crossed = in.row_run(p.y);
                if (!on_arc(p) && !(crossed.left <= p.x && p.x < crossed.right)) out.push_back(p);
            }
        } else if (shape_ == ArcShape::chord && !whole_) {
            const DigitalLine chord{last_, first_};
            for (int64_t step = 0; step <= chord.steps(); ++step) {
                const Point p = chord.pixel(step);
                if (!on_arc(p)) out.push_back(p);
            }
        }
        return true;
    }

private:
    struct ArcWalk {
        std::vector<Point> curve;
        OutlineRows rows;
    };

    bool swept(Point p) const {
        if (whole_) return true;
        const Direction d = oval_.direction_of(p);
        if (d.x == 0 && d.y == 0) return true;
        return !turns_before(start_, end_, d);
    }

    // The arc runs counter-clockwise from its first point to its last, so what it closes off lies to the right of
    // the chord from the first to the last.
    bool beside_chord(Point p) const {
        if (whole_) return true;
        const Direction from = oval_.direction_of(first_);
        const Direction to = oval_.direction_of(last_);
        const Direction chord{to.x - from.x, to.y - from.y};
        const Direction offset = oval_.direction_of(p);
        return cross(chord, Direction{offset.x - from.x, offset.y - from.y}) <= 0;
    }

    // The pixels of `runs` within the sweep, or on the arc's side of the chord. Along a row the answer changes only
    // where one of the bounding lines crosses it, so pixels are asked one by one only next to those crossings.
    void keep(int32_t y, const Runs& runs, bool by_chord, Runs& out) const {
        if (whole_) {
            for (const Run& run : runs.runs()) out.add(run.left, run.right);
            return;
        }
        // The outline and the inside of a row are kept by the same marks.
        if (y != marked_row_ || by_chord != marked_by_chord_) {
            marked_row_ = y;
            marked_by_chord_ = by_chord;
            marks_.clear();
            if (by_chord) {
                const Direction from = oval_.direction_of(first_);
                const Direction to = oval_.direction_of(last_);
                mark_crossing(y, from, Direction{to.x - from.x, to.y - from.y});
            } else {
                mark_crossing(y, Direction{0, 0}, start_);
                mark_crossing(y, Direction{0, 0}, end_);
                mark_near(oval_.column_at(0));
            }
            sort_few(std::span<int64_t>{marks_}, std::less<>{});
        }
        for (const Run& run : runs.runs()) {
            auto mark = std::lower_bound(marks_.begin(), marks_.end(), int64_t{run.left});
            int64_t x = run.left;
            while (x < run.right) {
                while (mark != marks_.end() && *mark < x) ++mark;
                const int64_t end = mark == marks_.end() ? run.right : std::min<int64_t>(*mark, run.right);
                const int64_t stretch_end = end == x ? x + 1 : end;  // a marked pixel alone
                const Point p{static_cast<int32_t>(x), y};
                if (by_chord ? beside_chord(p) : swept(p)) out.add(x, stretch_end);
                x = stretch_end;
            }
        }
    }

    // Marks the pixels around where the line through `through` along `along` (half pixels from the centre,
    // upwards) crosses row y.
    void mark_crossing(int32_t y, Direction through, Direction along) const {
        if (along.y == 0) return;
        const double row = static_cast<double>(oval_.direction_of(Point{0, y}).y);
        const double t = (row - static_cast<double>(through.y)) / static_cast<double>(along.y);
        mark_near(oval_.column_at(static_cast<double>(through.x) + t * static_cast<double>(along.x)));
    }

    void mark_near(double x) const {
        if (!(std::abs(x) < 1e12)) return;
        const int64_t column = floor_of(x);
        for (int64_t near = column - 1; near <= column + 1; ++near) marks_.push_back(near);
    }

    const Oval& oval_;
    ArcShape shape_;
    Direction start_, end_;
    bool whole_;
    Point first_, last_, centre_;
    std::vector<DigitalLine> lines_;  // the radii of a pie, the chord of a chord
    mutable Runs scratch_;
    mutable std::vector<int64_t> marks_;
    mutable int64_t marked_row_ = INT64_MIN;
    mutable bool marked_by_chord_ = false;
};

// The outermost pixels of a box shape's outline, or false when the shape covers no pixel.
bool figure_box(Rect box, const Stroke& pen, Rect& outline) {
    box = box.normalized();
    const int32_t shrink = pen.draws() ? 1 : 2;  // without a pen, the last column and row stay empty
    outline = {box.left, box.top, box.right - shrink, box.bottom - shrink};
    if (outline.right < outline.left || outline.bottom < outline.top) return false;
    if (pen.style == PenStyle::inside_frame && pen.wide()) {
        // Moved in so that the whole width of the pen lies inside the box.
        const auto inset = [&](int32_t& low, int32_t& high) {
            const int32_t middle = static_cast<int32_t>(floor_div(int64_t{low} + high, 2));
            low = std::min(low + pen.width / 2, middle);
            high = std::max(high - (pen.width - 1) / 2, low);
        };
        inset(outline.left, outline.right);
        inset(outline.top, outline.bottom);
    }
    return true;
}

Error paint_oval(Rect box, int64_t corner_width, int64_t corner_height, Stroke pen, bool fill, Rect clip,
                 SpanSink& sink) {
    if (!within_range(box)) return Error::invalid_parameter;
    pen = bounded(pen);
    Rect outline;
    if (!figure_box(box, pen, outline)) return Error::none;
    const Oval oval{outline.left, outline.top, outline.right, outline.bottom, corner_width, corner_height};
    oval.expect_rows(oval.bounds().intersection(clip).height());
    paint_figure(oval, pen, fill, clip, sink);
    return Error::none;
}

}  // namespace

}  // namespace qs::gfx::raster

namespace qs::gfx {

using namespace raster;

Error raster_rectangle(Rect box, Stroke pen, bool fill, Rect clip, SpanSink& sink) {
    return paint_oval(box, 1, 1, pen, fill, clip, sink);
}

Error raster_round_rect(Rect box, Size corner, Stroke pen, bool fill, Rect clip, SpanSink& sink) {
    return paint_oval(box, corner.width, corner.height, pen, fill, clip, sink);
}

Error raster_ellipse(Rect box, Stroke pen, bool fill, Rect clip, SpanSink& sink) {
    const Rect normal = box.normalized();
    return paint_oval(box, int64_t{normal.right} - normal.left, int64_t{normal.bottom} - normal.top, pen, fill, clip,
                      sink);
}

Error raster_arc(ArcShape shape, Rect box, Point start, Point end, Stroke pen, bool fill, Rect clip, SpanSink& sink) {
    if (!within_range(box) || !within_range(start) || !within_range(end)) return Error::invalid_parameter;
    pen = bounded(pen);
    if (shape == ArcShape::arc) {
        if (!pen.draws()) return Error::none;
        fill = false;
    }
    Rect outline;
    if (!figure_box(box, pen, outline)) return Error::none;
    const Oval oval{outline.left,
                    outline.top,
                    outline.right,
                    outline.bottom,
                    int64_t{outline.right} - outline.left + 1,
                    int64_t{outline.bottom} - outline.top + 1};
    oval.expect_rows(oval.bounds().intersection(clip).height());
    paint_figure(ArcFigure{oval, shape, start, end}, pen, fill, clip, sink);
    return Error::none;
}

}  // namespace qs::gfx

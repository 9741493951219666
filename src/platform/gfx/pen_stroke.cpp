// Pens: runs of pixels, dash patterns, the round nib of wide pens, and painting a figure with a pen and a brush.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/gfx/raster_figure.h"

namespace qs::gfx::raster {

namespace {

void emit(SpanSink& sink, Ink ink, int32_t y, const Runs& runs) {
    if (!runs.empty()) sink.spans(ink, y, runs.runs());
}

// Alternating lengths of dash and gap, in pixels, starting with a dash.
constexpr std::array<uint8_t, 2> dash_lengths{18, 6};
constexpr std::array<uint8_t, 2> dot_lengths{3, 3};
constexpr std::array<uint8_t, 4> dash_dot_lengths{9, 6, 3, 6};
constexpr std::array<uint8_t, 6> dash_dot_dot_lengths{9, 3, 3, 3, 3, 3};

}  // namespace

void Runs::normalize() {
    if (runs_.size() < 2) return;
    // Most rows are made left to right already.
    const auto by_left = [](const Run& a, const Run& b) { return a.left < b.left; };
    if (!std::is_sorted(runs_.begin(), runs_.end(), by_left)) sort_few(std::span<Run>{runs_}, by_left);
    size_t kept = 0;
    for (size_t i = 1; i < runs_.size(); ++i) {
        if (runs_[i].left <= runs_[kept].right) {
            runs_[kept].right = std::max(runs_[kept].right, runs_[i].right);
        } else {
            runs_[++kept] = runs_[i];
        }
    }
    runs_.resize(kept + 1);
}

void Runs::subtract(const Runs& other) {
    if (other.empty() || empty()) return;
    std::vector<Run>& result = spare_;
    result.clear();
    auto cut = other.runs_.begin();
    for (Run run : runs_) {
        while (cut != other.runs_.end() && cut->right <= run.left) ++cut;
        for (auto c = cut; c != other.runs_.end() && c->left < run.right; ++c) {
            if (c->left > run.left) result.push_back({run.left, c->left});
            run.left = std::max(run.left, c->right);
        }
        if (run.left < run.right) result.push_back(run);
    }
    runs_.swap(result);
}

void Runs::clip(int32_t left, int32_t right) {
    // Mostly the whole row lies inside already, which the outermost ends of normalised runs tell.
    if (runs_.empty() || (runs_.front().left >= left && runs_.back().right <= right)) return;
    size_t kept = 0;
    for (Run run : runs_) {
        run.left = std::max(run.left, left);
        run.right = std::min(run.right, right);
        if (run.left < run.right) runs_[kept++] = run;
    }
    runs_.resize(kept);
}

StylePattern::StylePattern(PenStyle style) {
    switch (style) {
        case PenStyle::dash: lengths_ = dash_lengths; break;
        case PenStyle::dot: lengths_ = dot_lengths; break;
        case PenStyle::dash_dot: lengths_ = dash_dot_lengths; break;
        case PenStyle::dash_dot_dot: lengths_ = dash_dot_dot_lengths; break;
        default: return;
    }
    period_ = 0;
    for (uint8_t length : lengths_) period_ += length;
}

bool StylePattern::on(uint64_t pixel) const {
    if (lengths_.empty()) return true;
    uint32_t at = static_cast<uint32_t>(pixel % period_);
    for (size_t i = 0; i < lengths_.size(); ++i) {
        if (at < lengths_[i]) return i % 2 == 0;
        at -= lengths_[i];
    }
    return true;
}

void Figure::solid_row(int32_t y, Runs& out) const {
    outline_row(y, out);
    inside_row(y, out);
}

void Figure::stroke_row(int32_t y, Rect area, SpanSink& sink, Runs& outline) const {
    outline_row(y, outline);
    outline.normalize();
    outline.clip(area.left, area.right);
    emit(sink, Ink::pen, y, outline);
}

bool Figure::stroke_styled(const Stroke& pen, Rect clip, SpanSink& sink) const {
    const Borrowed<std::vector<Point>> path;
    path->clear();
    if (!walk(*path)) return false;
    const StylePattern pattern{pen.style};
    // Pixels side by side on a row reach the sink as one run.
    Ink ink = Ink::pen;
    Point open{};
    int32_t open_right = 0;
    bool is_open = false;
    const auto flush = [&] {
        if (is_open) sink.span(ink, open.y, open.x, open_right);
    };
    for (size_t i = 0; i < path->size(); ++i) {
        const Point p = (*path)[i];
        if (!clip.contains(p)) continue;
        const Ink here = pattern.on(i) ? Ink::pen : Ink::pen_gap;
        if (is_open && here == ink && p.y == open.y && p.x == open_right) {
            ++open_right;
            continue;
        }
        flush();
        is_open = true;
        ink = here;
        open = p;
        open_right = p.x + 1;
    }
    flush();
    return true;
}

bool Figure::walk(std::vector<Point>&) const { return false; }

// The pixels whose centres lie inside a circle `width` across; for an even width its centre is half a pixel up and
// to the left of the origin.
Nib::Nib(int32_t width) : top_(-(width / 2)) {
    const int64_t shift = width % 2 == 0 ? 1 : 0;
    const int64_t diameter_squared = int64_t{width} * width;
    for (int32_t dy = top_; dy <= (width - 1) / 2; ++dy) {
        const int64_t y2 = 2 * int64_t{dy} + shift;
        // The widest reach |2 dx + shift| whose square with y2's stays below the diameter's; it has shift's parity.
        const int64_t room = diameter_squared - y2 * y2;
        int64_t reach = static_cast<int64_t>(std::sqrt(static_cast<double>(room)));
        while (reach * reach >= room) --reach;
        while ((reach + 1) * (reach + 1) < room) ++reach;
        if ((reach - shift) % 2 != 0) --reach;
        const int32_t left = static_cast<int32_t>(floor_div(-reach - shift, 2));
        const int32_t right = static_cast<int32_t>(floor_div(reach - shift, 2));
        rows_.push_back(reach < 0 ? Run{0, 0} : Run{left, right + 1});
    }
}

namespace {

struct PaintRows {
    Runs row, outline, stroke;
    OutlineRows outline_rows;
};

// A wide pen is its nib stamped on every pixel of the thin outline; the brush fills what it leaves inside.
void paint_wide(const Figure& figure, Stroke pen, bool fill, Rect clip, SpanSink& sink, PaintRows& rows) {
    const Rect shape = figure.bounds();
    const Nib nib{pen.width};
    const int32_t reach_before = pen.width / 2;
    const int32_t reach_after = (pen.width - 1) / 2;
    const Rect area = Rect{wrapping_sub(shape.left, reach_before), wrapping_sub(shape.top, reach_before),
                           wrapping_add(shape.right, reach_after), wrapping_add(shape.bottom, reach_after)}
                          .intersection(clip);
    if (area.empty()) return;

    const int32_t first_outline_row = area.top - reach_after;
    const size_t outline_count = static_cast<size_t>(area.height()) + static_cast<size_t>(pen.width);
    OutlineRows& outline_rows = rows.outline_rows;
    outline_rows.clear();
    for (size_t i = 0; i < outline_count; ++i) {
        const int32_t y = first_outline_row + static_cast<int32_t>(i);
        Runs& outline = rows.outline;
        outline.clear();
        if (y >= shape.top && y < shape.bottom) {
            figure.outline_row(y, outline);
            outline.normalize();
            // What lies further from the area than the pen reaches cannot paint in it.
            outline.clip(wrapping_sub(area.left, reach_after), wrapping_add(area.right, reach_before));
        }
        outline_rows.add(outline);
    }

    Runs& stroke = rows.stroke;
    Runs& row = rows.row;
    const auto stamp = [&](std::span<const Run> source, Run tip) {
        for (const Run& run : source) stroke.add(int64_t{run.left} + tip.left, int64_t{run.right} - 1 + tip.right);
    };
    for (int32_t y = area.top; y < area.bottom; ++y) {
        stroke.clear();
        // The nib's rows share their centre, so where outline rows next to one another are alike (along a straight
        // or steep edge) the widest of their rows of the nib covers what the others would stamp.
        std::span<const Run> alike;
        Run widest;
        for (int32_t dy = nib.top(); dy < nib.bottom(); ++dy) {
            const Run tip = nib.row(dy);
            const std::span<const Run> source = outline_rows.row(static_cast<size_t>(y - dy - first_outline_row));
            if (dy != nib.top() && tip.left < tip.right && widest.left < widest.right &&
                std::equal(source.begin(), source.end(), alike.begin(), alike.end(),
                           [](const Run& a, const Run& b) { return a.left == b.left && a.right == b.right; })) {
                widest = {std::min(widest.left, tip.left), std::max(widest.right, tip.right)};
                continue;
            }
            if (dy != nib.top()) stamp(alike, widest);
            alike = source;
            widest = tip;
        }
        stamp(alike, widest);
        stroke.normalize();
        if (fill) {
            row.clear();
            figure.inside_row(y, row);
            row.normalize();
            row.subtract(stroke);
            row.clip(area.left, area.right);
            emit(sink, Ink::brush, y, row);
        }
        stroke.clip(area.left, area.right);
        emit(sink, Ink::pen, y, stroke);
    }
}

}  // namespace

void paint_figure(const Figure& figure, Stroke pen, bool fill, Rect clip, SpanSink& sink) {
    const Borrowed<PaintRows> rows;
    if (pen.wide()) {
        paint_wide(figure, pen, fill, clip, sink, *rows);
        return;
    }
    const Rect area = figure.bounds().intersection(clip);
    Runs& row = rows->row;
    Runs& outline = rows->outline;
    if (!pen.draws()) {
        if (!fill) return;
        for (int32_t y = area.top; y < area.bottom; ++y) {
            row.clear();
            figure.solid_row(y, row);
            row.normalize();
            row.clip(area.left, area.right);
            emit(sink, Ink::brush, y, row);
        }
        return;
    }

    // A thin pen: each row's outline is worked out once, for the pen to paint and the brush to leave out.
    const bool stroked = pen.styled() && figure.stroke_styled(pen, clip, sink);
    if (stroked && !fill) return;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        outline.clear();
        if (stroked) {
            figure.outline_row(y, outline);
            outline.normalize();
        } else {
            figure.stroke_row(y, area, sink, outline);
        }
        if (!fill) continue;
        row.clear();
        figure.inside_row(y, row);
        row.normalize();
        row.subtract(outline);
        row.clip(area.left, area.right);
        emit(sink, Ink::brush, y, row);
    }
}

Stroke bounded(Stroke pen) {
    constexpr int32_t max_pen_width = 1 << 13;
    pen.width = std::clamp(pen.width, 1, max_pen_width);
    return pen;
}

bool within_range(Point p) {
    return p.x >= -max_coordinate && p.x <= max_coordinate && p.y >= -max_coordinate && p.y <= max_coordinate;
}

bool within_range(const Rect& r) { return within_range(r.top_left()) && within_range(r.bottom_right()); }

}  // namespace qs::gfx::raster

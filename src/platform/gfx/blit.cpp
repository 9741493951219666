// Blits: the row loop with a function for each of the 256 ternary operations, and the device context's blit,
// pattern, fill, invert and scroll calls built on it.
#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/gfx/blit_engine.h"
#include "platform/gfx/pixel_access.h"

namespace qs::gfx {

namespace {

constexpr Pixel pixel_mask = 0x00FFFFFF;

// Combines `count` target pixels with source pixels and the pattern row `pattern` (eight pixels, taken from index
// (phase + i) & 7). Each operation gets its own loop so that the truth table folds into plain bit operations.
using RowOperation = void (*)(Pixel* target, const Pixel* source, const Pixel* pattern, int32_t phase, int32_t count);

// Rows of one bitmap often lie a whole number of pages from the rows of another of its size, and the C library's
// copy of a few kilobytes (a string move) slows down many times over on such pairs; plain 16-byte moves do not.
// The loop is written with vector moves so that the compiler does not turn it back into a library call.
void copy_pixels(Pixel* target, const Pixel* source, int32_t count) {
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i + 4), high);
    }
    for (; i < count; ++i) target[i] = source[i];
}

template <uint8_t table>
void combine_row(Pixel* target, const Pixel* source, const Pixel* pattern, int32_t phase, int32_t count) {
    constexpr RasterOp op{uint32_t{table} << 16};
    if constexpr (table == 0xCC) {
        copy_pixels(target, source, count);
    } else if constexpr (table == 0x00 || table == 0xFF) {
        std::fill(target, target + count, table ? pixel_mask : 0);
    } else if constexpr (table == 0x88) {
        for (int32_t i = 0; i < count; ++i) target[i] &= source[i];
    } else if constexpr (table == 0xEE) {
        for (int32_t i = 0; i < count; ++i) target[i] |= source[i];
    } else if constexpr (table == 0x66) {
        for (int32_t i = 0; i < count; ++i) target[i] ^= source[i];
    } else if constexpr (table == 0xF0) {
        // A solid brush, the common case of filling a background, is a plain fill.
        if (std::all_of(pattern + 1, pattern + 8, [&](Pixel p) { return p == pattern[0]; })) {
            std::fill(target, target + count, pattern[0]);
            return;
        }
        for (int32_t i = 0; i < count; ++i) target[i] = pattern[(phase + i) & 7];
    } else if constexpr (!uses_pattern(op)) {
        for (int32_t i = 0; i < count; ++i) {
            target[i] = ternary<table>(0, uses_source(op) ? source[i] : 0, target[i]) & pixel_mask;
        }
    } else {
        // The pattern repeats every eight pixels: it is laid out once for the row, and the pixels go eight at a
        // time so that each takes its pattern pixel by a fixed index.
        Pixel row[8];
        for (int32_t i = 0; i < 8; ++i) row[i] = pattern[(phase + i) & 7];
        int32_t i = 0;
        for (; i + 8 <= count; i += 8) {
            for (int32_t k = 0; k < 8; ++k) {
                target[i + k] = ternary<table>(row[k], uses_source(op) ? source[i + k] : 0, target[i + k]) & pixel_mask;
            }
        }
        for (; i < count; ++i) {
            target[i] = ternary<table>(row[i & 7], uses_source(op) ? source[i] : 0, target[i]) & pixel_mask;
        }
    }
}

template <size_t... tables>
constexpr std::array<RowOperation, 256> row_operations(std::index_sequence<tables...>) {
    return {&combine_row<static_cast<uint8_t>(tables)>...};
}

constexpr std::array<RowOperation, 256> operations = row_operations(std::make_index_sequence<256>{});

// Which source pixels feed each target pixel along one axis: for a target coordinate t in [begin, end), the
// source run [first, last). With equal lengths and no mirroring, source = target + offset.
struct Axis {
    bool direct = true;
    int64_t offset = 0;
    int32_t begin = 0;
    int32_t end = 0;
    std::vector<int32_t> first;
    std::vector<int32_t> last;

    int32_t source_first(int32_t t) const {
        return direct ? static_cast<int32_t>(t + offset) : first[static_cast<size_t>(t - begin)];
    }
    int32_t source_last(int32_t t) const {
        return direct ? static_cast<int32_t>(t + offset + 1) : last[static_cast<size_t>(t - begin)];
    }
};

// `from` and `to` bound the target coordinates that matter (the clip); `limit` is the source's extent.
Axis map_axis(int32_t target_start, int32_t target_length, int32_t source_start, int32_t source_length, bool mirror,
              int32_t limit, int32_t from, int32_t to) {
    Axis axis;
    if (source_length == target_length && !mirror) {
        axis.offset = int64_t{source_start} - target_start;
        // Held inside [from, to] before narrowing: the offset of two far-apart origins is beyond 32 bits.
        const int64_t begin = std::clamp<int64_t>(-axis.offset, from, to);
        const int64_t end = std::clamp<int64_t>(limit - axis.offset, begin, to);
        axis.begin = static_cast<int32_t>(begin);
        axis.end = static_cast<int32_t>(end);
        return axis;
    }
    axis.direct = false;
    axis.begin = to;
    axis.end = to;
    const int64_t target_total = target_length;
    const int64_t source_total = source_length;
    for (int32_t t = from; t < to; ++t) {
        const int64_t i = int64_t{t} - target_start;
        int64_t low = i * source_total / target_total;
        int64_t high = std::max(low + 1, (i + 1) * source_total / target_total);
        if (mirror) {
            low = source_total - high;
            high = source_total - (i * source_total / target_total);
        }
        low = std::max<int64_t>(low + source_start, 0);
        high = std::min<int64_t>(high + source_start, limit);
        if (low >= high) {
            if (axis.begin != to) break;  // past the valid run; mapping is monotonic
            continue;
        }
        if (axis.begin == to) axis.begin = t;
        axis.end = t + 1;
        axis.first.push_back(static_cast<int32_t>(low));
        axis.last.push_back(static_cast<int32_t>(high));
    }
    if (axis.begin == to) axis.begin = axis.end = from;
    return axis;
}

Pixel raw_pixel(const Bitmap& bitmap, int32_t x, int32_t y) { return read_pixel(bitmap, x, y); }

// Pixels [x, x + count) of a monochrome row as `zero` and `one`, eight from each whole byte.
void expand_mono_row(const uint8_t* bits, int32_t x, int32_t count, Pixel zero, Pixel one, Pixel* out) {
    const Pixel difference = zero ^ one;
    int32_t i = 0;
    for (; i < count && ((x + i) & 7) != 0; ++i) out[i] = mono_bit(bits, x + i) ? one : zero;
    const __m128i high_bits = _mm_set_epi32(0x10, 0x20, 0x40, 0x80);
    const __m128i low_bits = _mm_set_epi32(0x01, 0x02, 0x04, 0x08);
    const __m128i zeros = _mm_set1_epi32(static_cast<int>(zero));
    const __m128i differences = _mm_set1_epi32(static_cast<int>(difference));
    for (; i + 8 <= count; i += 8) {
        // Each lane tests its own bit of the byte: all ones where the bit is set.
        const __m128i byte = _mm_set1_epi32(bits[(x + i) >> 3]);
        const __m128i left = _mm_cmpeq_epi32(_mm_and_si128(byte, high_bits), high_bits);
        const __m128i right = _mm_cmpeq_epi32(_mm_and_si128(byte, low_bits), low_bits);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_xor_si128(zeros, _mm_and_si128(left, differences)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4),
                         _mm_xor_si128(zeros, _mm_and_si128(right, differences)));
    }
    for (; i < count; ++i) out[i] = mono_bit(bits, x + i) ? one : zero;
}

// Source pixels for an unstretched blit without coverage, converted.
void fetch_direct_row(const SourceImage& source, int32_t sy, int32_t sx, int32_t count, Pixel* out) {
    const Bitmap& bitmap = *source.bitmap;
    if (bitmap.is_mono()) {
        const bool colors = source.conversion == SourceConversion::mono_to_colors;
        expand_mono_row(bitmap.row(sy), sx, count, colors ? source.zero : 0, colors ? source.one : pixel_mask, out);
        return;
    }
    const Pixel* row = bitmap.row32(sy) + sx;
    switch (source.conversion) {
        case SourceConversion::by_background:
            for (int32_t i = 0; i < count; ++i) out[i] = (row[i] & pixel_mask) == source.background ? pixel_mask : 0;
            return;
        case SourceConversion::nearest_black_white:
            for (int32_t i = 0; i < count; ++i) out[i] = nearer_white(row[i]) ? pixel_mask : 0;
            return;
        case SourceConversion::none:
        case SourceConversion::mono_to_colors: break;
    }
    for (int32_t i = 0; i < count; ++i) out[i] = row[i] & pixel_mask;
}

Pixel convert(const SourceImage& source, Pixel raw) {
    switch (source.conversion) {
        case SourceConversion::none: return raw;
        case SourceConversion::mono_to_colors: return raw ? source.one : source.zero;
        case SourceConversion::by_background: return raw == source.background ? pixel_mask : 0;
        case SourceConversion::nearest_black_white: return nearer_white(raw) ? pixel_mask : 0;
    }
    return raw;
}

Pixel merge(StretchMode mode, Pixel a, Pixel b) {
    switch (mode) {
        case StretchMode::black_on_white: return a & b;
        case StretchMode::white_on_black: return a | b;
        case StretchMode::color_on_color:
        case StretchMode::halftone: break;
    }
    return a;
}

bool eliminates(StretchMode mode) { return mode == StretchMode::black_on_white || mode == StretchMode::white_on_black; }

// Source pixels for target columns [x0, x1) of target row y, converted, into `out`; coverage into `covered`.
void fetch_row(const BlitRequest& request, const Axis& columns, const Axis& rows, int32_t y, int32_t x0, int32_t x1,
               Pixel* out, uint8_t* covered) {
    const SourceImage& source = *request.source;
    const Bitmap& bitmap = *source.bitmap;
    const int32_t row_first = rows.source_first(y);
    const int32_t row_last = eliminates(request.stretch) ? rows.source_last(y) : row_first + 1;
    const bool merge_columns = eliminates(request.stretch);
    if (row_last == row_first + 1 && !merge_columns && !source.coverage && !bitmap.is_mono()) {
        // One source pixel for each target pixel: a plain gather.
        const Pixel* from = bitmap.row32(row_first);
        for (int32_t x = x0; x < x1; ++x) out[x - x0] = convert(source, from[columns.source_first(x)] & pixel_mask);
        return;
    }
    for (int32_t x = x0; x < x1; ++x) {
        const int32_t column_first = columns.source_first(x);
        const int32_t column_last = merge_columns ? columns.source_last(x) : column_first + 1;
        Pixel value = raw_pixel(bitmap, column_first, row_first);
        bool any = !source.coverage || mono_bit(source.coverage->row(row_first), column_first);
        for (int32_t sy = row_first; sy < row_last; ++sy) {
            for (int32_t sx = column_first; sx < column_last; ++sx) {
                if (sy == row_first && sx == column_first) continue;
                value = merge(request.stretch, value, raw_pixel(bitmap, sx, sy));
                if (source.coverage && !any) any = mono_bit(source.coverage->row(sy), sx);
            }
        }
        out[x - x0] = convert(source, value);
        if (covered) covered[x - x0] = any;
    }
}

// Writes pixels back as bits [x, x + count) of a monochrome row, whole bytes at a time where it can.
void pack_mono_row(uint8_t* bits, int32_t x, int32_t count, const Pixel* in) {
    int32_t i = 0;
    for (; i < count && ((x + i) & 7) != 0; ++i) set_mono_bit(bits, x + i, in[i] & 1);
    // The lowest bit of each pixel goes to the sign of its lane, and the lanes' signs come out as four bits with
    // the first pixel lowest, which the table turns round.
    static constexpr uint8_t reversed[16] = {0x0, 0x8, 0x4, 0xC, 0x2, 0xA, 0x6, 0xE,
                                             0x1, 0x9, 0x5, 0xD, 0x3, 0xB, 0x7, 0xF};
    for (; i + 8 <= count; i += 8) {
        const __m128i left = _mm_slli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), 31);
        const __m128i right = _mm_slli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 4)), 31);
        const int high = _mm_movemask_ps(_mm_castsi128_ps(left));
        const int low = _mm_movemask_ps(_mm_castsi128_ps(right));
        bits[(x + i) >> 3] = static_cast<uint8_t>(reversed[high] << 4 | reversed[low]);
    }
    for (; i < count; ++i) set_mono_bit(bits, x + i, in[i] & 1);
}

// The source conversion that blits between two contexts use.
SourceImage source_between(const DeviceContext& target, const DeviceContext& source) {
    SourceImage image;
    image.bitmap = source.surface();
    const bool mono_source = image.bitmap->is_mono();
    const bool mono_target = target.surface()->is_mono();
    if (mono_source && !mono_target) {
        image.conversion = SourceConversion::mono_to_colors;
        image.zero = target.pixel_of(target.text_color());
        image.one = target.pixel_of(target.background_color());
    } else if (!mono_source && mono_target) {
        image.conversion = SourceConversion::by_background;
        image.background = source.pixel_of(source.background_color());
    }
    return image;
}

}  // namespace

void run_blit(const BlitRequest& request) {
    Bitmap& target = *request.target;
    const Rect bounds = request.target_area.intersection(request.clip->bounds());
    if (bounds.empty()) return;
    const SourceImage* source = request.source;
    const uint8_t table = request.table;
    const bool with_source = source && source->bitmap && uses_source(RasterOp{uint32_t{table} << 16});

    Axis columns{true, 0, bounds.left, bounds.right, {}, {}};
    Axis rows{true, 0, bounds.top, bounds.bottom, {}, {}};
    if (with_source) {
        const Bitmap& bitmap = *source->bitmap;
        const Rect& from = request.source_area;
        columns = map_axis(request.target_area.left, request.target_area.width(), from.left, from.width(),
                           request.mirror_x, bitmap.width(), bounds.left, bounds.right);
        rows = map_axis(request.target_area.top, request.target_area.height(), from.top, from.height(),
                        request.mirror_y, bitmap.height(), bounds.top, bounds.bottom);
    }
    const Rect area = bounds.intersection({columns.begin, rows.begin, columns.end, rows.end});
    if (area.empty()) return;

    const bool direct_source = with_source && columns.direct && rows.direct && !source->bitmap->is_mono() &&
                               source->conversion == SourceConversion::none && !source->coverage;
    const bool mono_target = target.is_mono();
    const RowOperation operation = operations[table];
    // A monochrome target is read into the row only when the operation needs it.
    const bool reads_target = uses_destination(RasterOp{uint32_t{table} << 16});

    std::array<Pixel, 8> solid{};
    const Pixel* pattern_rows = nullptr;
    if (request.pattern) {
        if (request.pattern->solid) {
            solid.fill(request.pattern->color);
        } else {
            pattern_rows = request.pattern->pattern.data();
        }
    }

    const auto width = static_cast<size_t>(area.width());
    std::vector<Pixel> source_row(with_source && !direct_source ? width : 0);
    std::vector<Pixel> target_row(mono_target || (source && source->coverage) ? width : 0);
    std::vector<uint8_t> covered(source && source->coverage ? width : 0);

    for (const Rect& clip_rect : request.clip->rects()) {
        const Rect part = clip_rect.intersection(area);
        if (part.empty()) continue;
        const int32_t count = part.width();
        for (int32_t y = part.top; y < part.bottom; ++y) {
            const Pixel* from = nullptr;
            if (direct_source) {
                from = source->bitmap->row32(rows.source_first(y)) + columns.source_first(part.left);
            } else if (with_source && columns.direct && rows.direct && !source->coverage) {
                fetch_direct_row(*source, rows.source_first(y), columns.source_first(part.left), count,
                                 source_row.data());
                from = source_row.data();
            } else if (with_source) {
                fetch_row(request, columns, rows, y, part.left, part.right, source_row.data(),
                          covered.empty() ? nullptr : covered.data());
                from = source_row.data();
            }
            const Pixel* pattern = pattern_rows ? pattern_rows + (y & 7) * 8 : solid.data();
            if (covered.empty() && !mono_target) {
                operation(target.row32(y) + part.left, from, pattern, part.left, count);
                continue;
            }
            if (mono_target && table == 0xCC && covered.empty() && from) {
                pack_mono_row(target.row(y), part.left, count, from);
                continue;
            }
            Pixel* work = target_row.data();
            if (mono_target) {
                if (reads_target) expand_mono_row(target.row(y), part.left, count, 0, pixel_mask, work);
            } else {
                std::copy_n(target.row32(y) + part.left, count, work);
            }
            operation(work, from, pattern, part.left, count);
            if (covered.empty()) {
                pack_mono_row(target.row(y), part.left, count, work);
                continue;
            }
            for (int32_t i = 0; i < count; ++i) {
                if (!covered.empty() && !covered[static_cast<size_t>(i)]) continue;
                if (mono_target) {
                    set_mono_bit(target.row(y), part.left + i, work[i] & 1);
                } else {
                    target.row32(y)[part.left + i] = work[i];
                }
            }
        }
    }
}

bool DeviceContext::blit(const Rect& destination, const DeviceContext* source, const Rect& source_area, RasterOp op) {
    // `destination` and `source_area` are in surface coordinates and may run backwards (mirroring).
    const uint8_t table = truth_table(op);
    const bool needs_source = uses_source(op);
    if (needs_source && (!source || !source->surface_ || source_area.normalized().empty())) return false;
    BlitRequest request;
    request.target = surface_.get();
    request.clip = &clip_;
    request.target_area = destination.normalized();
    request.table = table;
    request.stretch = state_.stretch_mode;
    const Paint pattern = brush_paint();
    if (uses_pattern(op)) {
        // The null brush paints nothing, whatever the operation.
        if (!pattern.visible) return true;
        request.pattern = &pattern;
    }
    SourceImage image;
    Bitmap copy;
    if (needs_source) {
        image = source_between(*this, *source);
        request.source = &image;
        request.source_area = source_area.normalized();
        request.mirror_x = (destination.right < destination.left) != (source_area.right < source_area.left);
        request.mirror_y = (destination.bottom < destination.top) != (source_area.bottom < source_area.top);
        if (source->surface_ == surface_) {
            // Blitting within one bitmap reads the source as it was before the blit began.
            const Rect taken = request.source_area.intersection(surface_->bounds());
            copy = Bitmap{surface_->format(), taken.size()};
            SourceImage whole;
            whole.bitmap = surface_.get();
            const Region everything{copy.bounds()};
            BlitRequest lift;
            lift.target = &copy;
            lift.clip = &everything;
            lift.target_area = copy.bounds();
            lift.source = &whole;
            lift.source_area = taken;
            run_blit(lift);
            image.bitmap = &copy;
            request.source_area = request.source_area.offset(-taken.top_left());
        }
    }
    run_blit(request);
    return true;
}

bool DeviceContext::bit_blt(Point destination, Size size, const DeviceContext* source, Point source_origin,
                            RasterOp op) {
    return stretch_blt(destination, size, source, source_origin, size, op);
}

bool DeviceContext::stretch_blt(Point destination, Size destination_size, const DeviceContext* source,
                                Point source_origin, Size source_size, RasterOp op) {
    const Point far = destination + Point{destination_size.width, destination_size.height};
    const Rect target = oriented(to_surface(destination), to_surface(far));
    Rect from;
    if (source && uses_source(op)) {
        const Point source_far = source_origin + Point{source_size.width, source_size.height};
        from = oriented(source->to_surface(source_origin), source->to_surface(source_far));
    }
    return blit(target, source, from, op);
}

bool DeviceContext::pat_blt(Point destination, Size size, RasterOp op) {
    if (uses_source(op)) return false;
    return stretch_blt(destination, size, nullptr, {}, {}, op);
}

bool DeviceContext::fill_rect(const Rect& logical, const Brush& brush) {
    if (brush.is_null()) return true;
    const Paint paint = paint_of(brush);
    BlitRequest request;
    request.target = surface_.get();
    request.clip = &clip_;
    request.target_area = to_device(logical).offset(device_origin_);
    request.pattern = &paint;
    request.table = truth_table(rop::patcopy);
    run_blit(request);
    return true;
}

bool DeviceContext::invert_rect(const Rect& logical) {
    BlitRequest request;
    request.target = surface_.get();
    request.clip = &clip_;
    request.target_area = to_device(logical).offset(device_origin_);
    request.table = truth_table(rop::dstinvert);
    run_blit(request);
    return true;
}

bool DeviceContext::fill_region(const Region& device, const Brush& brush) {
    if (brush.is_null()) return true;
    const Region area = clip_.intersected(device.offset(device_origin_));
    const Paint paint = paint_of(brush);
    BlitRequest request;
    request.target = surface_.get();
    request.clip = &area;
    request.target_area = area.bounds();
    request.pattern = &paint;
    request.table = truth_table(rop::patcopy);
    run_blit(request);
    return true;
}

bool DeviceContext::scroll(Point delta, const Rect* scroll, const Rect* clip, Region* update) {
    // Everything here is in device coordinates until the blit.
    const Rect whole = visible_.bounds().offset(-device_origin_);
    const Rect from = scroll ? to_device(*scroll) : whole;
    const Rect limit = clip ? to_device(*clip) : whole;
    const Rect to = from.offset(delta).intersection(limit);
    const Region drawable = clip_.offset(-device_origin_);
    // Pixels land only where they may be drawn and come only from where they could be seen.
    const Region landed = Region{to}.intersected(drawable).intersected(drawable.offset(delta));
    const Region saved_clip = clip_;
    clip_ = landed.offset(device_origin_);
    const Point surface_delta = delta;
    (void)blit(to.offset(device_origin_), this, to.offset(device_origin_ - surface_delta), rop::srccopy);
    clip_ = saved_clip;
    if (update) *update = Region{from.intersection(limit)}.intersected(drawable).subtracted(landed);
    return true;
}

}  // namespace qs::gfx

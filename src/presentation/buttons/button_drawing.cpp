#include "presentation/buttons/button_drawing.h"

#include <algorithm>
#include <optional>

#include "foundation/flowline/world_records.h"
#include "foundation/flowline/worlds.h"
#include "foundation/geometry/rectangles.h"
#include "foundation/store/record_files.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/window_dc.h"
#include "presentation/buttons/native_looks.h"
#include "presentation/pictures/picture_hits.h"
#include "presentation/pictures/picture_placement.h"
#include "presentation/stage/colors.h"
#include "presentation/stage/symbols.h"
#include "presentation/text/standard_fonts.h"
#include "presentation/text/style_fonts.h"
#include "presentation/text/style_lists.h"

namespace qs {

namespace {

// An automatically sized button is never smaller than this.
constexpr int32_t smallest_width = 32;
constexpr int32_t smallest_height = 20;
constexpr int32_t spaces_beside_label = 6;
// Room for the default ring of a Macintosh button on every side.
constexpr int32_t mac_ring_room = 4;
constexpr ColorRef disabled_label_grey = rgb(0x7F, 0x7F, 0x7F);

// What the layout reads of one state.
struct StateParts {
    bool has_picture = false;
    bool has_label = false;
    uint8_t picture_index = 0;
    uint16_t label_style = 0;
    uint8_t alignment = 0;
    Rect label;  // as stored
    Point picture_offset;
};

StateParts parts_of(const ButtonRecord& record, DrawingState state, bool resolve) {
    const ButtonState& picture = record.state(btn_resolve_state(record, state, ButtonPart::picture));
    const ButtonState& label = record.state(btn_resolve_state(record, state, ButtonPart::label));
    const ButtonState& own = record.state(state);
    const ButtonState& p = resolve ? picture : own;
    const ButtonState& l = resolve ? label : own;
    return {
        p.has(ButtonPart::picture), l.has(ButtonPart::label), p.picture_index, l.label_style, l.alignment, label.label,
        picture.picture_offset};
}

// Minus the top-left corner of everything the states place, so that all of them share one frame.
Point shift_of(const ButtonRecord& record) {
    std::optional<Point> least;
    const auto take = [&least](Point p) {
        least = least ? Point{std::min(least->x, p.x), std::min(least->y, p.y)} : p;
    };
    for (const ButtonState& state : record.states) {
        if (state.has(ButtonPart::picture)) take(state.picture_offset);
        if (state.has(ButtonPart::label)) take(state.label.top_left());
    }
    return least ? Point{-least->x, -least->y} : Point{};
}

// The font of a label: the style's in its world, or the standard button font outside any world or without a style.
struct LabelFont {
    WorldNumber world = 0;
    uint16_t style = 0;

    bool standard() const { return world == 0 || style == 0; }
    StyleNumber number() const { return static_cast<StyleNumber>(style); }

    int32_t width(gfx::DeviceContext& dc, std::string_view text) const {
        return standard() ? fnt_stock_text_width(&dc, standard_font::button_label, text)
                          : txt_style_text_width(dc, number(), world, text);
    }
    // Ascent less leading and descent: authors placed their labels by this measure.
    int32_t height() const {
        if (standard()) {
            const StandardFont f = standard_font::button_label;
            return fnt_stock_ascent(f) - fnt_stock_leading(f) - fnt_stock_descent(f);
        }
        return txt_style_ascent(number(), world) - txt_style_leading(number(), world) -
               txt_style_descent(number(), world);
    }
    FontInstance font() const {
        return standard() ? fnt_stock_get(standard_font::button_label) : txt_style_create_font(number(), world);
    }
};

struct Layout {
    Rect frame;  // P, where the picture or native look goes
    Rect label_box;
    Rect text;  // R, where the label is drawn
};

struct LayoutInput {
    const ButtonRecord& record;
    const StateParts& parts;
    const LabelFont& font;
    std::string_view label;
    Rect given;
    bool auto_size;
    Point shift;
};

Rect centred_in(const Rect& outer, int32_t width, int32_t height) {
    Rect box = Rect::at(outer.top_left(), {width, height});
    rc_center_at(rc_center(outer), box);
    return box;
}

Layout lay_out(gfx::DeviceContext& dc, const LayoutInput& in) {
    const ButtonRecord& record = in.record;
    const int32_t w = record.width;
    const int32_t h = record.height;
    const bool with_label = in.parts.has_label;
    int32_t lw = 0;
    int32_t lh = 0;
    int32_t sw = 0;
    int32_t sh = 0;
    if (with_label) {
        lw = in.font.width(dc, in.label);
        lh = in.font.height();
        sw = in.font.width(dc, " ");
        sh = lh;
    }

    Layout out;
    Rect f = in.given;
    if (in.auto_size) {
        int32_t fw = smallest_width;
        int32_t fh = smallest_height;
        if (record.is_custom()) {
            fw = w;
            fh = h;
        } else if (with_label) {
            fw = std::max(smallest_width, lw + spaces_beside_label * sw);
            fh = std::max(smallest_height, lh + (3 * sh) / 2);
        }
        f = centred_in(in.given, fw, fh);
        if (record.is_native_mac()) f = f.inflated(mac_ring_room, mac_ring_room);
    }

    if ((record.flags & button_flag::picture_beside) != 0) {
        out.frame = {f.left, f.top, f.left + w, f.bottom};
        if (with_label) {
            const int32_t t = f.width() - w - sw;
            out.label_box = centred_in(f, t, lh);
            rc_move_to(f.left + w + sw, out.label_box.top, out.label_box);
        }
    } else if (record.is_native()) {
        out.frame = f;
        if (with_label) out.label_box = centred_in(f, f.width() - 2 * sw, lh);
    } else {
        out.frame = {f.left, f.top, f.left + w, f.top + h};
        if (with_label) {
            const Rect& stored = in.parts.label;
            if (stored.left == stored.right) {
                out.label_box = centred_in(out.frame, lw, lh);
            } else {
                Rect box = stored.offset(f.top_left());
                // Too small a box grows on both sides, so that the label keeps its centre.
                if (box.width() < lw) box = box.inflated((lw - box.width()) / 2, 0);
                if (box.height() < lh) box = box.inflated(0, (lh - box.height()) / 2);
                out.label_box = box;
            }
        }
        out.frame = out.frame.offset(in.parts.picture_offset + in.shift);
        out.label_box = out.label_box.offset(in.shift);
    }

    if (with_label) {
        const Rect& box = out.label_box;
        const int32_t top = box.top + (box.height() - lh) / 2;
        int32_t left = box.left + (box.width() - lw) / 2;
        if (in.parts.alignment == static_cast<uint8_t>(LabelAlignment::left)) left = box.left;
        if (in.parts.alignment == static_cast<uint8_t>(LabelAlignment::right)) left = box.right - lw;
        out.text = Rect::at({left, top}, {lw, lh});
    }
    return out;
}

// The rows of a picture strip that state `index` shows: one band of the record's height each, every band after
// the first one row lower, as the authoring side lays the strip out. Hit testing maps into the same band.
Rect band_of(const ButtonRecord& record, uint8_t index) {
    Rect band{0, index * record.height, record.width, (index + 1) * record.height};
    if (index > 0) band = band.offset({0, 1});
    return band;
}

struct FrameRequest {
    gfx::DeviceContext& dc;
    const ButtonRecord& record;
    const StateParts& parts;
    DrawingState state;
    const Rect& frame;
    uint8_t flags;
    WorldNumber world;
    const PigCacheRequest& cache;
};

void draw_frame(const FrameRequest& r) {
    const ButtonRecord& record = r.record;
    if (record.is_native()) {
        btn_draw_native({r.dc, r.state, r.frame, (r.flags & button_draw::default_ring) != 0}, record.kind());
        return;
    }
    if (record.is_bitmap_strip()) {
        int32_t top = r.frame.top;
        if ((record.flags & button_flag::picture_beside) != 0) {
            top = r.frame.top + (r.frame.bottom - record.height - r.frame.top) / 2;
        }
        const Rect source = Rect::at({0, record.height * r.parts.picture_index}, {record.width, record.height});
        const Rect destination = Rect::at({r.frame.left, top}, {record.width, record.height});
        const SymbolMode mode = (record.flags & button_flag::shaped) != 0 ? SymbolMode::and_screen : SymbolMode::copy;
        (void)sym_stretch_masked(r.dc, record.look, destination, source, mode);
        return;
    }
    if (!record.is_custom() || record.look == 0 || r.world == 0) return;
    const Rect band = band_of(record, r.parts.picture_index);
    clr_select_palette(r.dc);
    if ((r.flags & button_draw::cached) != 0) {
        (void)pig_draw_cached_in_rect(r.dc, record_id(r.world, record.look), band, r.frame, r.cache);
        return;
    }
    const HeldRecord picture = HeldRecord::load(r.world, record.look);
    if (picture) (void)pig_draw_in_rect(r.dc, picture.handle(), r.world, band, r.frame);
}

struct LabelRequest {
    gfx::DeviceContext& dc;
    const ButtonRecord& record;
    const LabelFont& font;
    DrawingState state;
    Rect text;
    std::string_view label;
};

void draw_label(const LabelRequest& r) {
    const gfx::SavedDc saved(r.dc);
    (void)r.dc.set_background_mode(gfx::BackgroundMode::transparent);
    Rect text = r.text;
    const ButtonRecord& record = r.record;
    if (btn_state_pressed(r.state) && (record.flags & button_flag::label_moves) != 0) text = text.offset({1, 1});
    ColorRef colour = r.font.style == 0 || r.font.world == 0
                          ? colors::black
                          : static_cast<ColorRef>(txt_style_colour(r.font.number(), r.font.world));
    const bool disabled = btn_state_disabled(r.state);
    const bool win95 = record.is_native() && (record.kind() == ButtonKind::win95_push || record.is_toggle_kind());
    std::optional<ColorRef> emboss_shadow;
    if (win95) {
        if (disabled || colour == colors::black) {
            const ButtonColours colours = btn_system_colours(r.dc);
            if (disabled) {
                // The highlight one pixel down and right, the shadow over it where the label belongs.
                colour = colours.highlight;
                text = text.offset({1, 1});
                emboss_shadow = colours.shadow;
            } else {
                colour = colours.text;
            }
        }
    } else if (!record.is_custom()) {
        if (record.is_native_mac() && btn_state_pressed(r.state)) {
            colour = colour == colors::black ? colors::white : colors::black;
        } else if (disabled && colour == colors::black) {
            colour = disabled_label_grey;
        }
    }
    const FontInstance font = r.font.font();
    const FontSelection selected = fnt_select(r.dc, font);
    const auto out = [&](ColorRef c, const Rect& at) {
        (void)r.dc.set_text_color(static_cast<ColorRef>(color_flag::palette_relative | static_cast<uint32_t>(c)));
        (void)fnt_text_out(r.dc, at.left, at.bottom, r.label);
    };
    out(colour, text);
    if (emboss_shadow) out(*emboss_shadow, text.offset({-1, -1}));
}

struct DrawCall {
    gfx::DeviceContext& dc;
    const ButtonRecord& record;
    std::string_view label;
    DrawingState state;
    const Rect& rect;
    uint8_t flags;
    WorldNumber world;
    const PigCacheRequest& cache;
};

void draw_record(const DrawCall& call) {
    const ButtonRecord& record = call.record;
    StateParts parts = parts_of(record, call.state, (call.flags & button_draw::resolve) != 0);
    if (!parts.has_label && !parts.has_picture) return;
    if (parts.has_label && parts.label_style == 0 && call.world != 0) {
        parts.label_style = static_cast<uint16_t>(txt_default_style(call.world));
    }
    const LabelFont font{call.world, parts.label_style};
    const Layout layout = lay_out(call.dc, {record, parts, font, call.label, call.rect,
                                            (call.flags & button_draw::auto_size) != 0, shift_of(record)});
    if (parts.has_picture) {
        draw_frame({call.dc, record, parts, call.state, layout.frame, call.flags, call.world, call.cache});
    }
    if (parts.has_label) draw_label({call.dc, record, font, call.state, layout.text, call.label});
}

WorldNumber drawing_world(ButtonId id) {
    if (btn_world(id) != 0) return btn_world(id);
    return nd_is_world_open(running_piece_world) ? running_piece_world : WorldNumber{0};
}

}  // namespace

void btn_draw(gfx::DeviceContext& dc, ButtonId id, std::string_view label, DrawingState state, const Rect& rect,
              uint8_t flags, const PigCacheRequest& cache) {
    const WorldNumber world = drawing_world(id);
    if (world == 0) return;
    const std::optional<ButtonRecord> record = btn_record(id);
    if (!record) return;
    draw_record({dc, *record, label, state, rect, flags, world, cache});
}

DrawingState btn_adjust_state(DrawingState state, bool enabled, bool checked) {
    const int index = state_index(state);
    const int checked_offset = state_index(DrawingState::checked);
    if (checked) {
        if (!enabled) return DrawingState::checked_disabled;
        return index < checked_offset ? static_cast<DrawingState>(index + checked_offset) : state;
    }
    if (!enabled) return DrawingState::disabled;
    return index >= checked_offset ? static_cast<DrawingState>(index - checked_offset) : state;
}

void btn_draw_in_state(gfx::DeviceContext& dc, ButtonId id, std::string_view label, DrawingState state,
                       const Rect& rect, bool enabled, bool checked, uint8_t flags) {
    const std::optional<ButtonRecord> record = btn_record(id);
    if (!record) return;
    const DrawingState adjusted = btn_adjust_state(state, enabled, checked);
    draw_record({dc, *record, label, adjusted, rect, flags, WorldNumber{0}, PigCacheRequest{}});
}

ButtonBand btn_calc_layout(ButtonId id, DrawingState state, bool resolve) {
    const std::optional<ButtonRecord> record = btn_record(id);
    if (!record) return {};
    const StateParts parts = parts_of(*record, state, resolve);
    return {band_of(*record, parts.picture_index), shift_of(*record)};
}

bool btn_hit_test(const ButtonHit& hit) {
    if (btn_is_system(hit.id)) return hit.rect.contains(hit.point);
    if (!hit.rect.contains(hit.point)) return false;
    const std::optional<ButtonRecord> record = btn_record(hit.id);
    if (!record || !record->is_custom()) return true;
    const StateParts parts = parts_of(*record, hit.state, true);
    const Point shift = shift_of(*record);
    Point at = hit.point - hit.rect.top_left();
    if (parts.has_label && parts.label.width() > 0 && parts.label.offset(shift).contains(at)) return true;
    if (!parts.has_picture) return false;
    at = at - shift - parts.picture_offset;
    if ((record->flags & button_flag::shaped) == 0) return Rect::at({}, {record->width, record->height}).contains(at);
    const HeldRecord picture = HeldRecord::load(btn_world(hit.id), record->look);
    if (!picture || record->look == 0) return false;
    at.y += band_of(*record, parts.picture_index).top;
    const Rect around{at.x - 1, at.y - 1, at.x + 2, at.y + 2};
    return pig_hit_test(picture.handle(), btn_world(hit.id), at, around, true) == PigResult::hit;
}

Rect btn_get_rect(ButtonId id, std::string_view label, const Rect& rect, bool keep_size) {
    const std::optional<ButtonRecord> record = btn_record(id);
    if (!record) return {};
    const WorldNumber world = drawing_world(id);
    gfx::DeviceContext dc(&ui::screen_display());
    const Point shift = shift_of(*record);
    Rect united;
    for (int s = 0; s < drawing_state_count; ++s) {
        StateParts parts = parts_of(*record, static_cast<DrawingState>(s), false);
        if (!parts.has_label && !parts.has_picture) continue;
        if (parts.has_label) {
            if (parts.label_style == 0 && world != 0)
                parts.label_style = static_cast<uint16_t>(txt_default_style(world));
            if (parts.label.left == parts.label.right) parts.label = {0, 0, record->width, record->height};
        }
        const LabelFont font{world, parts.label_style};
        const Layout layout = lay_out(dc, {*record, parts, font, label, rect, !keep_size, shift});
        if (parts.has_picture) united = united.united(layout.frame);
        if (parts.has_label) united = united.united(layout.label_box);
    }
    if (united.empty()) return {};
    rc_center_at(rc_center(rect), united);
    return united;
}

}  // namespace qs

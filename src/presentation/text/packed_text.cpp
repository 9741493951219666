/*
 * Converts between a live text and its flat record in two stages, with PackedText as the middle
 * form. Packing lays the text out, copies a range with positions made relative to its start, and
 * encodes that. Unpacking decodes and checks the whole record before it touches a text, then
 * merges characters, runs and items at the selection start. A new text may adopt the stored lines,
 * while an existing one has its layout state lowered instead. Styles chosen for an empty range
 * travel as zero-length hot text items and become pending styles again on arrival.
 */
#include "presentation/text/packed_text.h"

#include <algorithm>

#include "presentation/text/style_lists.h"
#include "presentation/text/style_matching.h"
#include "presentation/text/text_layout.h"
#include "presentation/text/text_scrolling.h"

namespace qs {

namespace {

// What a header holds beyond its fields.
constexpr size_t reserved_at_30 = 8;
constexpr size_t reserved_at_72 = 4;
// Where the sizes that locate the characters lie, for reading them in place.
constexpr size_t run_size_at = 26;
// These offsets follow from the field order in encode: the type takes 4 bytes, the rectangles 16
// and three words 6, which puts the run size at 26; its 4 bytes and the 8 reserved ones put the
// count at 38. A change to the header must change them too.
constexpr size_t count_at = 38;
constexpr size_t section_sizes_at = 60;

Rect read_rect(ByteReader& in) {
    Rect r;
    r.left = in.i16();
    r.top = in.i16();
    r.right = in.i16();
    r.bottom = in.i16();
    return r;
}

void write_rect(ByteWriter& out, const Rect& r) {
    out.i16(static_cast<int16_t>(r.left)).i16(static_cast<int16_t>(r.top));
    out.i16(static_cast<int16_t>(r.right)).i16(static_cast<int16_t>(r.bottom));
}

// A position equal to the count is valid: item ends and the line sentinel stand just past the last
// character.
bool within(int32_t position, int32_t count) { return position >= 0 && position <= count; }

}  // namespace

Result<PackedText> PackedText::decode(ByteSpan record) {
    ByteReader in{record};
    PackedText text;
    // A record too short to hold a type counts as damaged, not as one of another type.
    if (in.i32() != packed_text_type) return in.ok() ? packed_error::wrong_type : packed_error::damaged;
    text.view = read_rect(in);
    text.layout = read_rect(in);
    in.skip(2);
    text.line_spacing = in.i16();
    text.display_mode = in.i16();
    const int32_t run_size = in.i32();
    in.skip(reserved_at_30);
    const int32_t count = in.i32();
    text.background = in.i32();
    in.skip(2);
    text.frame_style = in.i16();
    text.scroll_adjust = in.i16();
    text.has_scroll = in.i16();
    text.scroll_position = in.i16();
    text.scrolling_field = in.i16();
    in.skip(2);
    const int32_t line_size = in.i32();
    const int32_t item_size = in.i32();
    const int32_t fifth_size = in.i32();
    in.skip(reserved_at_72);
    if (!in.ok()) return packed_error::damaged;

    // Every size must leave the sections inside the record.
    const int64_t end = int64_t{run_size} + line_size + item_size + fifth_size + count;
    // The sum is 64-bit, so large sizes cannot wrap round and pass. Bytes left over after the
    // sections are accepted, which lets the padding byte through.
    if (run_size < 0 || line_size < 0 || item_size < 0 || fifth_size < 0 || count < 0 ||
        end > static_cast<int64_t>(in.remaining()))
        return packed_error::damaged;
    // The size test must come first, because the next operand reads the word that opens the run
    // section. One run makes 10 bytes (2 + 8) and two make 18; a table without a run is refused.
    if (run_size <= 7 || in.i16() != packed_run_size || (run_size - 2) % packed_run_size != 0 ||
        line_size % static_cast<int32_t>(packed_line_size) != 0 ||
        item_size % static_cast<int32_t>(packed_item_size) != 0)
        return packed_error::damaged;

    for (int32_t n = (run_size - 2) / packed_run_size; n > 0; --n) {
        TextRun run;
        run.first = in.i16();
        run.shift = in.i16();
        run.style = in.i16();
        run.flags = in.i16();
        // Runs stand in the order of their characters.
        if (!within(run.first, count) || (!text.runs.empty() && run.first < text.runs.back().first))
            return packed_error::damaged;
        text.runs.push_back(run);
    }
    // Only the range of a line's start is checked here; the order of the lines is judged by
    // lines_fit when they are to be used.
    for (size_t n = static_cast<size_t>(line_size) / packed_line_size; n > 0; --n) {
        TextLine line;
        line.first = in.i16();
        line.top = in.i16();
        line.left = in.i16();
        line.baseline = in.i16();
        if (!within(line.first, count)) return packed_error::damaged;
        text.lines.push_back(line);
    }
    for (size_t n = static_cast<size_t>(item_size) / packed_item_size; n > 0; --n) {
        TextItem item;
        item.start = in.i16();
        item.end = in.i16();
        item.data = in.i32();
        item.kind = static_cast<TextItemKind>(in.u8());
        in.skip(1);  // reserved
        if (!within(item.start, count) || !within(item.end, count)) return packed_error::damaged;
        text.items.push_back(item);
    }
    // The fifth section is passed over whatever its size, so its content does not survive a decode
    // and encode.
    in.skip(static_cast<size_t>(fifth_size));
    text.chars = std::string(text_of(in.bytes(static_cast<size_t>(count))));
    if (!in.ok()) return packed_error::damaged;
    return text;
}

// The sizes are worked out before anything is written, since the header precedes the sections.
// They must agree with the loops below: three runs give 2 + 3 * 8 = 26 bytes.
Bytes PackedText::encode() const {
    const auto run_size = static_cast<int32_t>(2 + packed_run_size * runs.size());
    const auto line_size = static_cast<int32_t>(packed_line_size * lines.size());
    const auto item_size = static_cast<int32_t>(packed_item_size * items.size());
    ByteWriter out;
    out.i32(packed_text_type);
    write_rect(out, view);
    write_rect(out, layout);
    out.i16(0).i16(line_spacing).i16(display_mode).i32(run_size).zeros(reserved_at_30);
    out.i32(static_cast<int32_t>(chars.size())).i32(background).i16(0).i16(frame_style);
    out.i16(scroll_adjust).i16(has_scroll).i16(scroll_position).i16(scrolling_field).i16(0);
    out.i32(line_size).i32(item_size).i32(0).zeros(reserved_at_72);
    // This word is the 2 that run_size adds to the runs.
    out.i16(packed_run_size);
    for (const TextRun& run : runs) {
        out.i16(run.first).i16(static_cast<int16_t>(run.shift)).i16(run.style).i16(run.flags);
    }
    for (const TextLine& line : lines) {
        out.i16(line.first).i16(static_cast<int16_t>(line.top)).i16(static_cast<int16_t>(line.left));
        out.i16(static_cast<int16_t>(line.baseline));
    }
    for (const TextItem& item : items) {
        out.i16(item.start).i16(item.end).i32(item.data).u8(static_cast<uint8_t>(item.kind)).u8(0);
    }
    out.text(chars);
    // The padding byte is counted in none of the header's sizes.
    if (out.size() % 2 != 0) out.u8(0);
    return out.take();
}

namespace {

// Style 1 with every pending style applied, or a permanent style equal to that.
StyleNumber merged_pending_style(const TextEdit& text) {
    const int slot = text.style_slot;
    // Without a free style the slot's default style stands in.
    const StyleNumber made = txt_style_alloc(0, slot);
    if (made == 0) return txt_default_style(slot);
    // Style 1 is the base, so it goes on before the pending styles are laid over it.
    txt_style_apply(1, made, slot);
    txt_style_apply_set(text.pending_styles, made, slot);
    // An equal style already in the slot is preferred and the new one given back, so that repeated
    // packing does not fill the slot with duplicates.
    if (const StyleNumber equal = txt_style_find_equal(made, slot); equal != 0) {
        txt_style_free(made, slot);
        return equal;
    }
    return made;
}

}  // namespace

// Layout comes before any reading so that the lines copied below match the characters. The clamps
// turn a reversed range into an empty one at `from`.
PackedText ed_pack_text(TextEdit& text, int32_t from, int32_t to, bool clipboard) {
    (void)ed_reflow(text, nullptr, nullptr, false, false);
    const int32_t length = text.length();
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);

    PackedText packed;
    packed.view = text.view;
    packed.layout = text.layout;
    packed.line_spacing = text.line_spacing;
    packed.display_mode = text.display_mode;
    packed.background = static_cast<int32_t>(text.background);
    packed.frame_style = text.frame_style;
    packed.scrolling_field = text.scrolling_field ? 1 : 0;
    if (text.scroll) {
        packed.scroll_adjust = static_cast<int16_t>(text.scroll->height_adjust);
        // A scroll whose stored flag is 0 is written as 1, because unpacking takes 0 to mean that
        // there is no scroll.
        packed.has_scroll = static_cast<int16_t>(text.scroll->stored_flag != 0 ? text.scroll->stored_flag : 1);
        packed.scroll_position = static_cast<int16_t>(text.scroll->position);
    }

    // With an empty range at the very start, styles chosen but not yet typed with are in no run.
    // They are packed as one run with the merged style, plus one item from 0 to 0 for each style.
    const bool pending = to == 0 && text.pending_valid && !text.pending_styles.items.empty();
    if (pending) {
        packed.runs.push_back({0, 0, merged_pending_style(text), 0});
    } else {
        // The first run copied is the one holding `from`, and it is kept in any case. With runs at
        // 0, 5 and 12, packing 7 to 10 takes the run at 5, clamps its start to 0 and stops at 12.
        // A run starting exactly at `to` is kept as well.
        const auto holding = static_cast<size_t>(ed_run_index_at(text, from));
        for (size_t r = holding; r < text.runs.size(); ++r) {
            TextRun run = text.runs[r];
            if (run.first > to && r != holding) break;
            run.first = static_cast<int16_t>(std::clamp(run.first - from, 0, to - from));
            packed.runs.push_back(run);
        }
    }
    // Lines are copied unshifted, so they suit only a pack of the whole text.
    if (from == 0 && to == length) packed.lines = text.lines;
    if (to > 0) {
        for (const TextItem& item : text.items) {
            // Items that merely touch an edge of the range are left out. One from 4 to 12, packed
            // with 7 to 10, becomes 0 to 3.
            if (item.end <= from || item.start >= to) continue;
            if (clipboard && item.kind == TextItemKind::link_target) continue;
            TextItem clipped = item;
            clipped.start = static_cast<int16_t>(std::max(item.start - from, 0));
            clipped.end = static_cast<int16_t>(std::min<int32_t>(item.end, to) - from);
            clipped.reserved = 0;
            packed.items.push_back(clipped);
        }
    } else if (pending) {
        for (const uint16_t style : text.pending_styles.items)
            packed.items.push_back({0, 0, static_cast<int16_t>(style), TextItemKind::hot_text, 0});
    }
    packed.chars = text.chars.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
    return packed;
}

Bytes ed_pack(TextEdit& text, int32_t from, int32_t to, bool clipboard) {
    return ed_pack_text(text, from, to, clipboard).encode();
}

namespace {

// A stored line table is taken when it describes these characters.
bool lines_fit(const std::vector<TextLine>& lines, int32_t count) {
    // The last entry is the sentinel, so even one line needs two entries. Ten characters in two
    // lines could read 0, 6, 10.
    if (lines.size() < 2 || lines.front().first != 0 || lines.back().first != count) return false;
    return std::is_sorted(lines.begin(), lines.end(),
                          [](const TextLine& a, const TextLine& b) { return a.first < b.first; });
}

// Merges the record at the selection start p. The positions of the packed runs, of the text's own
// items and of its runs are all moved by the same p and n, so both are fixed before anything
// changes. `fresh` marks a text just created for this record, which may take over the stored lines
// and keeps its selection as it is.
void insert_packed(TextEdit& text, PackedText packed, bool fresh) {
    const int slot = text.style_slot;
    const int32_t p = text.selection_start;
    const int32_t length = text.length();
    // The text stays within its limit; what is cut off takes its runs and items with it.
    const int32_t n = std::min<int32_t>(static_cast<int32_t>(packed.chars.size()), text_max_length - length);
    const bool cut = n < static_cast<int32_t>(packed.chars.size());
    packed.chars.resize(static_cast<size_t>(n));
    for (TextRun& run : packed.runs) {
        run.first = static_cast<int16_t>(std::min<int32_t>(run.first, n) + p);
        // A style number without an entry in this text's slot is replaced by the slot's default
        // style.
        if (txt_style_entry(run.style, slot) == nullptr) run.style = txt_default_style(slot);
    }

    if (!fresh) ed_lower_layout_state(text, p);
    // The count is taken beforehand so that the pieces appended below are not visited and shifted
    // again. Indexing is needed because push_back can move the vector's storage; `item` is not
    // used after it.
    for (size_t i = 0, count = text.items.size(); i < count; ++i) {
        TextItem& item = text.items[i];
        // This must be decided before the next two lines move the ends. Inserting 3 characters at
        // 5 cuts hot text from 2 to 8 into 2 to 5 and 8 to 11, so the new characters do not become
        // hot. An item of another kind simply grows to 2 to 11.
        const bool split = item.kind == TextItemKind::hot_text && item.start < p && p < item.end;
        if (item.start >= p) item.start = static_cast<int16_t>(item.start + n);
        if (item.end > p) item.end = static_cast<int16_t>(item.end + n);
        if (split && n > 0) {
            TextItem rest = item;
            rest.start = static_cast<int16_t>(p + n);
            item.end = static_cast<int16_t>(p);
            text.items.push_back(rest);
        }
    }

    // An empty text gives up its own runs, so the record's styles apply from the start.
    if (length == 0) {
        text.runs = std::move(packed.runs);
    } else {
        std::vector<TextRun> runs;
        runs.reserve(text.runs.size() + packed.runs.size() + 1);
        // The binary search relies on the runs being in order of their first character.
        auto rest =
            std::partition_point(text.runs.begin(), text.runs.end(), [p](const TextRun& run) { return run.first < p; });
        runs.insert(runs.end(), text.runs.begin(), rest);
        runs.insert(runs.end(), packed.runs.begin(), packed.runs.end());
        // The characters after p keep the style they had: a run that held p goes on after the insertion.
        if (p < length && (rest == text.runs.end() || rest->first != p) && rest != text.runs.begin()) {
            // With runs at 0 and 10, inserting 3 characters at 4 adds a run at 7 in the first
            // run's style, and the run at 10 moves to 13. When a run starts exactly at p, moving
            // it is enough.
            TextRun continued = *(rest - 1);
            continued.first = static_cast<int16_t>(p + n);
            runs.push_back(continued);
        }
        for (auto r = rest; r != text.runs.end(); ++r) {
            TextRun moved = *r;
            moved.first = static_cast<int16_t>(moved.first + n);
            runs.push_back(moved);
        }
        text.runs = std::move(runs);
    }

    if (n > 0) {
        for (TextItem item : packed.items) {
            item.start = static_cast<int16_t>(std::min<int32_t>(item.start, n) + p);
            item.end = static_cast<int16_t>(std::min<int32_t>(item.end, n) + p);
            text.items.push_back(item);
        }
    } else {
        // With no characters to attach to, hot text items are read as style numbers and join the
        // pending styles. This is the counterpart of the pending case in ed_pack_text.
        for (const TextItem& item : packed.items) {
            if (item.kind == TextItemKind::hot_text)
                (void)set_add(text.pending_styles, static_cast<uint16_t>(item.data));
        }
        if (!packed.items.empty()) text.pending_valid = true;
    }
    text.chars.insert(static_cast<size_t>(p), packed.chars);

    if (fresh) {
        // Stored lines that fit spare the new text a layout; otherwise the state asks for a whole
        // one.
        if (!cut && lines_fit(packed.lines, n)) {
            text.lines = std::move(packed.lines);
            text.state = layout_state::current;
        } else {
            text.state = layout_state::whole;
        }
    } else {
        // The selection collapses to a caret just after the inserted characters.
        text.selection_start = text.selection_end = static_cast<int16_t>(p + n);
        text.anchor_start = text.anchor_end = text.selection_start;
        text.keep_runs = true;
    }
}

}  // namespace

bool ed_unpack(ByteSpan record, TextEditHandle& text, int16_t style_slot) {
    Result<PackedText> packed = PackedText::decode(record);
    if (!packed) return false;
    if (!text) {
        TextEditHandle made = ed_create(packed->layout, packed->view, style_slot, WindowId::none);
        made->line_spacing = packed->line_spacing;
        made->display_mode = packed->display_mode;
        made->background = ColorRef{static_cast<uint32_t>(packed->background)};
        // A stored frame style below text_no_frame is raised to it.
        made->frame_style = std::max<int16_t>(packed->frame_style, text_no_frame);
        made->scrolling_field = packed->scrolling_field != 0;
        // The scroll values are copied out before the record is moved into the text. The scroll
        // itself is made last, when characters and lines are in place.
        const StoredScroll stored{packed->scroll_adjust, packed->has_scroll, packed->scroll_position};
        const bool scrolls = packed->has_scroll != 0;
        insert_packed(*made, std::move(*packed), true);
        if (scrolls) ed_create_scroll(*made, 0, &stored);
        text = std::move(made);
        return true;
    }
    return ed_unpack_into(record, *text);
}

bool ed_unpack_into(ByteSpan record, TextEdit& text) {
    Result<PackedText> packed = PackedText::decode(record);
    if (!packed) return false;
    // This happens only once the record has decoded, so a refused one does not even scroll the
    // text.
    if (text.scroll && text.active) (void)ed_scroll_to_caret(text);
    insert_packed(text, std::move(*packed), false);
    return true;
}

TextEditHandle ed_unpack_new(ByteSpan record, int16_t style_slot, WindowId owner) {
    TextEditHandle text;
    // The null handle makes ed_unpack build a text. It is created without a window, so the owner
    // is filled in afterwards.
    if (!ed_unpack(record, text, style_slot)) return nullptr;
    text->owner = owner;
    return text;
}

// Checks the type and the sizes but not the contents of the sections. The view points into the
// record and lasts only as long as its bytes.
std::optional<std::string_view> ed_packed_text(ByteSpan record) {
    ByteReader in{record};
    if (in.i32() != packed_text_type) return std::nullopt;
    in.seek(run_size_at);
    const int32_t run_size = in.i32();
    in.seek(count_at);
    const int32_t count = in.i32();
    in.seek(section_sizes_at);
    const int32_t line_size = in.i32();
    const int32_t item_size = in.i32();
    const int32_t fifth_size = in.i32();
    if (!in.ok() || run_size < 0 || line_size < 0 || item_size < 0 || fifth_size < 0 || count < 0) return std::nullopt;
    // One run, two line entries and no items put the characters at 76 + 10 + 16 = 102.
    const int64_t at = int64_t{packed_header_size} + run_size + line_size + item_size + fifth_size;
    if (at + count > static_cast<int64_t>(record.size())) return std::nullopt;
    return text_of(record.subspan(static_cast<size_t>(at), static_cast<size_t>(count)));
}

}  // namespace qs

/*
 * Hands out button records from two places: a table in memory for the system buttons, and the
 * button record of a world, read and decoded afresh at each request. The table is filled in two
 * steps: btn_startup creates it with the video controls, and btn_init_standard adds the standard
 * buttons with the default text style of the running piece's world. Until then their entries are
 * blank records. The default button of a piece and the sound of a state are worked out on top of
 * these lookups.
 */
#include "presentation/buttons/button_table.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>

#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/worlds.h"
#include "foundation/messages/alerts.h"
#include "foundation/utilities/os_version.h"
#include "presentation/text/style_lists.h"

namespace qs {

namespace {

constexpr AlertNumber old_button_data_alert{122};
constexpr int32_t old_button_data_subtext = 1;

// Items of a world's button record below the first file button.
constexpr uint16_t version_item = 1;
// A record or version item that is not there counts as this version; a 2-byte item as version 1.
constexpr uint16_t unstated_version = 6;
constexpr uint16_t two_byte_item_version = 1;

// The pictures of the video control buttons: two 27 x 26 images each, normal above pressed.
constexpr int32_t first_video_bitmap = 211;
constexpr int16_t video_button_width = 27;
constexpr int16_t video_button_height = 26;

constexpr uint8_t all_taken = part_bit::picture_taken | part_bit::label_taken | part_bit::sound_taken;

using SystemTable = std::array<ButtonRecord, system_button_count>;
// Null before btn_startup and after btn_shutdown; btn_record and btn_init_standard test for that,
// while the fill functions expect it to exist.
std::unique_ptr<SystemTable> table;

// A record with every part of states 1 to 7 taken and state 0 owning nothing yet.
ButtonRecord blank_record(uint8_t flags, uint16_t look, int16_t width, int16_t height) {
    ButtonRecord record;
    record.flags = flags;
    record.look = look;
    record.width = width;
    record.height = height;
    // Taken parts lead btn_resolve_state back to state 0 unless a later step gives a state its
    // own. State 0 gets no taken bit, as nothing lies behind it.
    for (int s = 1; s < drawing_state_count; ++s) record.states[static_cast<size_t>(s)].parts = all_taken;
    return record;
}

void give_picture(ButtonRecord& record, DrawingState state, uint8_t index) {
    ButtonState& look = record.state(state);
    // The taken bit has to go, since btn_resolve_state passes over a state that carries it,
    // whatever its has-bit says. Label and sound bits stay as they were.
    look.parts = static_cast<uint8_t>((look.parts & ~part_bit::picture_taken) | part_bit::has_picture);
    look.picture_index = index;
}

void give_pictures(ButtonRecord& record, std::initializer_list<DrawingState> states) {
    uint8_t index = 0;
    for (const DrawingState state : states) give_picture(record, state, index++);
}

void give_label(ButtonRecord& record, LabelAlignment alignment, StyleNumber style) {
    ButtonState& look = record.state(DrawingState::normal);
    look.parts |= part_bit::has_label;
    look.alignment = static_cast<uint8_t>(alignment);
    // A stored 0 would mean the world's default style, so style 0 becomes 1.
    look.label_style = static_cast<uint16_t>(style == 0 ? 1 : style);
}

// The flags are button_flag bits: 0x0A is native with label_moves, 0x74 is bitmap_strip with
// check_box, picture_beside and shaped, and 0x72 has native in place of bitmap_strip.
struct StandardButton {
    uint16_t number;
    uint8_t flags;
    uint16_t look;
    int16_t size;  // square; 0 sizes the button by its label
};

// Bitmaps 226 to 229 hold six square images: normal, pressed, disabled, checked, checked pressed, checked disabled.
constexpr std::array<StandardButton, 9> standard_buttons{{
    {system_button::windows, 0x0A, static_cast<uint16_t>(ButtonKind::win_classic_push), 0},
    {system_button::macintosh, 0x02, static_cast<uint16_t>(ButtonKind::mac_push), 0},
    {system_button::windows_check_box, 0x74, 227, 13},
    {system_button::macintosh_check_box, 0x74, 226, 12},
    {system_button::windows_radio, 0x74, 229, 13},
    {system_button::macintosh_radio, 0x74, 228, 12},
    {system_button::windows95, 0x0A, static_cast<uint16_t>(ButtonKind::win95_push), 0},
    {system_button::windows95_check_box, 0x72, static_cast<uint16_t>(ButtonKind::win95_check), 13},
    {system_button::windows95_radio, 0x72, static_cast<uint16_t>(ButtonKind::win95_radio), 12},
}};

bool is_push(uint16_t number) {
    return number == system_button::windows || number == system_button::macintosh || number == system_button::windows95;
}

void fill_standard(StyleNumber style) {
    using enum DrawingState;
    for (const StandardButton& standard : standard_buttons) {
        ButtonRecord record = blank_record(standard.flags, standard.look, standard.size, standard.size);
        const bool native_toggle =
            standard.number == system_button::windows95_check_box || standard.number == system_button::windows95_radio;
        if (native_toggle) {
            give_pictures(record, {normal, pointer_over, pressed, disabled, checked, checked_pointer_over,
                                   checked_pressed, checked_disabled});
        } else {
            // States 1 and 5 are left out and keep their picture taken: state 1 shows index 0 of
            // state 0, and state 5, finding state 1 taken too, shows index 3 of state 4.
            give_pictures(record, {normal, pressed, disabled, checked, checked_pressed, checked_disabled});
        }
        give_label(record, is_push(standard.number) ? LabelAlignment::centred : LabelAlignment::left, style);
        (*table)[standard.number] = record;
    }
}

void fill_video_controls() {
    for (uint16_t i = 0; i < system_button::video_control_count; ++i) {
        ButtonRecord record = blank_record(button_flag::bitmap_strip, static_cast<uint16_t>(first_video_bitmap + i),
                                           video_button_width, video_button_height);
        give_picture(record, DrawingState::normal, 0);
        give_picture(record, DrawingState::pressed, 1);
        (*table)[system_button::first_video_control + i] = record;
    }
}

// The whole item; empty when it is missing.
Bytes item_of(RecordRef record, uint16_t tag) {
    Bytes bytes(fg_get_length(record, tag));
    if (fg_get_block(record, tag, bytes) < bytes.size()) return {};
    return bytes;
}

RecordRef button_record_of(WorldNumber world) {
    const WorldSlot* slot = nd_world(world);
    return {world, slot ? slot->header.record(header_word::buttons) : RecordNumber{0}};
}

}  // namespace

bool btn_startup() {
    table = std::make_unique<SystemTable>();
    fill_video_controls();
    return true;
}

void btn_shutdown() { table.reset(); }

uint16_t btn_table_version(WorldNumber world) {
    const RecordRef id = button_record_of(world);
    if (!id) return unstated_version;
    const Bytes item = item_of(id, version_item);
    if (item.empty()) return unstated_version;
    // This test must precede the u16 read, which would otherwise take those two bytes for the
    // version itself.
    if (item.size() == 2) return two_byte_item_version;
    // A 1-byte item states no version at all, and counts as old.
    ByteReader in{item};
    const uint16_t version = in.u16();
    return in.ok() ? version : 0;
}

void btn_init_standard(WorldNumber world) {
    if (btn_table_version(world) < current_button_version) {
        (void)msg_alert(old_button_data_alert, old_button_data_subtext);
    }
    // Other worlds leave the table alone, as its labels use the running piece's style. A repeated
    // call rebuilds the nine standard entries and leaves the video controls.
    if (world == running_piece_world && table) fill_standard(txt_default_style(world));
}

std::optional<ButtonRecord> btn_record(ButtonId id) {
    if (btn_is_system(id)) {
        if (!table) return std::nullopt;
        return (*table)[btn_number(id)];
    }
    const RecordRef record = button_record_of(btn_world(id));
    if (!record) return std::nullopt;
    return ButtonRecord::decode(item_of(record, btn_number(id)));
}

bool btn_valid(ButtonId id) { return btn_is_system(id) || btn_record(id).has_value(); }

ButtonId btn_get_default_id(WorldNumber world) {
    const uint16_t shell_default = ut_new_shell() ? system_button::windows95 : system_button::windows;
    PropertyAccess item = nd_lock_prop(icon_id(world, icon_number::root), tag::piece::default_button);
    // A piece that names no default button has the shell's, and keeps it unnamed.
    if (!item || item.length() < sizeof(ButtonId)) return btn_make_id(world, shell_default);
    const MutableByteSpan data = item.data();
    ByteReader in{data};
    const ButtonId stored = in.u32();
    // Only the number of the stored id goes into the result; the world is the caller's.
    if (btn_valid(stored)) return btn_make_id(world, btn_number(stored));
    ByteWriter out;
    // The upper half of the id is kept and the lower replaced: 0x00030123 becomes 0x0003 followed
    // by the shell's number. The four bytes fit, as the length was tested above.
    out.u32((stored & 0xFFFF0000u) | shell_default);
    const Bytes fixed = out.take();
    std::copy(fixed.begin(), fixed.end(), data.begin());
    item.mark_changed();
    return btn_make_id(world, shell_default);
}

std::optional<ChunkList> btn_state_sound(ButtonId id, DrawingState state) {
    const std::optional<ButtonRecord> record = btn_record(id);
    if (!record || record->sound_record == 0) return std::nullopt;
    const DrawingState source = btn_resolve_state(*record, state, ButtonPart::sound);
    // The lookup can end at a state with no sound of its own, such as a state 0 without one, and
    // then there is nothing to play.
    if (!record->state(source).has(ButtonPart::sound)) return std::nullopt;
    const RecordRef sounds{btn_world(id), record->sound_record};
    // Items count from 1, by the resolved state: pressed, state 2, has its sound in item 3, and
    // checked_pressed reads item 3 as well when its own sound is taken and that of pressed is not.
    const auto item = static_cast<uint16_t>(state_index(source) + 1);
    const Bytes bytes = item_of(sounds, item);
    if (bytes.empty()) return std::nullopt;
    ByteReader in{bytes};
    auto items = set_decode<int32_t>(in);
    if (!items) return std::nullopt;
    ChunkList list{std::move(*items)};
    // The list belongs to icon 0 of the button's own world, whichever icon asked for the sound.
    chk_set_owner(list, icon_id(btn_world(id), 0));
    return list;
}

}  // namespace qs

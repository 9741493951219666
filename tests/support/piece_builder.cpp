/*
 * Collects a description of a piece in memory and turns it into the numbered records of a file.
 * The calls that add icons, links, variables, cursors and the like just fill maps and vectors;
 * nothing is laid out until records() runs. That method works on a local Made, in which each table
 * takes the next record number and writes it in the world header, so the header is encoded after
 * the tables. Names are stored before icons, since a node holds its title's offset. Records added
 * by the caller get their numbers at once, from a separate range, so icon data can name them
 * early.
 */
#include "support/piece_builder.h"

#include <algorithm>
#include <stdexcept>

#include "engine/display/engine_objects.h"
#include "foundation/containers/hash_table.h"
#include "foundation/containers/sets.h"
#include "foundation/containers/string_area.h"
#include "foundation/containers/tagged_group.h"
#include "foundation/files/file_ref_set.h"
#include "foundation/files/file_spec.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_block.h"
#include "platform/gfx/geometry_codec.h"
#include "platform/os/codepage.h"
#include "presentation/text/style_record.h"
#include "support/store_builder.h"
#include "support/word_sets.h"

namespace qs::test {

namespace {

// Two 16-bit icon numbers, the first icon of the entry list and the first of the exit list.
constexpr size_t framework_lists_size = 4;

// The ordinary list gets index 0, so the result indexes Built::lists directly. The enumerators
// have to stay consecutive from ordinary on, as write_node takes lists 1 and 2 for a Framework's
// heads.
size_t list_index(ChildList list) { return static_cast<size_t>(list) - static_cast<size_t>(ChildList::ordinary); }

// A name table: a header whose second word is the used length, then NUL-terminated names.
class NameTable {
public:
    // The offset counts from the start of the table, header included, so the first name is at
    // sa_header_size and offset 0 stays free to mean "no name". After "Ab", which takes three
    // bytes with its NUL, the next name is at sa_header_size + 3.
    uint32_t add(const std::string& name) {
        const auto offset = static_cast<uint32_t>(sa_header_size + names_.size());
        names_.insert(names_.end(), name.begin(), name.end());
        names_.push_back(0);
        return offset;
    }
    bool empty() const { return names_.empty(); }
    Bytes bytes() const {
        ByteWriter out;
        // The used length counts the header too, in step with the offsets that add() gives out.
        out.u32(0).u32(static_cast<uint32_t>(sa_header_size + names_.size())).bytes(names_);
        return out.take();
    }

private:
    Bytes names_;
};

// A tagged group made by the player's own group code.
Bytes stored_group(const std::map<PropertyTag, Bytes>& items) {
    const MemHandle group = mg_new();
    for (const auto& [tag, data] : items) {
        if (!mg_set_ex(group, tag, data.data(), data.size(), GroupLimit::none)) throw std::runtime_error("group");
    }
    Bytes bytes;
    {
        // The lock has its own scope so that it is released before the group is freed. Just the
        // length that the group itself reports is copied, which need not be the whole locked
        // block.
        const MemLock lock{group};
        bytes = copy_of(lock.bytes().first(mg_size(lock.bytes())));
    }
    mg_free(group);
    return bytes;
}

// The table that a piece without styles of its own stores: no styles, an empty font block and font-name block.
Bytes empty_style_record() {
    // The fields before the font block take 24 bytes: three words, three longs, a word and four
    // zeros (6 + 12 + 2 + 4). A field added or removed below must change this offset as well.
    constexpr int32_t font_block_offset = 24;
    constexpr int32_t font_block_size = 4;
    ByteWriter out;
    out.i16(style_record_type).i16(0).i16(0).i32(font_block_offset).i32(0).i32(font_block_size).i16(0).zeros(4);
    out.i16(0).i16(0);  // font block
    out.i16(0).i16(0);  // font-name block
    return out.take();
}

uint32_t node_header_of(const IconSpec& spec, uint32_t title_ref) {
    // The title offset is split around the two flag bits: its bits 20 and 21 move up to 22 and 23,
    // leaving 20 and 21 to header_flags. Offset 0x100005 becomes 0x400005. Offset bits above 21
    // are dropped.
    const uint32_t reference = (title_ref & node_header::title_low_bits) | (title_ref & 0x300000) << 2;
    return uint32_t{static_cast<uint8_t>(spec.kind)} << node_header::kind_shift |
           uint32_t{spec.common_type} << node_header::common_type_shift | spec.header_flags | reference;
}

}  // namespace

// Picks the kind data or the common data by the selector's class, and lengthens it with zeros when
// the selector reaches past its end. Bytes already there outside the selector's field are kept.
IconSpec& IconSpec::with(PropertySelector selector, uint32_t value) {
    const size_t offset = selector.offset();
    switch (selector.kind()) {
        case SelectorClass::common_bits:
        case SelectorClass::kind_bits: {
            Bytes& part = selector.kind() == SelectorClass::kind_bits ? kind_data : common;
            if (part.size() <= offset) part.resize(offset + 1);
            // Clears the field's bits, then sets them from the value; bits of the value that do
            // not fit the mask are lost. With mask 0x0C, shift 2 and value 2, a byte 0xFF becomes
            // 0xF3 and then 0xFB.
            part[offset] = static_cast<uint8_t>((part[offset] & ~selector.mask()) |
                                                ((value << selector.shift()) & selector.mask()));
            break;
        }
        case SelectorClass::common_raw:
        case SelectorClass::kind_raw: {
            Bytes& part = selector.kind() == SelectorClass::kind_raw ? kind_data : common;
            if (part.size() < offset + selector.count()) part.resize(offset + selector.count());
            // Low byte first: value 0x0102 with a count of 2 is stored as 02 01.
            for (size_t n = 0; n < selector.count(); ++n) part[offset + n] = static_cast<uint8_t>(value >> (8 * n));
            break;
        }
        case SelectorClass::computed: throw std::invalid_argument("a computed selector stores nothing");
    }
    return *this;
}

// Writing past the end fills the gap with zeros, and the longer kind data goes into the node as it
// is, since write_node does not cut it.
IconSpec& IconSpec::with_kind_byte(size_t offset, uint8_t value) {
    if (kind_data.size() <= offset) kind_data.resize(offset + 1);
    kind_data[offset] = value;
    return *this;
}

IconSpec& IconSpec::with_common_byte(size_t offset, uint8_t value) {
    if (common.size() <= offset) common.resize(offset + 1);
    common[offset] = value;
    return *this;
}

// The four words start at byte 1, and byte 0 keeps what it had. The response type should be one
// whose common data is at least 9 bytes long, because write_node cuts the rest.
IconSpec& IconSpec::with_area(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    ByteWriter out;
    out.i16(left).i16(top).i16(right).i16(bottom);
    for (size_t i = 0; i < out.size(); ++i) with_common_byte(1 + i, out.view()[i]);
    return *this;
}

IconSpec& IconSpec::branching(uint32_t branch) { return with(selector::response::branch, branch); }

IconSpec& IconSpec::with_property(PropertyTag tag, Bytes data) {
    properties[tag] = std::move(data);
    return *this;
}

// Sets the flag and the property together, so that the node does not announce a calculation that
// its properties lack.
IconSpec& IconSpec::calculation(Bytes compiled) {
    header_flags |= node_header::has_calculation;
    return with_property(tag::expression::calculation, std::move(compiled));
}

IconSpec& IconSpec::with_link_name(std::string name) {
    link_name = std::move(name);
    return *this;
}

// The number is tested later, when add() takes the spec; 0 or a number in use throws there.
IconSpec& IconSpec::with_number(IconNumber n) {
    number = n;
    return *this;
}

// Low byte first, so link 0x0102 puts 02 in byte 0 and 01 in byte 1.
IconSpec& IconSpec::linked(LinkNumber link) {
    with_kind_byte(0, static_cast<uint8_t>(link));
    return with_kind_byte(1, static_cast<uint8_t>(link >> 8));
}

IconSpec& IconSpec::with_graphics(RecordNumber record) {
    with_kind_byte(4, static_cast<uint8_t>(record));
    return with_kind_byte(5, static_cast<uint8_t>(record >> 8));
}

// Twelve bytes are enough for linked() and with_graphics() to write without lengthening the data.
// A Framework gets just the space for its two list heads, which write_node fills in.
IconSpec icon_of(IconKind kind, std::string title) {
    IconSpec spec;
    spec.kind = kind;
    spec.title = std::move(title);
    // Every kind has data that the engine reads; a handful of zero bytes stands for its defaults.
    spec.kind_data.assign(kind == IconKind::framework ? framework_lists_size : 12, 0);
    return spec;
}

IconSpec display(std::string title) { return icon_of(IconKind::display, std::move(title)); }
IconSpec interaction(std::string title) { return icon_of(IconKind::interaction, std::move(title)); }
IconSpec decision(std::string title) { return icon_of(IconKind::decision, std::move(title)); }
IconSpec map(std::string title) { return icon_of(IconKind::map, std::move(title)); }
IconSpec framework(std::string title) { return icon_of(IconKind::framework, std::move(title)); }
IconSpec calc(std::string title) { return icon_of(IconKind::calc, std::move(title)); }
IconSpec wait(std::string title) { return icon_of(IconKind::wait, std::move(title)); }
IconSpec navigate(std::string title) { return icon_of(IconKind::navigate, std::move(title)); }

// The type goes in common_type, from which write_node takes the length of the common data; the
// kind is that of the attached icon itself.
IconSpec response(ResponseType type, std::string title, IconKind kind) {
    IconSpec spec = icon_of(kind, std::move(title));
    spec.common_type = static_cast<uint8_t>(type);
    return spec;
}

Bytes stored_text(std::string_view text) {
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// A path that gives no reference throws here, so a test does not go on with an empty one.
Bytes stored_file_reference(std::string_view path) {
    FileRefSet set;
    if (failed(set.SetFromSpec(FileSpec{path}))) throw std::runtime_error("no reference to " + std::string{path});
    ByteWriter out;
    set.Write(out);
    return out.take();
}

// A 12-byte head (a zero, the period, the mask) and then 6 bytes for each event. The mask has one
// bit for each kind of event present, so kinds 1, 3 and 1 give mask 10 but still three entries. A
// kind has to be below 32 to have a bit.
Bytes stored_dependencies(uint32_t period, const std::vector<std::pair<TriggerEvent, int32_t>>& events) {
    uint32_t mask = 0;
    for (const auto& [kind, value] : events) mask |= 1u << static_cast<int>(kind);
    ByteWriter out;
    out.i32(0).u32(period).u32(mask);
    for (const auto& [kind, value] : events) out.i16(static_cast<int16_t>(kind)).i32(value);
    return out.take();
}

// Four bytes an icon: its number, then the word that says the object is a display.
Bytes display_objects(std::initializer_list<IconNumber> icons) {
    ByteWriter out;
    for (const IconNumber number : icons) out.i16(static_cast<int16_t>(number)).i16(object_kind::display);
    return out.take();
}

Bytes stage_point(Point at) {
    ByteWriter out;
    write_point16(out, at);
    return out.take();
}

Bytes stage_rect(const Rect& rect) {
    ByteWriter out;
    write_rect16(out, rect);
    return out.take();
}

// Const because the handle itself does not change; it holds a pointer and a number, and the icon
// is looked up in the builder each time. So the handle outlasts further adds but not the builder,
// and a number without an icon throws.
const PieceBuilder::Icon& PieceBuilder::Icon::property(PropertyTag tag, Bytes data) const {
    builder_->icons_.at(number_).spec.properties[tag] = std::move(data);
    return *this;
}

// The three roots exist from the start and have no parent, so next_sibling gives them 0. They also
// mean that icons_ is not empty when records() asks for the highest number.
PieceBuilder::PieceBuilder() {
    icons_[icon_number::root].spec = map({});
    icons_[icon_number::library_root].spec = map({});
    icons_[icon_number::spare_root].spec = map({});
}

// Gives the icon its number, files it under that number and appends it to its parent's list, whose
// order becomes the sibling order in the file.
PieceBuilder::Icon PieceBuilder::add(IconNumber parent, ChildList list, IconSpec spec) {
    IconNumber number = spec.number.value_or(next_number_);
    while (!spec.number && icons_.count(number) != 0) ++number;
    // Number 0 means "no icon" in a node's parent, sibling and child words, so no icon may have
    // it.
    if (number == 0 || icons_.count(number) != 0) throw std::invalid_argument("icon number taken");
    // Automatic numbers go on after the highest one given so far. If the next was 5 and an icon
    // asks for 9, the following automatic one is 10; 5 to 8 stay free for icons that ask for them.
    next_number_ = std::max<IconNumber>(next_number_, static_cast<IconNumber>(number + 1));
    Built& built = icons_[number];
    built.spec = std::move(spec);
    built.parent = parent;
    icons_.at(parent).lists[list_index(list)].push_back(number);
    return {this, number};
}

PieceBuilder& PieceBuilder::setting(PropertySelector selector, uint32_t value) {
    icons_.at(icon_number::root).spec.with(selector, value);
    return *this;
}

PieceBuilder& PieceBuilder::link(LinkSpec spec) {
    links_.push_back(std::move(spec));
    return *this;
}

PieceBuilder& PieceBuilder::library(Bytes file_reference) {
    libraries_.push_back(std::move(file_reference));
    return *this;
}

// The size after adding is the number of the new variable, the same as the n + 1 that
// store_variables uses as its tag.
uint16_t PieceBuilder::variable(std::string name, Bytes initial_value) {
    variables_.push_back({std::move(name), std::move(initial_value)});
    return static_cast<uint16_t>(variables_.size());
}

uint16_t PieceBuilder::function(UserFunction spec) {
    functions_.push_back(std::move(spec));
    return static_cast<uint16_t>(functions_.size());
}

PieceBuilder& PieceBuilder::without_variable_hash() {
    variable_hash_ = false;
    return *this;
}

PieceBuilder& PieceBuilder::without_name_index() {
    name_index_ = false;
    return *this;
}

PieceBuilder& PieceBuilder::node_count(uint16_t count) {
    node_count_ = count;
    return *this;
}

PieceBuilder& PieceBuilder::styles(Bytes style_table) {
    styles_ = std::move(style_table);
    return *this;
}

// Encoded at once, so later changes to the caller's cursor have no effect. A second cursor with
// the same index replaces the first.
PieceBuilder& PieceBuilder::cursor(uint16_t index, const StoredCursor& cursor) {
    ByteWriter out;
    cursor.encode(out);
    cursors_[index] = out.take();
    return *this;
}

PieceBuilder& PieceBuilder::button(uint16_t number, const ButtonRecord& record) {
    ByteWriter out;
    record.encode(out);
    buttons_[number] = out.take();
    // Item 1 is the version, here 6. It is added just when there is none, so button_version wins
    // whether it is called before or after this.
    if (buttons_.count(1) == 0) buttons_[1] = Bytes{6, 0, 0, 0};
    return *this;
}

PieceBuilder& PieceBuilder::button_version(Bytes item) {
    buttons_[1] = std::move(item);
    return *this;
}

// The records as they are made, and the world header that names them.
struct PieceBuilder::Made {
    std::map<RecordNumber, Bytes> records;
    WorldHeader header;
    // Record numbers are given from here on, in the order of the store() calls; the world header's
    // own number is left out because its record is encoded at the end.
    RecordNumber next = world_header_record + 1;

    // Puts the bytes in the next record, which the header's word names.
    void store(HeaderWord word, Bytes bytes) {
        // Storing a word a second time makes a new record and points the header at it; the earlier
        // record stays in the file, unnamed by that word.
        header.words[word] = next;
        records[next++] = std::move(bytes);
    }
};

std::map<RecordNumber, Bytes> PieceBuilder::records() const {
    Made made;
    const IconNumber highest = icons_.rbegin()->first;
    // The tables indexed by icon number need a place for 0 up to the highest number. With 9 as the
    // highest, the count is 10; node_count(50) makes it 50, while node_count(4) changes nothing.
    const uint16_t count = std::max<uint16_t>(node_count_, static_cast<uint16_t>(highest + 1));
    made.header.words[header_word::node_count] = count;
    const std::map<IconNumber, uint32_t> title_refs = store_names(made, count);
    made.store(header_word::text_styles, styles_ ? *styles_ : empty_style_record());
    if (!variables_.empty()) store_variables(made);
    if (!cursors_.empty()) made.store(header_word::cursors, stored_group(cursors_));
    if (!buttons_.empty()) made.store(header_word::buttons, stored_group(buttons_));
    // Links and libraries are stored together, so a piece with just one of them has an empty table
    // for the other.
    if (!links_.empty() || !libraries_.empty()) store_library_links(made);
    if (!functions_.empty()) store_functions(made);
    // Coming after the tables above, an extra record takes over a word that one of them has set.
    // The node and property blocks come later still, so for a group that has icons theirs win.
    for (const auto& [word, bytes] : extra_records_) made.store(word, bytes);
    store_icons(made, title_refs);

    // The made records must stay below the caller's own range. Here next is the first unused
    // number, so reaching 30000 exactly is still allowed: the last one used is 29999.
    if (made.next > first_own_record) throw std::length_error("records");
    std::map<RecordNumber, Bytes> records = std::move(made.records);
    records.insert(own_records_.begin(), own_records_.end());
    // Encoded here because each store() before this point has changed the header's words.
    records[world_header_record] = encode_world_header(made.header);
    // The indexes are added to the complete map, encoded header included, so this has to come
    // last.
    if (!indexed_texts_.empty() || !keywords_.empty()) add_word_indexes(records, indexed_texts_, keywords_);
    return records;
}

// Titles, link names and the tables indexed by icon number; the title of each icon, as an offset in the name table.
std::map<IconNumber, uint32_t> PieceBuilder::store_names(Made& made, uint16_t count) const {
    NameTable titles;
    NameTable link_names;
    std::map<IconNumber, uint32_t> title_refs;
    // Both tables have an entry for each number below the count; a number without an icon, or an
    // icon without a title, keeps a zero hash.
    std::vector<uint32_t> flag_words(count);
    std::vector<uint16_t> hashes(count);
    for (const auto& [number, built] : icons_) {
        if (!built.spec.title.empty()) {
            title_refs[number] = titles.add(built.spec.title);
            hashes[number] = nd_name_hash(built.spec.title);
        }
        // The link name's offset takes the upper 24 bits and the flag bit 0: offset 8 gives 0x800,
        // with the flag 0x801. The assignment has to come first, as it would wipe out the flag.
        if (!built.spec.link_name.empty()) flag_words[number] = link_names.add(built.spec.link_name) << 8;
        if (built.spec.world_flag) flag_words[number] |= 1;
    }
    made.store(header_word::name_table, titles.bytes());
    ByteWriter flags;
    for (uint32_t word : flag_words) flags.u32(word);
    made.store(header_word::flag_table, flags.take());
    if (!link_names.empty()) made.store(header_word::link_names, link_names.bytes());
    if (name_index_) {
        ByteWriter index;
        for (uint16_t hash : hashes) index.u16(hash);
        made.store(header_word::name_index, index.take());
    }
    return title_refs;
}

void PieceBuilder::store_library_links(Made& made) const {
    NameTable link_item_names;
    std::vector<LinkItem> items;
    for (const LinkSpec& spec : links_) {
        // Offset 0 marks a link without a name; it cannot be mistaken for a real one, which lies
        // after the table's header.
        const auto offset = static_cast<int32_t>(spec.name.empty() ? 0 : link_item_names.add(spec.name));
        items.push_back({link_flag::in_use, spec.library, spec.icon, static_cast<int16_t>(spec.kind), offset});
    }
    made.store(header_word::link_table, lib_encode_link_table(items));
    made.store(header_word::link_item_names, link_item_names.bytes());
    std::vector<LibraryListElement> elements;
    std::map<PropertyTag, Bytes> files;
    for (size_t n = 0; n < libraries_.size(); ++n) {
        // Numbers follow the order of the library() calls: with a first number of 2, the second
        // library is 3. LinkSpec::library has to use the same numbers.
        const auto number = static_cast<LibraryNumber>(first_library_number + n);
        elements.push_back({library_flag::in_use, number});
        // A library given without a reference stays in the list, so those after it keep their
        // numbers, but it has no item in the file group.
        if (!libraries_[n].empty()) files[static_cast<PropertyTag>(number)] = libraries_[n];
    }
    made.store(header_word::library_list, lib_encode_library_list(elements));
    if (!files.empty()) made.store(header_word::library_files, stored_group(files));
}

// Up to four groups share one tag for each function, its number from 1. The name is stored for
// each function; the other groups hold an item just where the function has that part, and a group
// that would be empty is not stored.
void PieceBuilder::store_functions(Made& made) const {
    std::map<PropertyTag, Bytes> names, signatures, libraries, exports;
    for (size_t index = 0; index < functions_.size(); ++index) {
        const auto tag = static_cast<PropertyTag>(index + 1);
        const UserFunction& function = functions_[index];
        names[tag] = stored_text(function.name);
        if (!function.signature.empty()) signatures[tag] = stored_text(function.signature);
        if (!function.library.empty()) libraries[tag] = function.library;
        if (!function.export_name.empty()) exports[tag] = stored_text(function.export_name);
    }
    made.store(header_word::function_names, stored_group(names));
    if (!signatures.empty()) made.store(header_word::function_signatures, stored_group(signatures));
    if (!libraries.empty()) made.store(header_word::function_libraries, stored_group(libraries));
    if (!exports.empty()) made.store(header_word::function_exports, stored_group(exports));
}

// Node and property blocks, group by group.
void PieceBuilder::store_icons(Made& made, const std::map<IconNumber, uint32_t>& title_refs) const {
    for (unsigned group = 0; group < icon_group_count; ++group) {
        // The high byte of an icon number is its group, so group 1 holds the icons 256 to 511. The
        // map is sorted, which makes each group one run of it.
        const auto first = icons_.lower_bound(static_cast<IconNumber>(group << 8));
        const auto last = icons_.lower_bound(static_cast<IconNumber>((group + 1) << 8));
        // A group without icons gets neither block.
        if (first == last) continue;
        ByteWriter nodes;
        nodes.zeros(node_offsets_size);
        // One node of zeros comes right after the offsets, and each slot points at it at first. A
        // number without an icon then leads to an empty node and not into the offset table;
        // write_node redirects the slots in use.
        const size_t zero_node = nodes.position();
        nodes.zeros(node_fixed_size);
        for (unsigned slot = 0; slot < icon_group_slots; ++slot) nodes.seek(2 * slot).u16(zero_node);
        // Back to the end, since filling in the slots has moved the writing position.
        nodes.seek(nodes.size());
        // One place for each slot; an icon without properties leaves its place empty, so the
        // others keep theirs.
        std::vector<Bytes> groups(icon_group_slots);
        for (auto it = first; it != last; ++it) {
            const auto& [number, built] = *it;
            const auto title_ref = title_refs.count(number) != 0 ? title_refs.at(number) : 0;
            write_node(nodes, number, built, title_ref);
            if (!built.spec.properties.empty()) groups[slot_of(number)] = stored_group(built.spec.properties);
        }
        // The slots hold 16-bit offsets, so a longer block could have nodes that they cannot
        // reach.
        if (nodes.size() > 0xFFFF) throw std::length_error("node block");
        made.store(header_word::node_block(group), nodes.take());
        made.store(header_word::property_block(group), pb_encode(groups));
    }
}

// The icon's node at the end of its group's block, and its slot pointing at it. A Framework's kind data begins with
// the heads of its entry and exit lists.
void PieceBuilder::write_node(ByteWriter& nodes, IconNumber number, const Built& built, uint32_t title_ref) const {
    const IconSpec& spec = built.spec;
    // A copy, because the list heads are known just when the piece is laid out and the spec has to
    // stay as it was for another call of records().
    Bytes kind_data = spec.kind_data;
    if (spec.kind == IconKind::framework) {
        if (kind_data.size() < framework_lists_size) kind_data.resize(framework_lists_size);
        // List 1 goes in bytes 0-1 and list 2 in bytes 2-3, low byte first, over whatever the spec
        // had there. An entry list that starts with icon 0x0123 gives 23 01; an empty list gives
        // 0.
        for (size_t list = 1; list < 3; ++list) {
            const IconNumber head = built.lists[list].empty() ? 0 : built.lists[list].front();
            kind_data[2 * (list - 1)] = static_cast<uint8_t>(head);
            kind_data[2 * (list - 1) + 1] = static_cast<uint8_t>(head >> 8);
        }
    }
    Bytes common = spec.common;
    // The kind data follows directly, with no length or offset stored between, so the common data
    // must have exactly the type's length.
    common.resize(nd_common_length(spec.common_type));
    // The slot gets the present end of the block, then writing goes on from that end. Overwriting
    // a slot does not change the size, so both calls of size() give the same offset.
    nodes.seek(2 * slot_of(number)).u16(static_cast<uint16_t>(nodes.size())).seek(nodes.size());
    // After the header come the parent, the next sibling and the first ordinary child, each 0 when
    // there is none.
    nodes.u32(node_header_of(spec, title_ref)).u16(built.parent).u16(next_sibling(number, built.parent));
    nodes.u16(built.lists[0].empty() ? 0 : built.lists[0].front()).bytes(common).bytes(kind_data);
}

// The icon after this one in whichever of its parent's lists holds it; 0 at the end, or without a parent.
IconNumber PieceBuilder::next_sibling(IconNumber number, IconNumber parent) const {
    if (parent == 0) return 0;
    // Each list is its own chain. With 4 and 7 in the ordinary list and 5 in the entry list, 4
    // gives 7, while 7 and 5 both give 0.
    for (const auto& list : icons_.at(parent).lists) {
        const auto at = std::find(list.begin(), list.end(), number);
        if (at != list.end()) return at + 1 == list.end() ? 0 : *(at + 1);
    }
    return 0;
}

// One text for each icon: a second call replaces the words of the first.
PieceBuilder& PieceBuilder::indexed_text(IconNumber icon, std::string words) {
    indexed_texts_[icon] = std::move(words);
    return *this;
}

PieceBuilder& PieceBuilder::keywords(IconNumber icon, std::vector<std::string> keywords) {
    keywords_[icon] = std::move(keywords);
    return *this;
}

// Stores the names and values as groups by variable number, and the values once more as a plain
// array in which variable 3 starts at byte 44 (two values of 22 bytes before it).
void PieceBuilder::store_variables(Made& made) const {
    constexpr size_t value_size = 22;
    constexpr size_t key_limit = 40;
    std::map<PropertyTag, Bytes> names;
    std::map<PropertyTag, Bytes> values;
    ByteWriter flat;
    HashTable table;
    if (!ht_create(table, static_cast<uint32_t>(variables_.size()))) throw std::runtime_error("hash table");
    for (size_t n = 0; n < variables_.size(); ++n) {
        const auto id = static_cast<PropertyTag>(n + 1);
        const Variable& v = variables_[n];
        names[id] = stored_text(v.name);
        Bytes value = v.initial_value;
        // A shorter value is filled up with zeros and a longer one cut, which keeps the array's
        // entries at equal distances.
        value.resize(value_size);
        values[id] = value;
        flat.bytes(value);
        // A deleted variable keeps its number, name and value, so those after it do not shift, but
        // it has no key in the hash table. Keys are in capitals and at most 40 characters long.
        if (v.name != "%" && !ht_insert(table, os::to_upper(v.name).substr(0, key_limit), id)) {
            throw std::runtime_error("hash table");
        }
    }
    made.store(header_word::variable_names, stored_group(names));
    made.store(header_word::initial_values_by_id, stored_group(values));
    made.store(header_word::initial_values, flat.take());
    if (variable_hash_) made.store(header_word::variable_hash, ht_stored_bytes(table));
}

// The total length is not set here; sound_chunks takes it from the samples when it is 0.
SoundHeader pcm_header() {
    SoundHeader header;
    header.chunk_size = 1000;
    header.channels = 1;
    header.default_align_bits = 8;
    header.bits_per_sample = 8;
    header.rate_code = 3;  // 11025 Hz
    return header;
}

// The header and sample records go into this builder at once and the spec holds just their
// numbers, so it has to be added to the same builder.
IconSpec PieceBuilder::sound(std::string title, SoundHeader header, ByteSpan samples) {
    return icon_of(IconKind::sound, std::move(title))
        .with_property(tag::icon::chunk_list, sound_chunks(std::move(header), samples));
}

RecordNumber PieceBuilder::add_field_record(const std::map<PropertyTag, Bytes>& items) {
    return add_record(stored_group(items));
}

// Makes the records and returns their list: a place for the owner, the header, then the data in
// order. With 2500 samples and a chunk size of 1000, the first sound of a builder has its header
// in record 30000 and its data in 30001 to 30003, of 1000, 1000 and 500 bytes.
Bytes PieceBuilder::sound_chunks(SoundHeader header, ByteSpan samples) {
    if (header.total_length == 0) header.total_length = static_cast<uint32_t>(samples.size());
    // At least 1, even without samples. Both lengths must be settled before the header is encoded
    // below.
    if (header.chunk_size == 0) header.chunk_size = std::max<uint32_t>(1, static_cast<uint32_t>(samples.size()));
    Set32 list;
    (void)set_add32(list, 0);  // the owner, which opening the list sets
    (void)set_add32(list, add_record(header.encode()));
    for (size_t at = 0; at < samples.size(); at += header.chunk_size) {
        const ByteSpan part = samples.subspan(at, std::min<size_t>(header.chunk_size, samples.size() - at));
        (void)set_add32(list, add_record(Bytes(part.begin(), part.end())));
    }
    ByteWriter out;
    set_encode(out, list);
    return out.take();
}

// Own records are not removed, so the count gives the next free number: 30000, then 30001 and so
// on.
RecordNumber PieceBuilder::add_record(Bytes bytes) {
    const auto number = static_cast<RecordNumber>(first_own_record + own_records_.size());
    own_records_[number] = std::move(bytes);
    return number;
}

// One record for each word, the last one given; records() decides how it stands against the
// builder's own tables.
PieceBuilder& PieceBuilder::record(HeaderWord word, Bytes bytes) {
    extra_records_[word] = std::move(bytes);
    return *this;
}

Bytes PieceBuilder::file(std::string_view type) const {
    StoreImage image;
    image.type = type;
    // The map made by records() lives until the loop ends, so its bytes can be moved out. The
    // records go into the store in rising order of number, the world header first.
    for (auto& [number, bytes] : records()) image.records.push_back({number, std::move(bytes)});
    return build_store(image);
}

Bytes encode_world_header(const WorldHeader& header) {
    ByteWriter out;
    header.encode(out);
    return out.take();
}

}  // namespace qs::test

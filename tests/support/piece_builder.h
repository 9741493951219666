// Pieces and libraries made from a description of icons, for tests, benchmarks and the sample course:
//
//     PieceBuilder piece;
//     auto intro = piece.root().add(map("Intro"));
//     intro.add(display("Title"));
//     auto quiz = intro.add(interaction("Capital?"));
//     quiz.add(response(ResponseType::text_entry, "Paris"));
//     PieceRecords records;  records.add(1, piece.records());
//
// The builder writes every record the player reads through the player's own codecs, so tests also check each
// stored form once against bytes written out by hand. It is no part of the player.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/triggers/triggers.h"
#include "foundation/flowline/library_links.h"
#include "foundation/flowline/node_record.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/flowline/selectors.h"
#include "foundation/flowline/world_header.h"
#include "media/sound/sound_header.h"
#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"
#include "presentation/buttons/button_record.h"
#include "presentation/stage/stored_cursor.h"

namespace qs::test {

// One icon as an author made it.
struct IconSpec {
    IconKind kind = IconKind::none;
    std::string title;
    uint8_t common_type = 0;
    Bytes common;               // cut or zero-filled to the type's length
    Bytes kind_data;            // as long as it is; a Framework's first four bytes are its entry and exit lists
    uint32_t header_flags = 0;  // node header bits 20 and 21
    std::map<PropertyTag, Bytes> properties;
    std::string link_name;             // the icon's own name for library links
    bool world_flag = false;           // bit 0 of its word in the per-icon flag table
    std::optional<IconNumber> number;  // a number of its own; the next free one otherwise

    // Stores a value where a selector of class 1 to 4 reads it.
    IconSpec& with(PropertySelector selector, uint32_t value);
    IconSpec& with_kind_byte(size_t offset, uint8_t value);
    IconSpec& with_common_byte(size_t offset, uint8_t value);
    IconSpec& with_property(PropertyTag tag, Bytes data);
    IconSpec& with_link_name(std::string name);
    IconSpec& with_number(IconNumber n);
    // The icon's attached calculation, compiled (see CalculationCompiler), and the node bit that says it has one.
    IconSpec& calculation(Bytes compiled);
    // Links a Display, Interaction, Calc, Movie or Sound icon to library link n (kind data bytes 0-1).
    IconSpec& linked(LinkNumber link);
    // Gives a Display or Interaction icon the picture in record n as its graphics (kind data bytes 4-5).
    IconSpec& with_graphics(RecordNumber record);
    // A hot spot's, target area's, button's or hot object's stored area (response data bytes 1-8).
    IconSpec& with_area(int16_t left, int16_t top, int16_t right, int16_t bottom);
    // A response's branch: 0 try again, 1 exit, 2 continue, 3 return.
    IconSpec& branching(uint32_t branch);
};

IconSpec display(std::string title);
IconSpec interaction(std::string title);
IconSpec decision(std::string title);
IconSpec map(std::string title);
IconSpec framework(std::string title);
IconSpec calc(std::string title);
IconSpec wait(std::string title = {});
IconSpec navigate(std::string title);
IconSpec icon_of(IconKind kind, std::string title);
// An icon to attach to an Interaction, of the given response type.
IconSpec response(ResponseType type, std::string title, IconKind kind = IconKind::map);

// Values that icons keep in their properties: a text with its terminator; the reference of a file (made while the
// drives are there); the displays of icons, as hot objects and the objects of target areas name them; a point and a
// rectangle on the stage.
Bytes stored_text(std::string_view text);
Bytes stored_file_reference(std::string_view path);
// The dependency list of an expression: the period of its timer (0 for none), then each event that it waits on, with
// what the event is of (a variable, a key, an icon, a function).
Bytes stored_dependencies(uint32_t period, const std::vector<std::pair<TriggerEvent, int32_t>>& events);
Bytes display_objects(std::initializer_list<IconNumber> icons);
Bytes stage_point(Point at);
Bytes stage_rect(const Rect& rect);
// A sound's header for 8-bit mono at 11025 Hz, cut into records of 1000 bytes.
SoundHeader pcm_header();

// A library link as a piece stores it: the library (by its number in the piece's library list, from 2), the
// library icon's number and kind, and the link's name.
struct LinkSpec {
    LibraryNumber library = first_library_number;
    IconNumber icon = 0;
    IconKind kind = IconKind::display;
    std::string name;
};

class PieceBuilder {
public:
    class Icon {
    public:
        IconNumber number() const { return number_; }
        IconId id(WorldNumber world = 1) const { return icon_id(world, number_); }
        // Appends a child to the ordinary list, or to a Framework's entry or exit list.
        Icon add(IconSpec spec) const { return builder_->add(number_, ChildList::ordinary, std::move(spec)); }
        Icon add_entry(IconSpec spec) const { return builder_->add(number_, ChildList::entry, std::move(spec)); }
        Icon add_exit(IconSpec spec) const { return builder_->add(number_, ChildList::exit, std::move(spec)); }
        const Icon& property(PropertyTag tag, Bytes data) const;

    private:
        friend class PieceBuilder;
        Icon(PieceBuilder* builder, IconNumber number) : builder_(builder), number_(number) {}
        PieceBuilder* builder_;
        IconNumber number_;
    };

    PieceBuilder();

    Icon root() { return {this, icon_number::root}; }
    // A library's own icons are the children of icon 2.
    Icon library_root() { return {this, icon_number::library_root}; }
    Icon icon(IconNumber number) { return {this, number}; }
    // A setting of the whole piece, stored in the root icon.
    PieceBuilder& setting(PropertySelector selector, uint32_t value);

    // The links this piece makes, link 1 first, and the libraries they name (number 2 first).
    PieceBuilder& link(LinkSpec spec);
    PieceBuilder& library(Bytes file_reference);
    // A user variable of the file, numbered from 1 in the order they are added, with its stored initial value (22
    // bytes; none for a variable never assigned). A name "%" marks a deleted variable.
    uint16_t variable(std::string name, Bytes initial_value = {});
    // A function of a library that the file declares, numbered from 1 in the order they are added: its name ("%"
    // for a deleted one), its signature letters (empty to take the library's own), the library as a stored file
    // reference, and the export when it is not the function's own name.
    struct UserFunction {
        std::string name;
        std::string signature;
        Bytes library;
        std::string export_name;
    };
    uint16_t function(UserFunction spec);
    // No ready-made table of the variable names, so that the player builds its own.
    PieceBuilder& without_variable_hash();
    PieceBuilder& without_name_index();
    // A node count larger than the icons need.
    PieceBuilder& node_count(uint16_t count);
    // A record of the piece's own, such as a picture or the bitmap a picture refers to, numbered from
    // first_own_record on so that a picture can name the number before the file is made.
    static constexpr RecordNumber first_own_record = 30000;
    RecordNumber add_record(Bytes bytes);
    // A Sound icon with its sound: the header record (its lengths taken from the samples when they are 0) and the
    // samples cut into data records of the header's chunk size, listed in the icon's data records.
    IconSpec sound(std::string title, SoundHeader header, ByteSpan samples);
    // The same sound's records as a stored chunk list, for a record that names sounds (such as a button's).
    Bytes sound_chunks(SoundHeader header, ByteSpan samples);
    // A record of the piece that is a field group of the items given.
    RecordNumber add_field_record(const std::map<PropertyTag, Bytes>& items);
    // The piece's style table (see styled_text.h), in place of one without styles.
    PieceBuilder& styles(Bytes style_table);
    // A custom cursor of the piece, shown for cursor number index + 50.
    PieceBuilder& cursor(uint16_t index, const StoredCursor& cursor);
    // A button of the piece, numbered from 39; the piece's button record then states version 6 unless a version
    // item of its own is given (its stored bytes, such as a 2-byte item of old data).
    PieceBuilder& button(uint16_t number, const ButtonRecord& record);
    PieceBuilder& button_version(Bytes item);
    // A further record of the piece, named by a word of its world header.
    PieceBuilder& record(HeaderWord word, Bytes bytes);

    // The word indexes that the piece's builder makes for searching: the words of an icon's texts, and its
    // keywords.
    PieceBuilder& indexed_text(IconNumber icon, std::string words);
    PieceBuilder& keywords(IconNumber icon, std::vector<std::string> keywords);

    // The records of the file, record 1 the world header.
    std::map<RecordNumber, Bytes> records() const;
    // The whole file: a store of those records, of type "WPCR" for a piece or "WPLI" for a library.
    Bytes file(std::string_view type = "WPCR") const;

private:
    struct Built {
        IconSpec spec;
        IconNumber parent = 0;
        std::vector<IconNumber> lists[3];
    };
    Icon add(IconNumber parent, ChildList list, IconSpec spec);
    struct Made;
    std::map<IconNumber, uint32_t> store_names(Made& made, uint16_t count) const;
    void store_variables(Made& made) const;
    void store_library_links(Made& made) const;
    void store_functions(Made& made) const;
    void store_icons(Made& made, const std::map<IconNumber, uint32_t>& title_refs) const;
    void write_node(ByteWriter& nodes, IconNumber number, const Built& built, uint32_t title_ref) const;
    IconNumber next_sibling(IconNumber number, IconNumber parent) const;

    std::map<IconNumber, Built> icons_;
    std::vector<LinkSpec> links_;
    struct Variable {
        std::string name;
        Bytes initial_value;
    };
    std::vector<Variable> variables_;
    std::vector<UserFunction> functions_;
    bool variable_hash_ = true;
    std::vector<Bytes> libraries_;
    std::map<PropertyTag, Bytes> cursors_;
    std::map<PropertyTag, Bytes> buttons_;
    IconNumber next_number_ = icon_number::first_author;
    bool name_index_ = true;
    uint16_t node_count_ = 0;
    std::map<RecordNumber, Bytes> own_records_;
    std::optional<Bytes> styles_;
    std::map<HeaderWord, Bytes> extra_records_;
    std::map<IconNumber, std::string> indexed_texts_;
    std::map<IconNumber, std::vector<std::string>> keywords_;
};

// A header as stored; a test that wants a short one cuts record 1 of records().
Bytes encode_world_header(const WorldHeader& header);

}  // namespace qs::test

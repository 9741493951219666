/*
 * Connects the links stored in a world to icons in library files. lib_load_world reads the world's
 * link table and replaces the library numbers of its file with numbers of the shared entry list,
 * where worlds naming the same file meet in one entry. lib_open_world_libraries then opens the
 * entries' files in world slots and checks the links, after which lib_resolve_link can follow
 * them. Everything hangs on the one state made by lib_init. Unloading runs the other way: uses are
 * given back before the table that names them is dropped.
 */
#include "foundation/flowline/library_links.h"

#include <algorithm>
#include <memory>

#include "foundation/containers/string_area.h"
#include "foundation/containers/tagged_group.h"
#include "foundation/files/file_ref_set.h"
#include "foundation/flowline/icon_titles.h"
#include "foundation/flowline/nodes.h"
#include "foundation/flowline/property_tags.h"
#include "foundation/flowline/worlds.h"
#include "foundation/messages/alert_template.h"
#include "foundation/messages/alerts.h"
#include "foundation/messages/error_text.h"
#include "platform/os/codepage.h"

namespace qs {

namespace {

// One world's links. The name record is kept beside the names because they are attached to its
// handle.
struct WorldLinks {
    bool loaded = false;
    std::vector<LinkItem> items;
    HeldRecord name_record;
    StringArea names;
};

struct LibraryState {
    std::array<WorldLinks, world_slot_count> worlds;
    // Indexed by entry number; 0 and 1 stand for the list's header and are never entries.
    std::vector<std::optional<LibraryEntry>> entries;
    LibraryHooks hooks;
};
std::unique_ptr<LibraryState> state;

WorldLinks* links_of(WorldNumber world) {
    return state && world >= 1 && world <= highest_world ? &state->worlds[world] : nullptr;
}

bool names_checked() {
    return nd_get_property(icon_id(running_piece_world, icon_number::root), selector::piece::links_checked_by_name) !=
           0;
}

// The file a stored reference names; none when its forms name no file here.
std::optional<FileSpec> referenced_file(ByteSpan reference) {
    FileRefSet set;
    if (failed(set.Read(reference))) return std::nullopt;
    std::optional<FileSpec> file{std::in_place};
    bool converted = false;
    if (failed(file->SetFromRefSet(set, converted))) return std::nullopt;
    return file;
}

// Needs the state to be there. A hook replaces the whole test. Otherwise equal bytes are enough,
// and different bytes can still name one file, so both are turned into paths and compared. Two
// references that name no file here match by their bytes alone.
bool same_file(ByteSpan a, ByteSpan b) {
    if (state->hooks.same_file != nullptr) return state->hooks.same_file(a, b);
    if (std::equal(a.begin(), a.end(), b.begin(), b.end())) return true;
    const auto first = referenced_file(a);
    const auto second = referenced_file(b);
    return first && second && first->Equals(&*second);
}

}  // namespace

void lib_set_hooks(const LibraryHooks& hooks) {
    // Hooks given before lib_init are dropped, and lib_term forgets them with the rest of the
    // state.
    if (state) state->hooks = hooks;
}

bool lib_init() {
    if (!state) state = std::make_unique<LibraryState>();
    return true;
}

bool lib_list_init() {
    if (!lib_init()) return false;
    // Empties the entry list alone; the hooks and the worlds' link tables stay.
    state->entries.assign(first_library_number, std::nullopt);
    return true;
}

void lib_term() { state.reset(); }

std::optional<WorldNumber> lib_world_slot(LibraryNumber number) {
    // Slot 23 belongs to the user records, whatever the list holds.
    const int slot = number + 1;
    // Library 5 gets slot 6. Library 22 would get slot 23 and is refused, so lib_new_entry passes
    // over that number.
    if (number < first_library_number || slot > highest_world || slot == user_records_world) return std::nullopt;
    return static_cast<WorldNumber>(slot);
}

LibraryEntry* lib_get_entry(LibraryNumber number) {
    if (!state || number < first_library_number || static_cast<size_t>(number) >= state->entries.size()) return nullptr;
    auto& entry = state->entries[static_cast<size_t>(number)];
    return entry ? &*entry : nullptr;
}

// Takes the lowest free number, so the number of a freed entry comes back into use. Growing the
// list can move the entries: pointers and references to them must not be kept across this call.
LibraryEntry* lib_new_entry() {
    if (!state) return nullptr;
    for (LibraryNumber number = first_library_number; number < highest_world; ++number) {
        if (!lib_world_slot(number)) continue;
        if (static_cast<size_t>(number) >= state->entries.size()) state->entries.resize(number + 1u);
        auto& entry = state->entries[static_cast<size_t>(number)];
        if (entry) continue;
        entry = LibraryEntry{};
        entry->number = number;
        entry->flags = library_flag::in_use;
        return &*entry;
    }
    return nullptr;
}

void lib_free_entry(LibraryNumber number) {
    if (lib_get_entry(number) != nullptr) state->entries[static_cast<size_t>(number)].reset();
}

LibraryEntry* lib_find_entry_by_file(ByteSpan file_reference) {
    // An empty reference matches no entry, so two lists that both lack a file reference are not
    // joined by accident.
    if (!state || file_reference.empty()) return nullptr;
    for (auto& entry : state->entries) {
        if (entry && !entry->file_reference.empty() && same_file(entry->file_reference, file_reference)) return &*entry;
    }
    return nullptr;
}

void lib_for_each_entry(const std::function<bool(LibraryEntry&)>& visit) {
    if (!state) return;
    // Goes by index and reads the size afresh each round, so `visit` may free the entry it is
    // given. A false from `visit` ends the round.
    for (size_t number = 0; number < state->entries.size(); ++number) {
        if (state->entries[number] && !visit(*state->entries[number])) return;
    }
}

std::string lib_get_file_name(LibraryNumber number) {
    const LibraryEntry* entry = lib_get_entry(number);
    if (entry == nullptr) return {};
    if ((entry->flags & library_flag::internal) != 0) return std::string{res_string(internal_library_string)};
    const auto file = referenced_file(entry->file_reference);
    if (!file) return {};
    auto name = file->GetName();
    return name ? *name : std::string{};
}

LibraryFileUse lib_is_file_open(const FileSpec& file) {
    LibraryFileUse use = LibraryFileUse::not_open;
    // Libraries open read-only, always.
    lib_for_each_entry([&](LibraryEntry& entry) {
        // An internal library has the piece's own world and no file of its own to compare.
        if (entry.world == 0 || (entry.flags & library_flag::internal) != 0) return true;
        const auto named = referenced_file(entry.file_reference);
        if (!named || !named->Equals(&file)) return true;
        use = LibraryFileUse::read_only;
        return false;
    });
    return use;
}

std::vector<LinkItem>* lib_link_items(WorldNumber world) {
    WorldLinks* links = links_of(world);
    // Null means that no table is loaded; a table without links gives an empty list instead.
    return links != nullptr && links->loaded ? &links->items : nullptr;
}

bool lib_load_link_table(WorldNumber world) {
    WorldLinks* links = links_of(world);
    const WorldSlot* slot = nd_world(world);
    if (links == nullptr || slot == nullptr) return false;
    *links = WorldLinks{};
    const HeldRecord table = HeldRecord::load(world, slot->header.record(header_word::link_table));
    if (!table) return false;
    auto items = lib_decode_link_table(table.bytes());
    if (!items) return false;
    // A stored flag says nothing about this run: a link counts as resolved once its library's
    // world is open and the link has been checked.
    for (LinkItem& item : *items) item.flags &= ~link_flag::resolved;
    links->items = std::move(*items);
    links->loaded = true;
    // The running piece needs the names just when its links are checked by name; other worlds get
    // them in either case.
    if (world != running_piece_world || names_checked()) {
        links->name_record = HeldRecord::load(world, slot->header.record(header_word::link_item_names));
        sa_attach(links->names, links->name_record.handle());
    }
    return true;
}

void lib_free_link_table(WorldNumber world) {
    if (WorldLinks* links = links_of(world)) *links = WorldLinks{};
}

// Gives the shared number for one element of a world's library list and adds one use to it. The
// element's flags go into a new entry only; an entry found by its file keeps its own. 0 means that
// no number is free, and links given 0 name no entry and resolve to nothing.
LibraryNumber lib_attach_entry(const LibraryListElement& element, ByteSpan file_reference) {
    LibraryEntry* entry = lib_find_entry_by_file(file_reference);
    if (entry == nullptr) {
        entry = lib_new_entry();
        if (entry == nullptr) return 0;
        entry->flags = static_cast<int16_t>(element.flags | library_flag::in_use);
        entry->file_reference = copy_of(file_reference);
    }
    ++entry->use_count;
    return entry->number;
}

// Needs the link table loaded first, since it rewrites the library numbers in it from the file's
// own to those of the entry list.
bool lib_attach_world(WorldNumber world) {
    std::vector<LinkItem>* items = lib_link_items(world);
    const WorldSlot* slot = nd_world(world);
    if (items == nullptr || slot == nullptr) return false;
    const HeldRecord list = HeldRecord::load(world, slot->header.record(header_word::library_list));
    if (!list) return false;
    const auto elements = lib_decode_library_list(list.bytes());
    if (!elements) return false;
    const HeldRecord files = HeldRecord::load(world, slot->header.record(header_word::library_files));
    // Items are renumbered once each, even where a new number equals an old one still to come.
    std::vector<bool> renumbered(items->size());
    for (const LibraryListElement& element : *elements) {
        if ((element.flags & library_flag::in_use) == 0) continue;
        ByteSpan reference;
        // Without the files record or a matching item the reference stays empty, and the element
        // gets an entry of its own.
        if (files && element.number > 0) {
            if (const auto item = mg_find(files.bytes(), static_cast<uint16_t>(element.number))) {
                reference = files.bytes().subspan(item->data_offset(), item->length);
            }
        }
        const LibraryNumber number = lib_attach_entry(element, reference);
        for (size_t n = 0; n < items->size(); ++n) {
            LinkItem& item = (*items)[n];
            // Say the file's libraries 2 and 3 become 3 and 4. The first round turns the links of
            // 2 into 3; without the mark the second round would take them on to 4.
            if (renumbered[n] || item.library != element.number) continue;
            item.library = number;
            renumbered[n] = true;
        }
    }
    return true;
}

void lib_detach_world(WorldNumber world) {
    const std::vector<LinkItem>* items = lib_link_items(world);
    if (items == nullptr) return;
    std::vector<LibraryNumber> named;
    for (const LinkItem& item : *items) {
        // Several links into one library give back one use between them, so the numbers are
        // gathered first without repeats.
        if (item.is_link() && std::find(named.begin(), named.end(), item.library) == named.end()) {
            named.push_back(item.library);
        }
    }
    for (LibraryNumber number : named) {
        if (LibraryEntry* entry = lib_get_entry(number); entry != nullptr && entry->use_count > 0) --entry->use_count;
    }
}

// When attaching fails the table stays loaded; lib_unload_world clears it.
bool lib_load_world(WorldNumber world) { return lib_load_link_table(world) && lib_attach_world(world); }

void lib_unload_world(WorldNumber world) {
    // Must come before the table is freed, because the libraries to give back are read from its
    // links.
    lib_detach_world(world);
    lib_free_link_table(world);
}

// Links count from 1, so link 3 is items[2]. The result is 0 unless the item is a resolved link
// with an icon and its library's world is open; closing a library therefore cuts its links without
// touching their flags.
IconId lib_resolve_link(WorldNumber world, LinkNumber link) {
    const std::vector<LinkItem>* items = lib_link_items(world);
    if (items == nullptr || link == 0 || link > items->size()) return 0;
    const LinkItem& item = (*items)[link - 1u];
    if (!item.is_link() || (item.flags & link_flag::resolved) == 0 || item.icon == 0) return 0;
    const LibraryEntry* entry = lib_get_entry(item.library);
    return entry != nullptr && entry->world != 0 ? icon_id(entry->world, item.icon) : 0;
}

IconId lib_get_linked_icon(IconId icon) {
    const auto link = static_cast<LinkNumber>(nd_get_lib_link(icon));
    return link != 0 ? lib_resolve_link(world_of(icon), link) : 0;
}

IconId lib_resolve_icon(IconId icon) {
    const IconId linked = lib_get_linked_icon(icon);
    // A link that cannot be followed leaves the icon standing for itself.
    return linked != 0 ? linked : icon;
}

IconId lib_resolve_for_prop(IconId icon, uint16_t property) {
    // Properties in the library range are read from the linked icon; the others belong to the icon
    // that holds the link.
    return property >= first_library_tag && property <= last_library_tag ? lib_resolve_icon(icon) : icon;
}

RecordRef lib_get_graphic_record(IconId icon) {
    const IconId resolved = lib_resolve_icon(icon);
    // The graphic's number carries its own world, so the record is named in that world and not in
    // the one of the icon passed in.
    const int32_t graphic = nd_get_graphic_number(resolved);
    return {world_of(graphic), number_of(graphic)};
}

namespace {
// Library 0 stands for every library here: the change is then made to each link of the world.
template <typename Change>
void for_items_of(WorldNumber world, LibraryNumber library, Change change) {
    if (std::vector<LinkItem>* items = lib_link_items(world)) {
        for (LinkItem& item : *items) {
            if (item.is_link() && (library == 0 || item.library == library)) change(item);
        }
    }
}
}  // namespace

void lib_set_resolved(WorldNumber world, LibraryNumber library) {
    for_items_of(world, library, [](LinkItem& item) { item.flags |= link_flag::resolved; });
}

void lib_clear_resolved(WorldNumber world, LibraryNumber library) {
    for_items_of(world, library, [](LinkItem& item) { item.flags &= ~link_flag::resolved; });
}

void lib_renumber_library(WorldNumber world, LibraryNumber from, LibraryNumber to) {
    // 0 would select every link of the world and move them all to `to`.
    if (from == 0) return;
    for_items_of(world, from, [to](LinkItem& item) { item.library = to; });
}

std::string lib_get_link_item_name(WorldNumber world, LinkNumber link, size_t capacity) {
    WorldLinks* links = links_of(world);
    if (links == nullptr || !links->loaded || link == 0 || link > links->items.size()) return {};
    const int32_t offset = links->items[link - 1u].name_offset;
    return offset > 0 ? std::string{sa_get_string(links->names, static_cast<uint32_t>(offset), capacity)}
                      : std::string{};
}

IconId lib_find_icon_by_name(LibraryNumber number, IconKind kind, std::string_view name) {
    const LibraryEntry* entry = lib_get_entry(number);
    if (entry == nullptr || entry->world == 0) return 0;
    const IconId library_root = icon_id(entry->world, icon_number::library_root);
    return nd_walk(library_root, WalkMode::library_icons, [&](IconId icon) {
        // True keeps the walk going, so it stops at the first icon with both the kind and the
        // name. The kind is compared first, which spares reading names of other kinds.
        return nd_get_kind(icon) != kind ||
               os::compare_text_ignoring_case(nd_get_link_name(icon, title_compare_length + 1), name) != 0;
    });
}

// Checks each link of the world into one open library and marks it resolved or broken. The stored
// icon number is tried first; a search by name follows only when the piece has its links checked
// by name.
void lib_relink_by_name(WorldNumber world, LibraryNumber number) {
    LibraryEntry* entry = lib_get_entry(number);
    std::vector<LinkItem>* items = lib_link_items(world);
    if (entry == nullptr || items == nullptr || entry->world == 0) return;
    const bool check_names = names_checked();
    bool moved = false;
    for (size_t n = 0; n < items->size(); ++n) {
        LinkItem& item = (*items)[n];
        if (!item.is_link() || item.library != number) continue;
        // Counted for each link, broken ones too, on top of the uses by worlds.
        // lib_open_world_libraries puts the earlier counts back unless told to keep these.
        ++entry->use_count;
        const std::string name =
            lib_get_link_item_name(world, static_cast<LinkNumber>(n + 1), title_compare_length + 1);
        const IconId candidate = icon_id(entry->world, item.icon);
        // Without the name check, a valid icon of the stored kind is good enough, even if its name
        // has changed.
        bool good =
            item.icon != 0 && nd_is_valid(candidate) && static_cast<int16_t>(nd_get_kind(candidate)) == item.kind;
        if (good && check_names) {
            good = os::compare_text_ignoring_case(nd_get_link_name(candidate, title_compare_length + 1), name) == 0;
        }
        if (!good && check_names) {
            if (const IconId found = lib_find_icon_by_name(number, item.searched_kind(), name)) {
                // The link now points to another number than the one stored, so the world is
                // marked as changed.
                item.icon = number_of(found);
                nd_world_mark_relinked(world);
                moved = true;
                good = true;
            }
        }
        if (good) {
            item.flags |= link_flag::resolved;
        } else {
            // Keeps lib_resolve_link from following the link even if an older resolved flag is
            // still set. A later check can mend it by name, but not by number.
            item.icon = 0;
        }
    }
    if (moved) entry->flags |= library_flag::links_moved;
}

namespace {

// The library world just opened in the slot becomes the entry's, and the piece's links into it are resolved afresh.
void take_library_world(WorldNumber world, LibraryNumber number, LibraryEntry& entry, WorldNumber slot) {
    nd_world_set_library(slot, true);
    entry.world = slot;
    // lib_relink_by_name sets the flag and does not take it off, so the old flags go first. It
    // also returns at once while the entry has no world, hence the assignment above.
    lib_clear_resolved(world, number);
    lib_relink_by_name(world, number);
}

}  // namespace

// Opens the entry's file in the slot of its number and resolves the world's links into it. The
// entry may be freed on the way when another one stands for the same file, so callers must look
// the number up again afterwards.
Error lib_open_library(WorldNumber world, LibraryNumber number) {
    LibraryEntry* entry = lib_get_entry(number);
    if (entry == nullptr) return flowline_error::missing_record;
    // Another entry for the same file takes this one's links.
    if (LibraryEntry* same = lib_find_entry_by_file(entry->file_reference); same != nullptr && same != entry) {
        lib_renumber_library(world, number, same->number);
        // The links moved to the other entry, so their uses go with them before this entry is
        // freed.
        same->use_count = static_cast<uint16_t>(same->use_count + entry->use_count);
        lib_free_entry(number);
        entry = same;
        number = same->number;
        if (entry->world != 0) return Error::none;
    }
    const auto slot = lib_world_slot(number);
    if (!slot) return Error::too_many_open_files;
    if (state->hooks.open_file == nullptr) return Error::file_not_found;
    if (const Error error = state->hooks.open_file(*slot, entry->file_reference); failed(error)) return error;
    if (const Error error = nd_world_open(*slot); failed(error)) {
        // The file was opened by the hook; closing it leaves the slot free for another try or for
        // a file chosen in the dialog.
        if (nd_records() != nullptr) nd_records()->close_file(*slot);
        return error;
    }
    take_library_world(world, number, *entry, *slot);
    entry->flags &= ~(library_flag::opening | library_flag::located);
    return Error::none;
}

bool lib_find_library_dialog(WorldNumber world, LibraryNumber number) {
    LibraryEntry* entry = lib_get_entry(number);
    const auto slot = lib_world_slot(number);
    // True means that no library was found, which covers both a cancel and the cases where nothing
    // can be asked.
    if (entry == nullptr || !slot || state->hooks.find_library == nullptr) return true;
    if (entry->world != 0) {
        // The slot must be free for the chosen file. A cancel after this leaves the library
        // closed.
        nd_world_close(entry->world);
        entry->world = 0;
    }
    // The hook opens the chosen file in the slot and gives the entry its reference; false is the user cancelling.
    while (state->hooks.find_library(*slot, *entry)) {
        if (LibraryEntry* same = lib_find_entry_by_file(entry->file_reference); same != nullptr && same != entry) {
            // The chosen file already has an entry, so the copy just opened in this slot is closed
            // and the links go to that entry.
            nd_records()->close_file(*slot);
            lib_renumber_library(world, number, same->number);
            lib_free_entry(number);
            return false;
        }
        if (!failed(nd_world_open(*slot))) {
            take_library_world(world, number, *entry, *slot);
            return false;
        }
        // The chosen file is not a world that opens: it is closed again and the user is asked once
        // more.
        nd_records()->close_file(*slot);
    }
    return true;
}

// Goes through the entry list and gets each library in use opened and linked for this world. With
// `ask`, the dialog also comes up for a library that has just opened; without it, for failures
// alone.
void lib_open_world_libraries(WorldNumber world, bool ask, bool keep_counts) {
    if (!state) return;
    std::vector<std::pair<LibraryNumber, uint16_t>> counts;
    for (auto& slot : state->entries) {
        if (!slot || (slot->flags & library_flag::in_use) == 0) continue;
        LibraryEntry& entry = *slot;
        // Copied, because lib_open_library may free the entry, after which `entry` must not be
        // used.
        const LibraryNumber number = entry.number;
        counts.emplace_back(number, entry.use_count);
        // An internal library lies in the piece's own world, so there is no file to open and its
        // links are taken as resolved unchecked.
        if ((entry.flags & library_flag::internal) != 0) {
            entry.world = world;
            lib_set_resolved(world, number);
            continue;
        }
        if (entry.world != 0) {
            // The file is open already; just this world's links into it remain to be matched.
            lib_relink_by_name(world, number);
            continue;
        }
        const Error error = lib_open_library(world, number);
        const bool opened = !failed(error);
        if (!opened && error != Error::file_not_found && error != Error::path_not_found) {
            // A file that is there but will not open is worth saying so; a missing one is asked for below.
            const std::string name = lib_get_file_name(number);
            const std::string why = err_text(static_cast<int32_t>(error));
            (void)msg_alert(alert::file_problem, alert::cannot_open_subtext, name.c_str(), why.c_str());
        }
        // A missing entry was joined to another one for the same file, so there is nothing left to
        // ask about under this number.
        if (lib_get_entry(number) == nullptr || (opened && !ask)) continue;
        const bool cancelled = lib_find_library_dialog(world, number);
        if (!cancelled) nd_world_mark_relinked(world);
    }
    if (keep_counts) return;
    for (const auto& [number, count] : counts) {
        // Takes off what checking the links added. Entries freed meanwhile are passed over.
        if (LibraryEntry* entry = lib_get_entry(number)) entry->use_count = count;
    }
}

// False means that the file_closing hook refused; the library then stays open and its entry is
// untouched. The plain mode does not ask the hook, and keep_entry leaves the entry in the list so
// that the file can be opened again.
bool lib_close_library(LibraryNumber number, LibraryClose mode) {
    LibraryEntry* entry = lib_get_entry(number);
    if (entry == nullptr) return true;
    if (entry->world != 0 && (entry->flags & library_flag::internal) != 0) {
        // The world belongs to the piece, so it is let go here and not closed.
        entry->world = 0;
    } else if (entry->world != 0) {
        if (mode != LibraryClose::plain && state->hooks.file_closing != nullptr &&
            !state->hooks.file_closing(entry->world)) {
            return false;
        }
        nd_world_close(entry->world);
        // Runs after the world is closed but before entry->world is cleared, since the hook is
        // told which world went.
        if (state->hooks.drop_variables != nullptr) state->hooks.drop_variables(entry->world);
        entry->world = 0;
    }
    if (mode != LibraryClose::keep_entry) lib_free_entry(number);
    return true;
}

void lib_close_all() {
    if (!state) return;
    for (size_t number = 0; number < state->entries.size(); ++number) {
        // The plain mode cannot be refused, so each entry is closed and freed, and the result
        // needs no look.
        if (state->entries[number]) (void)lib_close_library(static_cast<LibraryNumber>(number), LibraryClose::plain);
    }
}

}  // namespace qs

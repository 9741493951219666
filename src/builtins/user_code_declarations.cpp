// The declarations of user-code functions in a piece: one field group per kind of fact, tagged by the function's
// id, named by words of the world header.
#include <algorithm>

#include "builtins/user_code.h"
#include "builtins/user_code_signatures.h"
#include "foundation/files/file_ref_set.h"
#include "foundation/flowline/property_groups.h"
#include "foundation/flowline/world_header.h"
#include "foundation/flowline/worlds.h"
#include "platform/os/case_blind.h"

namespace qs {
namespace {

constexpr std::string_view deleted_mark = "%";

RecordRef header_record(IconId file_icon, HeaderWord word) {
    const WorldNumber world = world_of(file_icon);
    const WorldSlot* slot = nd_world(world);
    return slot ? RecordRef{world, slot->header.record(word)} : RecordRef{};
}

uint16_t tag_of(FunctionId id) { return static_cast<uint16_t>(id); }

Bytes stored_item(IconId file_icon, HeaderWord word, FunctionId id) {
    const RecordRef record = header_record(file_icon, word);
    if (!record || !is_user_code_function(id)) return {};
    Bytes bytes(fg_get_length(record, tag_of(id)));
    bytes.resize(fg_get_block(record, tag_of(id), bytes));
    return bytes;
}

// Texts are stored with a NUL, and may be followed by zeros.
std::string stored_text(IconId file_icon, HeaderWord word, FunctionId id) {
    return std::string(text_before_nul(stored_item(file_icon, word, id)));
}

}  // namespace

FunctionKind uc_classify_function_id(FunctionId id) {
    if (is_user_code_function(id)) return FunctionKind::user_code;
    if (is_system_function(id)) return FunctionKind::system;
    return FunctionKind::other;
}

FunctionId uc_find_function(IconId file_icon, std::string_view name) {
    const RecordRef record = header_record(file_icon, header_word::function_names);
    if (!record || name.empty() || name == deleted_mark) return 0;
    // The walk goes on while the visitor answers true.
    const uint16_t found = fg_enum(record, [&](uint16_t tag, MutableByteSpan data, bool&) {
        return !is_user_code_function(static_cast<FunctionId>(tag)) ||
               !os::equal_case_blind(text_before_nul(ByteSpan{data}), name);
    });
    return static_cast<FunctionId>(found);
}

EvError uc_lookup(IconId file_icon, std::string_view name, FunctionId& id) {
    id = uc_find_function(file_icon, name);
    return id == 0 ? EvError::unknown_function : EvError::none;
}

std::string uc_get_function_name(IconId file_icon, FunctionId id) {
    std::string name = stored_text(file_icon, header_word::function_names, id);
    return name == deleted_mark ? std::string{} : name;
}

std::string uc_get_export_name(IconId file_icon, FunctionId id) {
    std::string name = stored_text(file_icon, header_word::function_exports, id);
    return name == deleted_mark ? std::string{} : name;
}

std::optional<FileSpec> uc_library_file(IconId file_icon, FunctionId id) {
    const Bytes stored = stored_item(file_icon, header_word::function_libraries, id);
    if (stored.empty()) return std::nullopt;
    FileRefSet set;
    if (failed(set.Read(stored))) return std::nullopt;
    FileSpec file;
    bool converted = false;
    if (failed(file.SetFromRefSet(set, converted)) || !file.HasName()) return std::nullopt;
    return file;
}

std::optional<std::string> uc_get_signature(IconId file_icon, FunctionId id) {
    std::string stored = stored_text(file_icon, header_word::function_signatures, id);
    if (!stored.empty()) return stored;
    const std::string name = uc_get_function_name(file_icon, id);
    if (name.empty()) return std::nullopt;
    const os::ModuleId module = uc_get_module(file_icon, id, false);
    if (module == os::ModuleId::none) return std::nullopt;
    const std::optional<FunctionHeader> entry = uc_function_header(module, name);
    if (!entry || entry->arguments.empty()) return std::nullopt;
    return std::string(1, entry->result.empty() ? '\0' : entry->result.front()) + entry->arguments;
}

std::optional<ValueType> uc_arg_type(IconId file_icon, FunctionId id, size_t position) {
    const std::optional<std::string> text = uc_get_signature(file_icon, id);
    if (!text) return std::nullopt;
    const UserCodeSignature signature = UserCodeSignature::parse(*text);
    if (position >= signature.arguments.size()) return std::nullopt;
    return uc_argument_kind(signature.arguments[position]);
}

EvError uc_required_args(IconId file_icon, FunctionId id, size_t& count) {
    count = 0;
    const std::optional<std::string> text = uc_get_signature(file_icon, id);
    if (!text) return EvError::no_signature;
    count = UserCodeSignature::parse(*text).arguments.size();
    return EvError::none;
}

}  // namespace qs

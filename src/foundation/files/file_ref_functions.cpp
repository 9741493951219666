/*
 * A layer of free functions over FileSpec, MemoryFileRef, FileRefSet and the provider that owns
 * the pool of specs. Most functions check their handle and pass the call on, turning a missing
 * handle into an error code or a neutral value. Text getters go through put, which fills the
 * caller's buffer, and the comparisons go through ask_both, which admits path references only.
 * Specs come from fsp_provider(), so none can be made while it gives null, and what is handed out
 * goes back through fsp_free, or fsp_free_ref_set for a set.
 */
#include "foundation/files/file_ref_functions.h"

#include <algorithm>
#include <new>

#include "foundation/files/file_errors.h"
#include "foundation/memory/memory.h"
#include "foundation/strings/bounded_strings.h"

namespace qs {
namespace {

constexpr Error null_reference = file_error::null_file_reference;
constexpr size_t packed_extension_length = 3;

// A text into a caller's buffer; a missing one leaves the buffer empty.
Error put(const Result<std::string>& text, std::span<char> buffer) {
    (void)str_copy(buffer, text ? std::string_view{*text} : std::string_view{});
    // The buffer has already been emptied when an error is returned, so a caller that ignores the
    // code does not see old text.
    return text ? Error::none : text.error();
}

// Puts a question about two path references. A null b is passed on as null, so that the question
// can ask whether a lacks the part; a b that is there but is no path gives false, and so does an a
// that is null or no path.
template <typename Question>
bool ask_both(const FileRef* a, const FileRef* b, Question question) {
    const FileSpec* first = FileSpecProvider::ToSpec(a);
    if (!first || (b && !FileSpecProvider::ToSpec(b))) return false;
    return question(*first, FileSpecProvider::ToSpec(b));
}

}  // namespace

FileSpec* fsp_new() {
    FileSpecProvider* provider = fsp_provider();
    return provider ? provider->NewSpec() : nullptr;
}

Error fsp_new_from_path(std::string_view path, FileSpec*& spec) {
    spec = fsp_new();
    if (!spec) return Error::out_of_memory;
    // The spec is already in the caller's hands here, so it has to be released with fsp_free even
    // when this returns an error.
    return spec->SetPath(path);
}

Error fsp_new_from_folder(std::string_view folder, FileSpec*& spec) {
    spec = fsp_new();
    if (!spec) return Error::out_of_memory;
    return spec->SetFolder(folder);
}

Error fsp_new_from_ref_set(FileRefSet* set, FileSpec*& spec, bool& converted) {
    // Cleared before the first check, so a null set does not leave the caller with an old pointer.
    spec = nullptr;
    if (!set) return null_reference;
    spec = fsp_new();
    if (!spec) return Error::out_of_memory;
    return spec->SetFromRefSet(*set, converted);
}

Error fsp_set_from_ref_set(FileRefSet* set, FileSpec* spec, bool& converted) {
    if (!set || !spec) return null_reference;
    return spec->SetFromRefSet(*set, converted);
}

FileRefSet* fsp_new_ref_set() { return new (std::nothrow) FileRefSet; }

FileRefSet* fsp_ref_set_from_handle(MemHandle bytes, int32_t length) {
    const MemLock lock{bytes};
    // The length may be smaller than the block, and Read then sees just that many bytes: 40 of a
    // 64-byte block, for instance. A negative length has to be refused before the cast, which
    // would make it a huge number.
    if (!lock || length < 0 || static_cast<uint32_t>(length) > lock.size()) return nullptr;
    auto* set = fsp_new_ref_set();
    if (set && failed(set->Read(lock.bytes().first(static_cast<size_t>(length))))) {
        // The set was made here and has not been handed out yet, so a failed read must delete it.
        delete set;
        return nullptr;
    }
    return set;
}

void fsp_free_ref_set(FileRefSet* set) { delete set; }

FileRef* fsp_dup(const FileRef* reference) {
    FileSpecProvider* provider = fsp_provider();
    if (!reference || !provider) return nullptr;
    // ToSpec answers null for a reference that is no path, which lets the test double as the
    // choice of kind. A reference that is neither a path nor memory-based gives null.
    if (const FileSpec* spec = FileSpecProvider::ToSpec(reference)) return provider->DupSpec(*spec);
    if (reference->GetKind() == FileRefKind::memory) {
        return provider->DupMemoryRef(*static_cast<const MemoryFileRef*>(reference));
    }
    return nullptr;
}

void fsp_copy(FileRef* destination, const FileRef* source) {
    // The kinds must match before anything is copied: the code below looks only at the
    // destination's kind, then dereferences or casts the source on the strength of it.
    if (!destination || !source || destination->GetKind() != source->GetKind()) return;
    if (FileSpec* spec = FileSpecProvider::ToSpec(destination)) {
        spec->CopyFrom(*FileSpecProvider::ToSpec(source));
    } else if (destination->GetKind() == FileRefKind::memory) {
        (void)static_cast<MemoryFileRef*>(destination)->CopyFrom(*static_cast<const MemoryFileRef*>(source));
    }
}

void fsp_free(FileRef* reference) {
    if (FileSpecProvider* provider = fsp_provider()) {
        provider->ReleaseSpec(reference);
    } else {
        // With no provider there is no pool to give the reference back to, so it is deleted
        // directly; deleting null does nothing.
        delete reference;
    }
}

Error fsp_assign_text(FileSpec* spec, std::string_view text) {
    if (!spec) return null_reference;
    spec->AssignText(text);
    return Error::none;
}

Error fsp_set_folder(FileSpec* spec, std::string_view folder) {
    return spec ? spec->SetFolder(folder) : null_reference;
}

Error fsp_set_folder_handle(FileSpec* spec, MemHandle folder) {
    return spec ? spec->SetFolderHandle(folder) : null_reference;
}

Error fsp_get_folder(const FileSpec* spec, std::span<char> buffer) {
    return spec ? put(spec->GetFolder(), buffer) : null_reference;
}

Error fsp_get_folder_handle(const FileSpec* spec, MemHandle& block, int32_t& size) {
    // Both results are reset before anything can fail, so every error leaves no block and a size
    // of 0.
    block = MemHandle::none;
    size = 0;
    if (!spec) return null_reference;
    auto folder = spec->GetFolderHandle();
    if (!folder) return folder.error();
    block = *folder;
    size = FileSpec::folder_block_size;
    return Error::none;
}

Error fsp_get_root(const FileSpec* spec, std::span<char> buffer) {
    return spec ? put(spec->GetRoot(), buffer) : null_reference;
}

Error fsp_set_name(FileSpec* spec, std::string_view name) { return spec ? spec->SetName(name) : null_reference; }

Error fsp_get_name(const FileSpec* spec, std::span<char> buffer) {
    return spec ? put(spec->GetName(), buffer) : null_reference;
}

Error fsp_get_base_name(const FileSpec* spec, std::span<char> buffer) {
    return spec ? put(spec->GetBaseName(), buffer) : null_reference;
}

Error fsp_get_path(const FileSpec* spec, std::span<char> buffer) {
    // A null spec also goes through put and therefore empties the buffer, unlike fsp_get_folder
    // and its like, which return at once and leave the buffer alone.
    return put(spec ? spec->GetPath() : Result<std::string>{Error::file_not_found}, buffer);
}

Error fsp_get_short_path(const FileSpec* spec, std::span<char> buffer) {
    return put(spec ? FileSpecProvider::GetShortPath(*spec) : Result<std::string>{Error::file_not_found}, buffer);
}

uint32_t fsp_pack_ext(uint32_t& word, std::string_view extension) {
    word = 0;
    // Without a NUL, find gives npos, the largest size_t, and so drops out of the minimum. "html"
    // is cut to "htm".
    const size_t length = std::min({extension.size(), extension.find('\0'), packed_extension_length});
    // The cast to an unsigned byte keeps characters above 0x7F from spreading sign bits over the
    // rest of the word. "txt" packs to 0x00747874.
    for (size_t i = 0; i < length; ++i) word |= uint32_t{static_cast<uint8_t>(extension[i])} << (8 * i);
    return word;
}

Error fsp_set_ext_code(FileSpec* spec, uint32_t packed) {
    if (!spec) return null_reference;
    std::string extension;
    // Unpacks from the lowest byte up to the first zero byte, so 0x00747874 gives "txt" and 0
    // gives an empty extension. A word with no zero byte gives four characters, one more than
    // fsp_pack_ext puts in. The limit on shift is tested first because shifting a 32-bit value by
    // 32 is undefined.
    for (int shift = 0; shift < 32 && (packed >> shift & 0xFF) != 0; shift += 8) {
        extension += static_cast<char>(packed >> shift & 0xFF);
    }
    return spec->SetExtension(extension);
}

Error fsp_get_ext_code(const FileSpec* spec, std::span<char, 4> buffer) {
    return spec ? put(spec->GetExtension(), buffer) : null_reference;
}

Error fsp_set_file_type(FileSpec* spec, uint32_t) { return spec ? Error::none : null_reference; }

void fsp_set_user_value(FileSpec* spec, int32_t value) {
    if (spec) spec->SetUserValue(value);
}

int32_t fsp_root_length(const FileSpec* spec) { return spec ? static_cast<int32_t>(spec->RootLength()) : 0; }

bool fsp_has_drive(const FileSpec* spec) { return spec && spec->HasDrive(); }

int32_t fsp_get_free_space(const FileSpec* spec) { return spec ? FileSpecProvider::GetFreeSpace(*spec) : 0; }

int32_t fsp_get_cluster_size(const FileSpec* spec) { return spec ? FileSpecProvider::GetClusterSize(*spec) : 0; }

bool fsp_name_fits_volume(const FileSpec* spec) { return spec && spec->NameFitsVolume(); }

void fsp_to_long_names(FileSpec* spec) {
    if (spec) spec->RefreshLongNames();
}

Error fsp_get_display_name(const FileRef* reference, std::span<char> buffer, int mode) {
    if (!reference) return null_reference;
    // When the reference has no text for the mode, the buffer keeps what it held and the result is
    // still Error::none; callers that need a defined text must set the buffer beforehand.
    if (const auto shown = reference->GetDisplayName(buffer.size(), mode)) (void)str_copy(buffer, *shown);
    return Error::none;
}

Error fsp_set_memory_data(FileRef* reference, MemHandle data, int32_t length, int32_t allocation) {
    // This test covers null as well as the kind, and the cast below relies on it.
    if (!fsp_is_memory_file(reference)) return null_reference;
    static_cast<MemoryFileRef*>(reference)->SetData(data, length, allocation);
    return Error::none;
}

Error fsp_get_memory_data(const FileRef* reference, MemHandle& data, int32_t& length, int32_t& allocation) {
    if (!fsp_is_memory_file(reference)) return null_reference;
    const auto* memory = static_cast<const MemoryFileRef*>(reference);
    data = memory->data();
    length = memory->length();
    allocation = memory->allocation();
    return Error::none;
}

bool fsp_is_memory_file(const FileRef* reference) { return reference && reference->GetKind() == FileRefKind::memory; }

bool fsp_equal(const FileRef* a, const FileRef* b) {
    // b is tested here because ask_both would pass a null one on to the question; two null
    // references are therefore not equal.
    return b && ask_both(a, b, [](const FileSpec& first, const FileSpec* second) { return first.Equals(second); });
}

bool fsp_same_folder(const FileRef* a, const FileRef* b) {
    return ask_both(a, b, [](const FileSpec& first, const FileSpec* second) { return first.SameFolder(second); });
}

bool fsp_same_name(const FileRef* a, const FileRef* b) {
    return ask_both(a, b, [](const FileSpec& first, const FileSpec* second) { return first.SameName(second); });
}

bool fsp_same_extension(const FileRef* a, const FileRef* b) {
    return ask_both(a, b, [](const FileSpec& first, const FileSpec* second) { return first.SameExtension(second); });
}

void fsp_mark_network_stale() {
    if (FileSpecProvider* provider = fsp_provider()) provider->MarkNetworkStale();
}

}  // namespace qs

/*
 * Holds a path as one text with flags and offsets for its parts, and keeps the two in step. Parse
 * sets them all from scratch, SetPath adds the conversions that the options ask for, and SetFolder
 * and SetName replace one part in place. The getters cut their answers out of the text by the
 * offsets, so a change to the text has to go with a change to them. Name and network conversions
 * rewrite the text and hand it back to Parse or SetFolder. The memory reference is simpler: it
 * owns one block and frees it when it is replaced or destroyed.
 */
#include "foundation/files/file_spec.h"

#include <algorithm>

#include "foundation/files/file_ref_forms.h"
#include "foundation/files/file_ref_set.h"
#include "foundation/files/name_forms.h"
#include "foundation/files/network_drives.h"
#include "foundation/files/path_text.h"
#include "foundation/files/spec_provider.h"
#include "foundation/memory/memory.h"
#include "platform/os/case_blind.h"
#include "platform/os/file_names.h"
#include "platform/os/integers.h"
#include "platform/os/volumes.h"
#include "platform/os/windows_paths.h"

namespace qs {
namespace {

constexpr std::string_view memory_file_name = "Memory Based File";
// What a reference without a path shows.
constexpr std::string_view unknown_name = "Unknown";
constexpr std::string_view temp_file_prefix = "untit";
// The longest temporary folder the platform's query hands out.
constexpr size_t max_temp_folder = 261;

// Without a provider the conversions get an empty list of pairs.
std::span<const NetworkPair> network_pairs() {
    FileSpecProvider* provider = fsp_provider();
    return provider ? provider->NetworkPairs() : std::span<const NetworkPair>{};
}

}  // namespace

// One character of `size` is kept for the terminator: "folder" at size 5 gives "fold". The test
// for 0 stops size - 1 from wrapping round to a huge count, which would let the whole text
// through.
std::string fsp_cut(std::string_view text, size_t size) { return std::string{text.substr(0, size > 0 ? size - 1 : 0)}; }

MemoryFileRef::~MemoryFileRef() { mem_free(data_); }

void MemoryFileRef::Clear() { SetData(MemHandle::none, 0, 0); }

std::optional<std::string> MemoryFileRef::GetDisplayName(size_t size, int) const {
    return fsp_cut(memory_file_name, size);
}

void MemoryFileRef::SetData(MemHandle data, int32_t length, int32_t allocation) {
    // Handing in the block already held only updates the lengths; freeing it here would leave
    // data_ pointing at a dead block.
    if (data_ != data) mem_free(data_);
    data_ = data;
    length_ = length;
    allocation_ = allocation;
}

Error MemoryFileRef::CopyFrom(const MemoryFileRef& other) {
    if (this == &other) return Error::none;
    // The copy is made before SetData frees the old block, so running out of memory leaves this
    // reference as it was.
    MemHandle copy = MemHandle::none;
    if (other.data_ != MemHandle::none) {
        copy = mem_dup(other.data_);
        if (copy == MemHandle::none) return Error::out_of_memory;
    }
    SetData(copy, other.length_, other.allocation_);
    return Error::none;
}

void FileSpec::Clear() {
    (void)Parse({});
    // Parse leaves the user value and the options alone, so they are reset here.
    user_value_ = 0;
    network_root_ = true;
    long_names_ = true;
}

// The text must not be a view of this reference's own text_, which is cleared first. For
// "C:\dir\a.txt" the last separator is at 6, so the folder is the first 7 characters, and the name
// starts at 7 with length 5.
Error FileSpec::Parse(std::string_view text) {
    text_.clear();
    parts_ = 0;
    drive_root_length_ = folder_end_ = name_offset_ = name_length_ = 0;
    std::string_view folder;
    std::string_view name = text;
    if (const size_t last = text.find_last_of(path_separators); last != std::string_view::npos) {
        folder = text.substr(0, last + 1);
        name = text.substr(last + 1);
        parts_ |= folder_part;
        if (text.size() >= 2 && text[1] == ':') {
            parts_ |= drive_part;
            drive_root_length_ = 2;
        }
    } else if (const size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        // Whatever stands before a colon elsewhere than after a drive letter is dropped.
        if (colon == 1) {
            // "C:a.txt" has a drive but no folder: folder_part stays clear, yet folder_end_
            // becomes 2, so the drive still stands before the name.
            parts_ |= drive_part;
            drive_root_length_ = 2;
            folder = text.substr(0, 2);
        }
        name = text.substr(colon + 1);
    }
    folder_end_ = folder.size();
    if (!name.empty()) {
        parts_ |= name_part;
        name_offset_ = folder_end_;
        name_length_ = name.size();
        // A dot anywhere in the name counts, so "a." has an extension part although GetExtension
        // gives an empty text for it.
        if (name.find('.') != std::string_view::npos) parts_ |= extension_part;
    }
    text_.assign(folder).append(name);
    return Error::none;
}

Error FileSpec::SetPath(std::string_view text) {
    const Error error = Parse(text);
    if (failed(error)) return error;
    // The network root comes first; it parses the text anew, so HasName below looks at the
    // converted path.
    if (network_root_ && HasDrive() && HasFolder()) ToUncPath();
    if (long_names_ && HasName()) ToLongNames();
    return Error::none;
}

void FileSpec::CopyFrom(const FileSpec& other) {
    // The assignment copies every member, so the user value is saved and put back around it.
    const int32_t user_value = user_value_;
    *this = other;
    user_value_ = user_value;
}

void FileSpec::AssignText(std::string_view text) {
    // Parts that do not cover the text exactly would point outside it.
    const size_t covered = HasName() ? name_offset_ + name_length_ : folder_end_;
    // Only the length is compared, not where the separators lie: with "C:\a.txt" held, "C:\A.TXT"
    // (8 characters) keeps the offsets and a text of 9 is parsed.
    if (text.size() != covered) {
        (void)Parse(text);
        return;
    }
    text_.assign(text);
}

Error FileSpec::MakeTempName() {
    Clear();
    const std::string folder = os::temp_folder();
    // A missing or overlong temporary folder is no error; the reference stays empty, so success
    // alone does not mean that there is a path.
    if (folder.empty() || folder.size() > max_temp_folder) return Error::none;
    auto name = os::create_temp_file(folder, temp_file_prefix);
    if (!name) return name.error();
    return SetPath(*name);
}

Error FileSpec::SetFromRefSet(FileRefSet& set, bool& converted) {
    const OwnedSpec best = set.GetBestPath(converted);
    // A set that names no path leaves this reference unchanged, but `converted` has been written
    // by then.
    if (!best || best->text_.empty()) return Error::none;
    return SetPath(best->text_);
}

std::optional<std::string> FileSpec::GetDisplayName(size_t size, int mode) const {
    if (mode < display_mode::name || mode > display_mode::last) return std::nullopt;
    if (mode >= display_mode::path) return fsp_cut(text_, size);
    if (text_.empty()) return fsp_cut(unknown_name, size);
    if (mode == display_mode::name) return fsp_cut(GetName().value_or(std::string{}), size);
    std::string shown = text_;
    fsp_shorten_for_display(shown, size);
    // Doubling can make the shortened text too long again, hence the cut that follows.
    fsp_double_ampersands(shown);
    return fsp_cut(shown, size);
}

Result<std::string> FileSpec::GetPath() const {
    if (text_.empty()) return Error::file_not_found;
    return text_;
}

Result<std::string> FileSpec::GetFolder() const {
    if (!HasFolder()) return Error::file_not_found;
    return text_.substr(0, folder_end_);
}

Result<std::string> FileSpec::GetRoot() const {
    // A drive gives its root even without a folder: "C:a.txt" gives "C:\". A folder without drive
    // or network root gives an empty text, not an error.
    if (HasDrive()) return text_.substr(0, 1) + ":\\";
    auto folder = GetFolder();
    if (!folder) return folder;
    return folder->substr(0, RootLength());
}

Result<std::string> FileSpec::GetName() const {
    if (!HasName()) return Error::file_not_found;
    return text_.substr(name_offset_, name_length_);
}

Result<std::string> FileSpec::GetBaseName() const {
    auto name = GetName();
    if (!name) return name;
    // Without a dot rfind gives npos and substr takes the whole name. "a.b.txt" gives "a.b", and
    // ".txt" gives an empty text.
    return name->substr(0, name->rfind('.'));
}

Result<std::string> FileSpec::GetExtension() const {
    auto name = GetName();
    if (!name) return name;
    const size_t dot = name->rfind('.');
    return dot == std::string::npos ? std::string{} : name->substr(dot + 1);
}

Result<MemHandle> FileSpec::GetFolderHandle() const {
    const MemHandle block = mem_alloc(folder_block_size, mem_flag::movable | mem_flag::zero_init);
    if (block == MemHandle::none) return Error::out_of_memory;
    const MemLock lock{block};
    // At most 260 characters go into the 261 zeroed bytes, so the text always ends in a zero. A
    // missing folder gives a block of zeros, not an error.
    const std::string folder = fsp_cut(GetFolder().value_or(std::string{}), folder_block_size);
    std::copy(folder.begin(), folder.end(), lock.data());
    return block;
}

Error FileSpec::SetFolder(std::string_view folder) {
    std::string wanted{folder.substr(0, max_path)};
    // An empty text stays empty, and so takes the folder away.
    if (!wanted.empty() && !is_path_separator(wanted.back())) wanted += '\\';
    FileSpec parsed;
    (void)parsed.Parse(wanted);
    const std::string part = parsed.text_.substr(0, parsed.folder_end_);
    set_bits(parts_, drive_part, parsed.HasDrive());
    drive_root_length_ = parsed.drive_root_length_;
    set_bits(parts_, folder_part, !part.empty());
    text_.replace(0, folder_end_, part);
    // This needs the old folder_end_, so it comes before the line that replaces it. Putting "D:\x"
    // into "C:\dir\a.txt" gives the part "D:\x\": the name moves to 7 - 7 + 5 = 5.
    if (HasName()) name_offset_ = name_offset_ - folder_end_ + part.size();
    folder_end_ = part.size();
    if (network_root_ && HasDrive() && HasFolder()) ToUncPath();
    return Error::none;
}

Error FileSpec::SetFolderHandle(MemHandle folder) {
    if (folder == MemHandle::none) return Error::none;
    const MemLock lock{folder};
    if (!lock) return Error::invalid_handle;
    return SetFolder(text_before_nul(lock.bytes()));
}

Error FileSpec::SetName(std::string_view name) {
    // Parsing keeps only the name of what is given: "x\b.txt" counts as "b.txt".
    FileSpec parsed;
    (void)parsed.Parse(name);
    const std::string wanted = parsed.GetName().value_or(std::string{});
    if (!HasName()) {
        // With no name to replace, the new one is inserted behind the folder, or behind a bare
        // drive.
        name_offset_ = HasFolder() ? folder_end_ : HasDrive() ? drive_root_length_ : 0;
        name_length_ = 0;
    }
    text_.replace(name_offset_, name_length_, wanted);
    name_length_ = wanted.size();
    set_bits(parts_, name_part, !wanted.empty());
    set_bits(parts_, extension_part, wanted.find('.') != std::string::npos);
    return Error::none;
}

Error FileSpec::SetExtension(std::string_view extension) {
    std::string name;
    if (!HasName()) {
        if (extension.empty()) return Error::file_not_found;
        name.assign(".").append(extension);
    } else {
        name = *GetBaseName();
        // The name keeps within a path's length: the base gives way to the extension, and an extension too long
        // to fit beside any base leaves the base alone.
        if (extension.size() + 1 < max_path) {
            // With "txt" the base may have 260 - 1 - 3 = 256 characters, so a base of 258 loses
            // two. The test above also keeps this subtraction from going below zero.
            name.resize(std::min(name.size(), max_path - 1 - extension.size()));
            if (!extension.empty()) name.append(".").append(extension);
        }
    }
    return SetName(name);
}

Error FileSpec::MakeAbsolute(const FileSpec& other) {
    // A bare name, or a name behind a bare drive, is left as it is.
    if (!HasFolder()) return Error::none;
    const std::string_view text = text_;
    const bool rooted = (text.size() >= 2 && is_path_separator(text[0]) && is_path_separator(text[1])) ||
                        (text.size() >= 2 && text[0] == ':' && is_path_separator(text[1])) ||
                        (text.size() >= 2 && text[1] == ':');
    if (rooted) return Error::none;
    auto base = other.GetFolder();
    if (!base) return base.error();
    const std::string own = text_.substr(0, folder_end_);
    // With "C:\dir\" as the other folder, "sub\" becomes "C:\dir\sub\", while "\sub\" takes only
    // the drive and becomes "C:\sub\". If the other has no drive, "\sub\" stays.
    if (!is_path_separator(own[0])) return SetFolder(*base + own);
    if (!other.HasDrive()) return Error::none;
    return SetFolder(base->substr(0, 2) + own);
}

bool FileSpec::Equals(const FileSpec* other) const {
    if (!other) return parts_ == 0;
    if (other == this) return true;
    // The offsets must agree as well as the text; the options and the user value play no part.
    return parts_ == other->parts_ && drive_root_length_ == other->drive_root_length_ &&
           folder_end_ == other->folder_end_ && name_offset_ == other->name_offset_ &&
           name_length_ == other->name_length_ && os::equal_case_blind(text_, other->text_);
}

bool FileSpec::SameFolder(const FileSpec* other) const {
    if (!other) return !HasFolder();
    if (other == this) return true;
    return HasFolder() == other->HasFolder() && drive_root_length_ == other->drive_root_length_ &&
           folder_end_ == other->folder_end_ && text_.compare(0, folder_end_, other->text_, 0, folder_end_) == 0;
}

bool FileSpec::SameName(const FileSpec* other) const {
    if (!other) return !HasName();
    if (other == this) return true;
    return HasName() == other->HasName() && name_length_ == other->name_length_ &&
           os::equal_case_blind(GetName().value_or(std::string{}), other->GetName().value_or(std::string{}));
}

bool FileSpec::SameExtension(const FileSpec* other) const {
    if (!other) return !HasExtension();
    if (other == this) return true;
    // "a." and "a" differ here, since only the first has the extension flag, though both
    // extensions read as empty.
    return HasExtension() == other->HasExtension() &&
           os::equal_case_blind(GetExtension().value_or(std::string{}), other->GetExtension().value_or(std::string{}));
}

std::unique_ptr<FileRefForm> FileSpec::MakeRefForm() const {
    // The conversions rewrite text and options, so they work on a copy. When ToDrivePath fails or
    // finds no drive, the short form simply keeps the root it had.
    FileSpec short_form;
    short_form.CopyFrom(*this);
    (void)short_form.ToDrivePath();
    short_form.ToShortNames();
    return std::make_unique<PathPairForm>(text_, short_form.text_);
}

void FileSpec::ToUncPath() {
    if (auto network = fsp_drive_to_unc(text_, network_pairs())) (void)Parse(*network);
}

Error FileSpec::ToDrivePath() {
    if (HasDrive()) return Error::none;
    auto folder = GetFolder();
    if (!folder) return folder.error();
    // Must be off before SetFolder, which would otherwise turn the drive straight back into its
    // network root.
    network_root_ = false;
    if (auto drive = fsp_unc_to_drive(*folder, network_pairs())) return SetFolder(*drive);
    return Error::none;
}

void FileSpec::ToShortNames() {
    if (text_.empty()) return;
    const std::string converted = fsp_convert_names(text_, HasFolder(), NameForm::short_names, false);
    long_names_ = false;
    (void)Parse(converted);
}

void FileSpec::ToLongNames() {
    if (text_.empty()) return;
    const std::string converted = fsp_convert_names(text_, HasFolder(), NameForm::long_names, false);
    // SetPath calls this method, so the result goes to Parse; going through SetPath again would
    // recurse without end.
    long_names_ = true;
    (void)Parse(converted);
}

void FileSpec::RefreshLongNames() {
    if (text_.empty() || !long_names_) return;
    (void)Parse(fsp_convert_names(text_, HasFolder(), NameForm::long_names, true));
}

size_t FileSpec::RootLength() const {
    if (HasDrive()) return 0;
    const size_t root = fsp_skip_root(text_);
    return root == std::string::npos ? 0 : root;
}

bool FileSpec::NameFitsVolume() const {
    if (!HasName()) return true;
    const auto volume = os::volume_information(GetRoot().value_or(std::string{}));
    // A volume that cannot be queried counts as one the name does not fit.
    return volume && name_length_ <= volume->max_component_length;
}

Result<DiskFree> FileSpec::GetDiskFree() const {
    std::string root;
    if (HasFolder()) {
        root = GetRoot().value_or(std::string{});
    } else {
        // Without a folder the answer is for the volume of the system folder.
        FileSpec system;
        (void)system.SetFolder(os::system_folder());
        root = system.GetRoot().value_or(std::string{});
    }
    const auto space = os::disk_free_space(root);
    if (!space) return Error::file_not_found;
    return DiskFree{space->free_clusters, space->sectors_per_cluster, space->bytes_per_sector};
}

}  // namespace qs

// File references: a Windows path held with the places of its parts (drive or network root, folder, name,
// extension), and a file held in a memory block. The file layer takes either wherever it takes a name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/error.h"
#include "platform/os/handles.h"

namespace qs {

class FileRefForm;
class FileRefSet;

enum class FileRefKind : int32_t { path = 1, memory = 2, windows_path = 5 };

// How a reference shows itself to the user (GetDisplayName).
namespace display_mode {
inline constexpr int name = 0;       // the name, cut to fit
inline constexpr int menu_item = 1;  // the path shortened to fit, '&' doubled
inline constexpr int path = 2;       // 2 to 4: the whole path, cut to fit
inline constexpr int last = 4;
}  // namespace display_mode

class FileRef {
public:
    virtual ~FileRef() = default;
    virtual FileRefKind GetKind() const = 0;
    virtual void Clear() = 0;
    // The text to show, fewer than `size` characters; nothing for a mode above display_mode::last.
    virtual std::optional<std::string> GetDisplayName(size_t size, int mode) const = 0;
};

// A file whose bytes are a movable block, which the reference owns.
class MemoryFileRef final : public FileRef {
public:
    MemoryFileRef() = default;
    MemoryFileRef(MemHandle data, int32_t length, int32_t allocation) { SetData(data, length, allocation); }
    MemoryFileRef(const MemoryFileRef&) = delete;
    MemoryFileRef& operator=(const MemoryFileRef&) = delete;
    ~MemoryFileRef() override;

    FileRefKind GetKind() const override { return FileRefKind::memory; }
    // Frees the block; the reference then holds none.
    void Clear() override;
    std::optional<std::string> GetDisplayName(size_t size, int mode) const override;

    // Takes a block over; a block held before is freed.
    void SetData(MemHandle data, int32_t length, int32_t allocation);
    MemHandle data() const { return data_; }
    int32_t length() const { return length_; }
    int32_t allocation() const { return allocation_; }

    // A copy of another's block (out_of_memory when it cannot be had).
    Error CopyFrom(const MemoryFileRef& other);

private:
    MemHandle data_ = MemHandle::none;
    int32_t length_ = 0;
    int32_t allocation_ = 0;
};

struct DiskFree {
    uint32_t free_clusters = 0;
    uint32_t sectors_per_cluster = 0;
    uint32_t bytes_per_sector = 0;
};

// A Windows path. Its text is the drive and folder part [0, folder end) followed by the name; both separators are
// taken everywhere. A part that is asked for and missing gives file_not_found.
//
// Two options shape the text that SetPath and SetFolder leave: with the network-root option, a path on a connected
// network drive is held with its server root ("\\server\share\..."), and with the long-name option each component
// is held with its long name. Both are on in a new or cleared reference.
class FileSpec final : public FileRef {
public:
    static constexpr size_t max_path = 260;
    // The size of the block that GetFolderHandle hands out.
    static constexpr uint32_t folder_block_size = 261;

    FileSpec() = default;
    explicit FileSpec(std::string_view path) { (void)SetPath(path); }

    FileRefKind GetKind() const override { return FileRefKind::windows_path; }
    // Empties the path, sets the user value to 0 and turns both options on.
    void Clear() override;
    std::optional<std::string> GetDisplayName(size_t size, int mode) const override;

    // Takes the text's parts as they stand; the user value and the options stay.
    Error Parse(std::string_view text);
    // Parse, then the network root and the long names as the options ask.
    Error SetPath(std::string_view text);
    // Copies everything but the user value.
    void CopyFrom(const FileSpec& other);
    // Puts back a text whose parts lie where this reference has them already; any other text is parsed.
    void AssignText(std::string_view text);
    // A new empty file in the temporary folder, and this reference its path.
    Error MakeTempName();
    // The path that a stored reference names best, when it names one.
    Error SetFromRefSet(FileRefSet& set, bool& converted);

    const std::string& GetText() const { return text_; }
    Result<std::string> GetPath() const;
    Result<std::string> GetFolder() const;
    Result<std::string> GetRoot() const;
    Result<std::string> GetName() const;
    Result<std::string> GetBaseName() const;
    Result<std::string> GetExtension() const;
    // A new block of folder_block_size bytes holding the folder, cut to fit.
    Result<MemHandle> GetFolderHandle() const;

    Error SetFolder(std::string_view folder);
    // The text in a block; nothing happens for no block.
    Error SetFolderHandle(MemHandle folder);
    Error SetName(std::string_view name);
    // Replaces the extension (given without its '.'); an empty text removes it. Without a name, the name becomes
    // "." and the extension.
    Error SetExtension(std::string_view extension);
    // A relative folder goes under the folder of `other`, one that starts with a separator behind its drive letter;
    // a rooted folder stays. ".." is left as it stands.
    Error MakeAbsolute(const FileSpec& other);

    // With no other reference, each asks whether this one lacks the part. Equals compares every part ignoring
    // letter case; SameFolder counts case.
    bool Equals(const FileSpec* other) const;
    bool SameFolder(const FileSpec* other) const;
    bool SameName(const FileSpec* other) const;
    bool SameExtension(const FileSpec* other) const;

    // The stored form of this reference: the path with its short drive-letter form beside it.
    std::unique_ptr<FileRefForm> MakeRefForm() const;

    // Between the drive-letter and the network form of a path on a connected network drive. ToDrivePath turns the
    // network-root option off; a path on a share that no drive maps keeps its server root.
    void ToUncPath();
    Error ToDrivePath();
    // Each component in its short or long form. ToShortNames turns the long-name option off, ToLongNames on.
    void ToShortNames();
    void ToLongNames();
    // With the long-name option on: the long names in the letter case that the file system holds.
    void RefreshLongNames();

    bool HasDrive() const { return (parts_ & drive_part) != 0; }
    bool HasFolder() const { return (parts_ & folder_part) != 0; }
    bool HasName() const { return (parts_ & name_part) != 0; }
    bool HasExtension() const { return (parts_ & extension_part) != 0; }
    bool network_root_option() const { return network_root_; }
    bool long_name_option() const { return long_names_; }
    // 0 for a drive path; else the length of a network root ("\\server\share\"), 0 when there is none.
    size_t RootLength() const;
    // Whether the name is no longer than its volume's longest component (true when there is no name).
    bool NameFitsVolume() const;
    Result<DiskFree> GetDiskFree() const;

    void SetUserValue(int32_t value) { user_value_ = value; }
    int32_t user_value() const { return user_value_; }

private:
    static constexpr uint8_t drive_part = 1;
    static constexpr uint8_t folder_part = 2;
    static constexpr uint8_t name_part = 4;
    static constexpr uint8_t extension_part = 8;

    std::string text_;
    uint8_t parts_ = 0;
    size_t drive_root_length_ = 0;
    size_t folder_end_ = 0;
    size_t name_offset_ = 0;
    size_t name_length_ = 0;
    int32_t user_value_ = 0;
    bool network_root_ = true;
    bool long_names_ = true;
};

// The text cut to fewer than `size` characters, as it goes into a caller's buffer of that size.
std::string fsp_cut(std::string_view text, size_t size);

}  // namespace qs

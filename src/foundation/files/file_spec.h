// File references: a Windows path held with the places of its parts (drive or network root, folder, name,
// extension), and a file held in a memory block. The file layer takes either wherever it takes a name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/error.h"
#include "platform/os/handles.h"

namespace qs {

enum class FileRefKind : int32_t { path = 1, memory = 2, windows_path = 5 };

class FileRef {
public:
    virtual ~FileRef() = default;
    virtual FileRefKind GetKind() const = 0;
    virtual void Clear() = 0;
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
class FileSpec final : public FileRef {
public:
    static constexpr size_t max_path = 260;

    FileSpec() = default;
    explicit FileSpec(std::string_view path) { (void)SetPath(path); }

    FileRefKind GetKind() const override { return FileRefKind::windows_path; }
    void Clear() override;

    Error Parse(std::string_view text);
    Error SetPath(std::string_view text) { return Parse(text); }
    // Copies everything but the user value.
    void CopyFrom(const FileSpec& other);

    const std::string& GetText() const { return text_; }
    Result<std::string> GetPath() const;
    Result<std::string> GetFolder() const;
    Result<std::string> GetRoot() const;
    Result<std::string> GetName() const;
    Result<std::string> GetBaseName() const;
    Result<std::string> GetExtension() const;

    Error SetFolder(std::string_view folder);
    Error SetName(std::string_view name);
    // A relative folder goes under the folder of `other`, one that starts with a separator behind its drive letter;
    // a rooted folder stays. ".." is left as it stands.
    Error MakeAbsolute(const FileSpec& other);

    bool HasDrive() const { return (parts_ & drive_part) != 0; }
    bool HasFolder() const { return (parts_ & folder_part) != 0; }
    bool HasName() const { return (parts_ & name_part) != 0; }
    bool HasExtension() const { return (parts_ & extension_part) != 0; }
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
};

// Free bytes of the spec's volume, at most the largest signed 32-bit number; 0 when the volume cannot be asked.
int32_t fsp_get_free_space(const FileSpec& spec);
bool fsp_name_fits_volume(const FileSpec& spec);

}  // namespace qs

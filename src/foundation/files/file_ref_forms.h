// The forms in which a stored file reference names its file: a plain path, the path beside its short drive-letter
// form, the other platform's file specification, and bytes of a later form kept as they came. Each form reads and
// writes its own bytes and can stand in for the others where a conversion makes sense.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/files/spec_provider.h"
#include "platform/os/bytes.h"
#include "platform/os/error.h"

namespace qs {

// A form's kind is its index in a set; every index from `blob` on holds bytes of a form this player does not know.
namespace form_kind {
inline constexpr int path = 0;
inline constexpr int path_pair = 1;
inline constexpr int mac_spec = 2;
inline constexpr int blob = 3;
}  // namespace form_kind

class FileRefForm {
public:
    virtual ~FileRefForm() = default;

    virtual std::unique_ptr<FileRefForm> Clone() const = 0;
    // The form's stored bytes, all of them; null_file_reference when a text or a field runs past their end.
    virtual Error Read(ByteSpan data) = 0;
    // The bytes as the older layout of a set stores them.
    virtual Error ReadOld(ByteSpan data) { return Read(data); }
    virtual size_t Size() const = 0;
    // Writes exactly Size() bytes.
    virtual void Write(ByteWriter& out) const = 0;
    // Empties the form.
    virtual void Init() = 0;
    // A new form of another kind naming the same file, or null when this one cannot say it so.
    virtual std::unique_ptr<FileRefForm> ConvertTo(int kind) const = 0;
    virtual std::string GetDisplayText() const = 0;
    // A reference from the pool, or null when the form names no path here.
    virtual OwnedSpec MakeFileSpec() const { return nullptr; }

    const std::string& GetString() const { return text_; }
    virtual const std::string& GetShortString() const { return text_; }

protected:
    FileRefForm() = default;
    explicit FileRefForm(std::string text) : text_(std::move(text)) {}

    std::string text_;
};

class PathForm final : public FileRefForm {
public:
    PathForm() = default;
    explicit PathForm(std::string path) : FileRefForm(std::move(path)) {}

    std::unique_ptr<FileRefForm> Clone() const override { return std::make_unique<PathForm>(*this); }
    Error Read(ByteSpan data) override;
    size_t Size() const override;
    void Write(ByteWriter& out) const override;
    void Init() override {}
    std::unique_ptr<FileRefForm> ConvertTo(int kind) const override;
    std::string GetDisplayText() const override { return text_; }
    OwnedSpec MakeFileSpec() const override;
};

// The full path, and its short drive-letter form that outside code is given.
class PathPairForm final : public FileRefForm {
public:
    PathPairForm() = default;
    PathPairForm(std::string full, std::string short_path)
        : FileRefForm(std::move(full)), short_(std::move(short_path)) {}

    std::unique_ptr<FileRefForm> Clone() const override { return std::make_unique<PathPairForm>(*this); }
    Error Read(ByteSpan data) override;
    // The older layout holds the full path alone.
    Error ReadOld(ByteSpan data) override;
    size_t Size() const override;
    void Write(ByteWriter& out) const override;
    void Init() override;
    std::unique_ptr<FileRefForm> ConvertTo(int kind) const override;
    std::string GetDisplayText() const override;
    OwnedSpec MakeFileSpec() const override;

    const std::string& GetShortString() const override { return short_; }

private:
    std::string short_;
};

// The other platform's specification of a file: a colon-separated path ("Macintosh HD:Courses:intro"), or a
// volume, a folder and a name. Its fields are stored big-endian, unlike everything else here.
class MacSpecForm final : public FileRefForm {
public:
    static constexpr size_t name_size = 64;

    MacSpecForm() = default;
    explicit MacSpecForm(std::string colon_path) : FileRefForm(std::move(colon_path)) {}
    // The form of a Windows path: its components joined by colons, without its drive letter.
    static std::unique_ptr<MacSpecForm> FromPath(std::string_view path);

    std::unique_ptr<FileRefForm> Clone() const override { return std::make_unique<MacSpecForm>(*this); }
    Error Read(ByteSpan data) override;
    size_t Size() const override;
    void Write(ByteWriter& out) const override;
    void Init() override;
    std::unique_ptr<FileRefForm> ConvertTo(int kind) const override;
    std::string GetDisplayText() const override { return text_.empty() ? name_ : text_; }

    int16_t volume() const { return volume_; }
    int32_t folder() const { return folder_; }
    const std::string& name() const { return name_; }

private:
    // The path here: a colon path becomes a network-style path ("\\Macintosh HD\Courses\intro").
    std::string WindowsPath() const;

    int16_t volume_ = 0;
    int32_t folder_ = 0;
    std::string name_;
    uint32_t stored_value_ = 0;  // kept as read; it means something only on the other platform
};

// The bytes of a form that came after this player, carried along unread so that they are written back unchanged.
class BlobForm final : public FileRefForm {
public:
    std::unique_ptr<FileRefForm> Clone() const override { return std::make_unique<BlobForm>(*this); }
    Error Read(ByteSpan data) override;
    size_t Size() const override { return bytes_.size(); }
    void Write(ByteWriter& out) const override { out.bytes(bytes_); }
    void Init() override { bytes_.clear(); }
    std::unique_ptr<FileRefForm> ConvertTo(int) const override { return nullptr; }
    std::string GetDisplayText() const override;

    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

}  // namespace qs

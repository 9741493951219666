/*
 * Turns stored file references into text and back, one class per form. Reading takes a NUL-ended
 * text only when its NUL lies inside the bytes given, and reports an error otherwise. Size and
 * Write are a pair: they choose the layout by the same test for an empty text, and a change to one
 * needs the same change in the other. ConvertTo builds a new form from the held text, with
 * MacSpecForm's FromPath and WindowsPath translating between Windows and colon notation, while
 * spec_of turns the two path forms into pooled specs.
 */
#include "foundation/files/file_ref_forms.h"

#include <algorithm>
#include <optional>

#include "foundation/files/file_errors.h"
#include "foundation/files/file_spec.h"
#include "foundation/files/path_text.h"

namespace qs {
namespace {

// The text of a stored field up to its NUL, which must be inside the field.
std::optional<std::string> stored_text(ByteSpan field) {
    const std::string_view text = text_of(field);
    const size_t nul = text.find('\0');
    if (nul == std::string_view::npos) return std::nullopt;
    return std::string{text.substr(0, nul)};
}

// A size word and the text it holds. Size 0 stands for an empty text with no bytes.
std::optional<std::string> sized_text(ByteReader& in, int32_t size) {
    if (size == 0) return std::string{};
    // The size counts the NUL, so "a.txt" is stored with size 6. Callers check the size with fits
    // first, since a negative one would become a huge count in this cast.
    return stored_text(in.bytes(static_cast<size_t>(size)));
}

bool fits(int32_t size, const ByteReader& in) { return size >= 0 && static_cast<size_t>(size) <= in.remaining(); }

// Null in three cases: an empty path, no spec to be had from the pool, and a path that the spec
// refuses.
OwnedSpec spec_of(std::string_view path) {
    if (path.empty()) return nullptr;
    OwnedSpec spec = fsp_take_spec();
    if (spec && failed(spec->SetPath(path))) return nullptr;
    return spec;
}

// The volume's colon path is stored when there is one; otherwise the volume, folder and name.
namespace mac_layout {
inline constexpr uint16_t specification = 0;
inline constexpr uint16_t colon_path = 1;
// The value kept as read takes 4 bytes and the layout word 2; a colon path follows directly.
inline constexpr size_t header_size = 6;
// The 6 header bytes, 2 for the volume, 4 for the folder and 64 for the name make 76.
inline constexpr size_t specification_size = 76;
}  // namespace mac_layout

constexpr std::string_view unknown_text = "Unknown";

}  // namespace

Error PathForm::Read(ByteSpan data) {
    auto text = stored_text(data);
    if (!text) return file_error::null_file_reference;
    text_ = std::move(*text);
    return Error::none;
}

// An empty path takes no bytes at all, not even a NUL, and Write likewise puts out nothing.
size_t PathForm::Size() const { return text_.empty() ? 0 : text_.size() + 1; }

void PathForm::Write(ByteWriter& out) const {
    if (!text_.empty()) out.c_string(text_);
}

std::unique_ptr<FileRefForm> PathForm::ConvertTo(int kind) const {
    if (kind == form_kind::path_pair) return std::make_unique<PathPairForm>(text_, std::string{});
    if (kind == form_kind::mac_spec) return MacSpecForm::FromPath(text_);
    return nullptr;
}

OwnedSpec PathForm::MakeFileSpec() const { return spec_of(text_); }

Error PathPairForm::Read(ByteSpan data) {
    // Emptied first, and the members are set only after both texts have been read, so a failed
    // read leaves an empty pair rather than half of one.
    Init();
    ByteReader in{data};
    const int32_t full_size = in.i32();
    if (!in.ok()) return file_error::null_file_reference;
    if (!fits(full_size, in)) return file_error::pair_text_too_long;
    auto full = sized_text(in, full_size);
    const int32_t short_size = in.i32();
    if (!full || !in.ok() || !fits(short_size, in)) return file_error::null_file_reference;
    auto short_path = sized_text(in, short_size);
    if (!short_path) return file_error::null_file_reference;
    text_ = std::move(*full);
    short_ = std::move(*short_path);
    return Error::none;
}

Error PathPairForm::ReadOld(ByteSpan data) {
    Init();
    auto full = stored_text(data);
    if (!full) return file_error::null_file_reference;
    text_ = std::move(*full);
    return Error::none;
}

// The 8 is for the two size words. A full path of 4 characters with no short path takes 4 + 1 + 0
// + 1 + 8 = 14 bytes: a size word, 5 bytes of text, a size word of 0 and a single NUL.
size_t PathPairForm::Size() const { return text_.empty() ? 0 : text_.size() + 1 + short_.size() + 1 + 8; }

void PathPairForm::Write(ByteWriter& out) const {
    if (text_.empty()) return;
    out.i32(static_cast<int32_t>(text_.size() + 1)).c_string(text_);
    // An empty short path has size 0, yet the pair's size counts a byte for its NUL: that byte is written as 0.
    out.i32(short_.empty() ? 0 : static_cast<int32_t>(short_.size() + 1)).c_string(short_);
}

void PathPairForm::Init() {
    text_.clear();
    short_.clear();
}

std::unique_ptr<FileRefForm> PathPairForm::ConvertTo(int kind) const {
    // A plain path takes the short form when there is one, whereas the colon path below prefers
    // the full one.
    if (kind == form_kind::path) return std::make_unique<PathForm>(short_.empty() ? text_ : short_);
    if (kind == form_kind::mac_spec) return MacSpecForm::FromPath(text_.empty() ? short_ : text_);
    return nullptr;
}

std::string PathPairForm::GetDisplayText() const {
    if (text_.empty()) return {};
    return text_ + " (" + short_ + ")";
}

OwnedSpec PathPairForm::MakeFileSpec() const { return spec_of(text_.empty() ? short_ : text_); }

std::unique_ptr<MacSpecForm> MacSpecForm::FromPath(std::string_view path) {
    path = path.substr(0, FileSpec::max_path);
    // Takes off the drive letter, or the first back-slash of a network path; the search below then
    // skips the separators left in front. "C:\Courses\intro" becomes ":\Courses\intro", then
    // "Courses\intro", and ends as "Courses:intro".
    if (path.size() >= 2 && (is_path_separator(path[1]) || path[1] == ':')) path.remove_prefix(1);
    const size_t start = path.find_first_not_of("\\/:");
    std::string colon_path{start == std::string_view::npos ? std::string_view{} : path.substr(start)};
    std::replace_if(colon_path.begin(), colon_path.end(), is_path_separator, ':');
    return std::make_unique<MacSpecForm>(std::move(colon_path));
}

Error MacSpecForm::Read(ByteSpan data) {
    Init();
    ByteReader in{data};
    stored_value_ = in.u32_big_endian();
    const uint16_t layout = in.u16_big_endian();
    if (!in.ok()) return file_error::null_file_reference;
    // Any layout word but 0 is read as a colon path; Write stores such a form with the word 1.
    if (layout != mac_layout::specification) {
        auto path = stored_text(in.rest());
        if (!path) return file_error::null_file_reference;
        text_ = std::move(*path);
        return Error::none;
    }
    volume_ = static_cast<int16_t>(in.u16_big_endian());
    folder_ = static_cast<int32_t>(in.u32_big_endian());
    name_ = std::string{in.text_field(name_size)};
    return in.ok() ? Error::none : file_error::null_file_reference;
}

size_t MacSpecForm::Size() const {
    // The text alone decides the layout, so an empty form still takes the full 76 bytes, while
    // "HD:intro" takes 6 + 8 + 1 = 15.
    return text_.empty() ? mac_layout::specification_size : mac_layout::header_size + text_.size() + 1;
}

void MacSpecForm::Write(ByteWriter& out) const {
    out.u32_big_endian(stored_value_);
    if (!text_.empty()) {
        out.u16_big_endian(mac_layout::colon_path).c_string(text_);
        return;
    }
    out.u16_big_endian(mac_layout::specification)
        .u16_big_endian(static_cast<uint16_t>(volume_))
        .u32_big_endian(static_cast<uint32_t>(folder_))
        .text_field(name_, name_size);
}

void MacSpecForm::Init() {
    text_.clear();
    volume_ = 0;
    folder_ = 0;
    name_.clear();
    stored_value_ = 0;
}

std::string MacSpecForm::WindowsPath() const {
    // Without a colon path only the name can be given, because the volume and folder numbers are
    // not turned into a path.
    if (text_.empty()) return name_;
    if (text_.find(':') == std::string::npos) return text_;
    // The first component lands where a network path has its server. A drive letter dropped by
    // FromPath does not come back: "Courses:intro" gives "\\Courses\intro".
    std::string path = "\\\\" + text_;
    std::replace(path.begin(), path.end(), ':', '\\');
    return path;
}

std::unique_ptr<FileRefForm> MacSpecForm::ConvertTo(int kind) const {
    if (kind == form_kind::path) return std::make_unique<PathForm>(WindowsPath());
    if (kind == form_kind::path_pair) return std::make_unique<PathPairForm>(WindowsPath(), std::string{});
    return nullptr;
}

Error BlobForm::Read(ByteSpan data) {
    bytes_ = copy_of(data);
    return Error::none;
}

std::string BlobForm::GetDisplayText() const { return std::string{unknown_text}; }

}  // namespace qs

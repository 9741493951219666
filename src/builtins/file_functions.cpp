#include "builtins/file_functions.h"

#include "builtins/system_variable_table.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/files/file_errors.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_listing.h"
#include "foundation/files/named_files.h"
#include "foundation/files/open_files.h"
#include "language/variable_store.h"
#include "platform/os/codepage.h"

namespace qs {

namespace {

// Old text files end with this byte; appending writes over it.
constexpr uint8_t end_of_file_mark = 26;
constexpr char carriage_return = '\r';
constexpr char line_feed = '\n';
constexpr size_t path_text_limit = 262;

RecordsFileQuery records_file_query;

std::optional<FileSpec> records_file() { return records_file_query ? records_file_query() : std::nullopt; }

// Every function but FileType ends here with its outcome, which the piece reads as IOStatus (and IOMessage).
int32_t outcome(Error error) {
    const int32_t code = static_cast<int32_t>(error);
    const VariableId io_status = sv_id(SysVar::io_status);
    if (failed(var_set_runtime_value(io_status, Value::of_int(code)))) ev_set_error(EvError::out_of_memory);
    var_mark_changed(io_status);
    return code;
}

bool has_separator(std::string_view path) { return path.find_first_of("\\/") != std::string_view::npos; }

// The platform's reason for the last failure, never "no error".
Error last_error_or(Error fallback) {
    const Error error = fs_get_last_error();
    return failed(error) ? error : fallback;
}

// A path as the functions take it: made into a reference, and refused when its name cannot live on its volume.
Error spec_of(std::string_view path, FileSpec& spec) {
    if (const Error error = spec.SetPath(path); failed(error)) return error;
    return spec.NameFitsVolume() ? Error::none : file_error::name_invalid_on_volume;
}

// A bare name lies in the user-records folder; no records file, or one without a folder, is no such file.
Error in_records_folder(std::string_view path, FileSpec& spec) {
    if (has_separator(path)) return spec_of(path, spec);
    const std::optional<FileSpec> records = records_file();
    if (!records) return file_error::no_such_file;
    const Result<std::string> folder = records->GetFolder();
    if (!folder) return file_error::no_such_file;
    return spec_of(*folder + std::string{path}, spec);
}

// The drive that writing a file depends on: its own, or the records file's for a bare name.
Error check_drive(const FileSpec& spec, bool make_folders) {
    if (spec.HasDrive() || spec.HasFolder()) return fs_check_removable(spec, make_folders, false);
    const std::optional<FileSpec> records = records_file();
    return records ? fs_check_removable(*records, make_folders, false) : Error::none;
}

// Text as the file holds it: each CR written as CR LF.
std::string with_line_feeds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + static_cast<size_t>(std::count(text.begin(), text.end(), carriage_return)));
    for (const char c : text) {
        out += c;
        if (c == carriage_return) out += line_feed;
    }
    return out;
}

// Text as the language holds it: up to the first NUL, each CR LF pair a CR.
std::string without_line_feeds(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        out += bytes[i];
        if (bytes[i] == carriage_return && i + 1 < bytes.size() && bytes[i + 1] == line_feed) ++i;
    }
    return out;
}

class OpenFile {
public:
    explicit OpenFile(FileHandle handle) : handle_(handle) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { (void)fs_close(handle_); }
    FileHandle handle() const { return handle_; }

private:
    FileHandle handle_;
};

Error read_text(std::string_view path, std::string& text) {
    FileSpec spec;
    if (const Error error = spec_of(path, spec); failed(error)) return error;
    const int32_t size = fs_get_size_of(spec);
    if (size < 0) return last_error_or(file_error::no_such_file);
    std::vector<uint8_t> bytes(std::min<size_t>(static_cast<size_t>(size), external_text_limit));
    const Result<FileHandle> opened = fs_open(spec, fs_mode::read);
    if (!opened) return opened.error();
    const OpenFile file{*opened};
    const int32_t read = fs_read(file.handle(), bytes, SeekMethod::from_start, 0);
    if (read < 0) return last_error_or(Error::read_fault);
    text = without_line_feeds(text_of(ByteSpan{bytes}.first(static_cast<size_t>(read))));
    return Error::none;
}

// Where appending goes: over a final end-of-file mark, else after the last byte.
int32_t append_position(FileHandle file) {
    const int32_t size = fs_get_size(file);
    if (size <= 0) return 0;
    uint8_t last = 0;
    const int32_t read = fs_read(file, MutableByteSpan{&last, 1}, SeekMethod::from_start, size - 1);
    return read == 1 && last == end_of_file_mark ? size - 1 : size;
}

// Opens the file to write at its end, or makes it when it is not there. A file that is there but will not open
// (locked, read-only) is left as it is and its error answered.
Result<FileHandle> open_for_append(FileSpec& spec, int32_t& position) {
    if (Result<FileHandle> opened = fs_open(spec, fs_mode::read_write)) {
        position = append_position(*opened);
        return opened;
    }
    const Error reason = last_error_or(Error::access_denied);
    if (fs_exists(spec)) return reason;
    position = 0;
    if (const Error error = fs_create_file(spec); failed(error)) return error;
    return fs_open(spec, fs_mode::read_write);
}

// Makes the file empty, or makes it, without deleting it first: a failure leaves an existing file as it was.
Result<FileHandle> open_for_write(FileSpec& spec) {
    if (fs_get_file_kind(spec) == FileKind::folder) return Error::access_denied;
    if (const Error error = fs_create_file(spec); failed(error)) return error;
    return fs_open(spec, fs_mode::read_write);
}

Error write_text(std::string_view path, std::string_view text, bool append) {
    FileSpec spec;
    if (const Error error = spec_of(path, spec); failed(error)) return error;
    if (const Error error = check_drive(spec, !append); failed(error)) return error;
    int32_t position = 0;
    const Result<FileHandle> opened = append ? open_for_append(spec, position) : open_for_write(spec);
    if (!opened) return opened.error();
    const OpenFile file{*opened};
    const std::string bytes = with_line_feeds(text);
    const int32_t written = fs_write(file.handle(), bytes_of(bytes), SeekMethod::from_start, position);
    if (written != static_cast<int32_t>(bytes.size())) return last_error_or(Error::write_fault);
    return Error::none;
}

void sf_FileType(std::span<Value> arguments, Value& result) {
    const ValueText path{arguments[0]};
    FileSpec spec;
    if (path.text().size() >= path_text_limit || failed(spec.SetPath(path.text()))) {
        result.set_int(0);
        return;
    }
    result.set_int(static_cast<int32_t>(fs_get_file_kind(spec)));
}

void sf_ReadExtFile(std::span<Value> arguments, Value& result) {
    const ValueText path{arguments[0]};
    std::string text;
    if (outcome(read_text(path.text(), text)) == 0) sf_set_text(result, text);
}

void sf_WriteExtFile(std::span<Value> arguments, Value& result) {
    const ValueText path{arguments[0]};
    const ValueText text{arguments[1]};
    result.set_int(outcome(write_text(path.text(), text.text(), false)));
}

void sf_AppendExtFile(std::span<Value> arguments, Value& result) {
    const ValueText path{arguments[0]};
    const ValueText text{arguments[1]};
    result.set_int(outcome(write_text(path.text(), text.text(), true)));
}

void sf_DeleteFile(std::span<Value> arguments, Value& result) {
    const ValueText path{arguments[0]};
    FileSpec spec;
    Error error = in_records_folder(path.text(), spec);
    if (!failed(error)) error = fs_delete(spec);
    result.set_int(outcome(error));
}

std::string with_closing_separator(std::string_view folder) {
    std::string path{folder};
    if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
    return path;
}

// Every missing level is made, and the folder must be there afterwards.
void sf_CreateFolder(std::span<Value> arguments, Value& result) {
    const ValueText path{arguments[0]};
    FileSpec spec;
    Error error = in_records_folder(path.text(), spec);
    if (!failed(error)) error = spec_of(with_closing_separator(spec.GetText()), spec);
    if (!failed(error) && !fs_volume_ready(spec)) error = file_error::volume_not_ready;
    if (!failed(error)) error = fs_make_folders(spec);
    if (!failed(error)) {
        const Result<std::string> made = spec.GetFolder();
        if (!made || !fs_exists(FileSpec{made->substr(0, made->size() - 1)})) error = Error::path_not_found;
    }
    result.set_int(outcome(error));
}

// The new name stays in the old file's folder: a file is renamed, never moved. So only the name of the second
// argument counts, and it must fit the first one's volume.
void sf_RenameFile(std::span<Value> arguments, Value& result) {
    const ValueText from_path{arguments[0]};
    const ValueText to_path{arguments[1]};
    FileSpec from;
    FileSpec to;
    Error error = spec_of(from_path.text(), from);
    if (!failed(error)) error = to.SetPath(to_path.text());
    if (!failed(error)) error = check_drive(to, false);
    FileSpec target;
    if (!failed(error)) {
        target.CopyFrom(from);
        const Result<std::string> name = to.GetName();
        error = name ? target.SetName(*name) : name.error();
    }
    if (!failed(error) && !target.NameFitsVolume()) error = file_error::name_invalid_on_volume;
    if (!failed(error)) error = fs_rename(from, target);
    result.set_int(outcome(error));
}

struct CatalogKinds {
    bool files = true;
    bool folders = true;
};

CatalogKinds kinds_of(std::span<Value> arguments) {
    if (arguments.size() < 2) return {};
    const ValueText which{arguments[1]};
    const auto holds = [&](char letter) {
        return which.text().find(letter) != std::string_view::npos ||
               which.text().find(os::upper_of(letter)) != std::string_view::npos;
    };
    return {holds('f'), holds('d')};
}

// The names of the folder's files and folders that are wanted, in order ignoring case, one a line; names
// beginning with "." are private and left out.
Error list_folder(std::string_view folder, CatalogKinds kinds, std::string& list) {
    FileSpec spec;
    if (const Error error = spec.SetPath(with_closing_separator(folder)); failed(error)) return error;
    if (!fs_volume_ready(spec)) return file_error::volume_not_ready;
    if (const Error error = fs_find_first(spec); failed(error)) return error;
    std::vector<std::string> names;
    FileSpec entry;
    for (bool is_folder = false; fs_find_next(entry, is_folder);) {
        Result<std::string> name = entry.GetName();
        if (!name || name->empty() || name->front() == '.') continue;
        if (is_folder ? kinds.folders : kinds.files) names.push_back(std::move(*name));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = os::compare_text_ignoring_case(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    for (const std::string& name : names) {
        if (!list.empty()) list += carriage_return;
        list += name;
    }
    return Error::none;
}

void sf_Catalog(std::span<Value> arguments, Value& result) {
    const ValueText folder{arguments[0]};
    std::string list;
    if (outcome(list_folder(folder.text(), kinds_of(arguments), list)) == 0) sf_set_text(result, list);
}

constexpr SysFuncBinding bindings[] = {
    {"FileType", sf_FileType},           {"ReadExtFile", sf_ReadExtFile}, {"WriteExtFile", sf_WriteExtFile},
    {"AppendExtFile", sf_AppendExtFile}, {"DeleteFile", sf_DeleteFile},   {"Catalog", sf_Catalog},
    {"CreateFolder", sf_CreateFolder},   {"RenameFile", sf_RenameFile},
};

}  // namespace

void sf_set_records_file_query(RecordsFileQuery query) { records_file_query = std::move(query); }

std::span<const SysFuncBinding> sf_file_functions() { return bindings; }

}  // namespace qs

#include "foundation/files/name_forms.h"

#include "foundation/files/path_text.h"
#include "platform/os/case_blind.h"
#include "platform/os/folder_listing.h"

namespace qs {
namespace {

// The working text of a conversion is a root and up to two full paths' worth of components.
constexpr size_t max_working_length = 521;

// After the last separator, or after the colon of "X:name".
std::string_view last_component(std::string_view path) {
    const size_t start = fsp_last_separator(path);
    if (start != std::string_view::npos) return path.substr(start);
    return path.size() >= 2 && path[1] == ':' ? path.substr(2) : path;
}

bool is_pattern(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// The components of a folder path after its root, each followed by a back-slash but the last; empty when a folder
// on the way is not there.
std::string converted_path(std::string_view path, size_t root, NameForm form) {
    std::string working{path.substr(0, std::min(root, max_working_length))};
    size_t at = root;
    while (true) {
        const size_t end = std::min(path.find_first_of(path_separators, at), path.size());
        const bool last = end == path.size();
        const std::string_view component = path.substr(at, end - at);
        working.append(component);
        auto converted = fsp_convert_name(working, form);
        if (!converted) {
            if (!last) return std::string{path};
            return working;
        }
        working.replace(working.size() - component.size(), component.size(), *converted);
        if (last) return working;
        working += '\\';
        at = end + 1;
    }
}

}  // namespace

Result<std::string> fsp_convert_name(std::string_view path, NameForm form) {
    const std::string_view name = last_component(path);
    if (name == "." || name == "..") return std::string{name};
    if (name.empty() || is_pattern(name)) return Error::file_not_found;
    const auto found = os::FolderListing::find_first(path);
    if (!found) return Error::file_not_found;
    const os::FoundEntry& entry = found->current();
    if (form == NameForm::long_names) return entry.name;
    return entry.short_name.empty() ? std::string{name} : entry.short_name;
}

std::string fsp_convert_names(std::string_view path, bool has_folder, NameForm form, bool refresh) {
    std::string result;
    if (has_folder) {
        const size_t root = fsp_skip_root(path);
        if (root == std::string_view::npos) return std::string{path};
        result = converted_path(path, root, form);
    } else {
        const auto converted = fsp_convert_name(path, form);
        if (!converted) return std::string{path};
        result = std::string{path.substr(0, path.size() - last_component(path).size())} + *converted;
    }
    if (refresh || !os::equal_case_blind(result, path)) return result;
    return std::string{path};
}

}  // namespace qs

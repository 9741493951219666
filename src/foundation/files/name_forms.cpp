#include "foundation/files/name_forms.h"

#include "foundation/files/path_text.h"
#include "platform/os/case_blind.h"
#include "platform/os/windows_paths.h"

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

// The root and each component after it converted, joined by back-slashes; the path as it was when a folder on the
// way is not there, and the name as it was when only the name is not.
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
    // The host holds each name as one spelling, which is its long name; it keeps no short names, so a short name is
    // the name as it is given.
    const auto found = os::resolve(path);
    if (!found || !found->exists) return Error::file_not_found;
    if (form == NameForm::short_names) return std::string{name};
    return std::string{last_component(found->windows)};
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

#include "builtins/user_code_signatures.h"

#include <algorithm>
#include <charconv>

#include "foundation/files/module_loading.h"
#include "platform/os/case_blind.h"
#include "quillscape/function_library.h"

namespace qs {
namespace {

constexpr std::string_view header_resource_type = "DLL_HEADER";
constexpr uint16_t function_list_resource = 1;
constexpr size_t listed_name_limit = 40;
constexpr char export_separator = '=';
constexpr char ordinal_mark = '@';

// The NUL-terminated texts of a resource, in order; a last one without its NUL still counts.
class ResourceTexts {
public:
    explicit ResourceTexts(ByteSpan data) : data_(data) {}
    bool at_end() const { return offset_ >= data_.size(); }
    std::string_view next() {
        const auto* text = reinterpret_cast<const char*>(data_.data()) + offset_;
        const size_t left = data_.size() - std::min(offset_, data_.size());
        const size_t length = std::find(text, text + left, '\0') - text;
        offset_ += length + 1;
        return {text, length};
    }

private:
    ByteSpan data_;
    size_t offset_ = 0;
};

}  // namespace

UserCodeSignature UserCodeSignature::parse(std::string_view text) {
    UserCodeSignature signature;
    if (text.empty()) return signature;
    signature.result = text.front();
    std::string_view arguments = text.substr(1);
    if (!arguments.empty() && arguments.front() == signature_letter::info_record) {
        signature.info_record = true;
        arguments.remove_prefix(1);
    }
    if (arguments != std::string_view{&signature_letter::none, 1}) signature.arguments = std::string(arguments);
    return signature;
}

std::optional<ValueType> uc_argument_kind(char letter) {
    switch (letter) {
        case 'B':
        case 'C':
        case 'I':
        case 'L':
        case 'P':
        case 'U':
        case 'W': return ValueType::integer;
        case 'D':
        case 'F': return ValueType::real;
        case 'S': return ValueType::string;
        default: return std::nullopt;
    }
}

std::optional<FunctionHeader> uc_function_header(os::ModuleId module, std::string_view function_name) {
    const std::optional<ByteSpan> data = res_load(module, function_name, header_resource_type);
    if (!data) return std::nullopt;
    ResourceTexts texts{*data};
    FunctionHeader entry;
    entry.library = texts.next();
    if (!texts.at_end()) entry.result = texts.next();
    if (!texts.at_end()) entry.arguments = texts.next();
    return entry;
}

std::optional<std::string> uc_listed_export(os::ModuleId module, std::string_view function_name) {
    const std::optional<ByteSpan> data = res_load(module, res_id(function_list_resource), header_resource_type);
    if (!data) return std::nullopt;
    for (ResourceTexts texts{*data}; !texts.at_end();) {
        const std::string_view entry = texts.next();
        if (entry.empty()) break;
        const size_t separator = entry.find(export_separator);
        if (separator == std::string_view::npos) {
            if (os::equal_case_blind(entry, function_name)) return std::string(entry);
            continue;
        }
        if (separator > listed_name_limit || !os::equal_case_blind(entry.substr(0, separator), function_name)) {
            continue;
        }
        std::string_view export_name = entry.substr(separator + 1);
        while (!export_name.empty() && (export_name.front() == ' ' || export_name.front() == '\t')) {
            export_name.remove_prefix(1);
        }
        return std::string(export_name);
    }
    return std::nullopt;
}

void* uc_resolve_export(os::ModuleId module, std::string_view export_name) {
    if (export_name.size() > 1 && export_name.front() == ordinal_mark) {
        const std::string_view digits = export_name.substr(1);
        uint32_t ordinal = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ordinal);
        if (error == std::errc{} && end == digits.data() + digits.size()) {
            const auto* table = static_cast<const QsOrdinal*>(os::module_symbol(module, QS_ORDINALS_SYMBOL));
            for (const QsOrdinal* entry = table; entry != nullptr && entry->function != nullptr; ++entry) {
                if (entry->ordinal == ordinal) return reinterpret_cast<void*>(entry->function);
            }
            return nullptr;
        }
    }
    return os::module_symbol(module, export_name);
}

}  // namespace qs

// The character functions given whatever an author or the outside world may pass them: every call ends with a
// result or the language's error, within the memory a text may take, and never reads or writes out of bounds.
// The first byte chooses the function; the rest are its arguments, separated by byte 0xFF.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "builtins/function_handlers.h"
#include "language/system_functions.h"
#include "language/values.h"
#include "platform/os/memory.h"

namespace qs {
namespace {

constexpr std::string_view functions[] = {
    "SubStr", "UpperCase",  "LowerCase",     "CharCount", "Strip",   "Reduce",     "RepeatString", "Find",
    "RFind",  "Replace",    "ReplaceWord",   "WordCount", "GetWord", "NumCount",   "GetNumber",    "Char",
    "Code",   "Capitalize", "ReplaceString", "LineCount", "GetLine", "DeleteLine", "InsertLine",   "ReplaceLine",
};
constexpr size_t argument_limit = 4;
constexpr char separator = '\xFF';
// Texts of a few megabytes are plenty to find a fault; larger ones only slow the search.
constexpr uint32_t block_limit = 8 * 1024 * 1024;

bool ready() {
    static const bool made = [] {
        os::set_allocation_limit(block_limit);
        return sfn_init_table() && sf_install_handlers();
    }();
    return made;
}

}  // namespace
}  // namespace qs

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qs;
    if (size == 0 || !ready()) return 0;
    const std::string_view name = functions[data[0] % std::size(functions)];
    const std::string_view rest{reinterpret_cast<const char*>(data + 1), size - 1};
    std::vector<Value> arguments;
    for (size_t start = 0; arguments.size() < argument_limit && start <= rest.size();) {
        const size_t end = std::min(rest.find(separator, start), rest.size());
        Value& argument = arguments.emplace_back();
        if (!ev_value_set_text(argument, rest.substr(start, end - start))) return 0;
        start = end + 1;
    }
    Value result;
    sfn_call(IconId{}, sfn_find_id(name), arguments, result);
    (void)ev_value_text(result);
    return 0;
}

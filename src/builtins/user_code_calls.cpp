// Calling a user-code function: the arguments converted by the signature's letters, the export called as a plain C
// function, and its result turned back into a value.
#include <algorithm>
#include <cstring>
#include <vector>

#include "builtins/user_code.h"
#include "builtins/user_code_signatures.h"
#include "foundation/flowline/icon_titles.h"
#include "foundation/memory/memory.h"
#include "language/system_functions.h"
#include "platform/os/memory.h"
#include "platform/os/native_calls.h"
#include "quillscape/function_library.h"

namespace qs {
namespace {

using os::NativeType;
using os::NativeValue;

constexpr size_t title_capacity = 256;

IconId file_icon_of(IconId icon) { return icon_id(world_of(icon), icon_number::root); }

NativeType argument_type(char letter) {
    switch (letter) {
        case 'B': return NativeType::u8;
        case 'C': return NativeType::i8;
        case 'D': return NativeType::f64;
        case 'F': return NativeType::f32;
        case 'I':
        case 'W':
        case 'L':
        case 'P':
        case 'U': return NativeType::i32;
        case signature_letter::text: return NativeType::pointer;
        default: return NativeType::none;
    }
}

NativeType result_type(char letter) {
    switch (letter) {
        case 'B': return NativeType::u8;
        case 'C': return NativeType::i8;
        case 'D': return NativeType::f64;
        case 'F': return NativeType::f32;
        case 'I': return NativeType::i16;
        case 'W': return NativeType::u16;
        case 'L':
        case 'P':
        case 'U': return NativeType::i32;
        case signature_letter::text: return NativeType::u32;  // a block
        default: return NativeType::none;
    }
}

// The texts passed to the function, each in a block of its own that stays locked until the call is over.
class TextArguments {
public:
    TextArguments() = default;
    TextArguments(const TextArguments&) = delete;
    TextArguments& operator=(const TextArguments&) = delete;
    ~TextArguments() {
        for (MemHandle block : blocks_) {
            os::global_unlock(block);
            mem_free(block);
        }
    }

    // The text's address; null when no block can be had.
    const char* add(std::string_view text) {
        const MemHandle block = ev_text_block(text.size());
        if (block == MemHandle::none) return nullptr;
        blocks_.push_back(block);
        auto* bytes = reinterpret_cast<char*>(os::global_lock(block));
        if (bytes == nullptr) return nullptr;
        if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
        return bytes;
    }

private:
    std::vector<MemHandle> blocks_;
};

// The value of an argument as its letter passes it; false when memory ran out.
bool pass_argument(char letter, Value* argument, TextArguments& texts, NativeValue& passed) {
    const NativeType type = argument_type(letter);
    switch (type) {
        case NativeType::none: return true;
        case NativeType::f64:
        case NativeType::f32: {
            double number = 0.0;
            if (argument != nullptr) {
                if (!ev_convert(*argument, ValueType::real)) return false;
                number = argument->real();
            }
            passed =
                type == NativeType::f64 ? NativeValue::of_f64(number) : NativeValue::of_f32(static_cast<float>(number));
            return true;
        }
        case NativeType::pointer: {
            std::string_view text;
            std::optional<ValueText> held;
            if (argument != nullptr) {
                if (!ev_convert(*argument, ValueType::string)) return false;
                text = held.emplace(*argument).text();
            }
            const char* address = texts.add(text);
            if (address == nullptr) return false;
            passed = NativeValue::of_pointer(address);
            return true;
        }
        default: {
            int32_t number = 0;
            if (argument != nullptr) {
                if (!ev_convert(*argument, ValueType::integer)) return false;
                number = argument->integer();
            }
            passed = NativeValue::of_integer(type, number);
            return true;
        }
    }
}

void take_result(char letter, const NativeValue& returned, std::string_view function_name, Value& result) {
    switch (returned.type) {
        case NativeType::none:
            if (letter == signature_letter::none) result.set_int(0);
            return;
        case NativeType::f32: result.set_real(returned.f32); return;
        case NativeType::f64: result.set_real(returned.f64); return;
        case NativeType::u32: {
            const MemHandle block = uc_take_text_result(static_cast<MemHandle>(returned.integer), function_name);
            if (block != MemHandle::none) ev_value_set_handle(result, block);
            return;
        }
        default: result.set_int(static_cast<int32_t>(returned.integer)); return;
    }
}

// The library that holds the function: the one the piece names, or another that its resource names.
os::ModuleId holding_module(IconId file_icon, os::ModuleId module, std::string_view function_name) {
    const std::optional<FunctionHeader> entry = uc_function_header(module, function_name);
    if (!entry || entry->library.empty()) return module;
    return uc_library_module(FileSpec{entry->library}, file_icon, true);
}

}  // namespace

MemHandle uc_take_text_result(MemHandle block, std::string_view function_name) {
    if (!os::global_is_valid(block) || os::global_is_discarded(block)) {
        if (os::global_is_valid(block)) mem_free(block);
        uc_report_error(uc_subtext::bad_handle, function_name);
        return MemHandle::none;
    }
    MemLock lock{block};
    if (!lock || lock.size() == 0) {
        // Not even a NUL fits into an empty block.
        const int32_t subtext = lock ? uc_subtext::text_unterminated : uc_subtext::bad_handle;
        lock.release();
        mem_free(block);
        uc_report_error(subtext, function_name);
        return MemHandle::none;
    }
    (void)os::global_set_discardable(block, false);
    const MutableByteSpan bytes = lock.bytes();
    const size_t examined = std::min<size_t>(bytes.size(), uc_text_result_limit + 1);
    if (std::find(bytes.begin(), bytes.begin() + examined, uint8_t{0}) == bytes.begin() + examined) {
        bytes[examined - 1] = 0;
        if (examined > uc_text_result_limit) {
            uc_report_error(uc_subtext::text_too_long, function_name, static_cast<int32_t>(uc_text_result_limit));
        } else {
            uc_report_error(uc_subtext::text_unterminated, function_name);
        }
    }
    return block;
}

void uc_call(IconId icon, FunctionId id, std::span<Value> arguments, Value& result) {
    result.clear();
    const IconId file_icon = file_icon_of(icon);
    const std::optional<std::string> text = uc_get_signature(file_icon, id);
    if (!text) {
        uc_report_missing(icon, 0);
        return;
    }
    const UserCodeSignature signature = UserCodeSignature::parse(*text);
    if (arguments.size() != signature.arguments.size() && !uc_library_file(file_icon, id)) {
        uc_report_error(uc_subtext::wrong_count, nd_icon_title(icon, title_capacity));
        return;
    }

    const os::ModuleId library = uc_get_module(file_icon, id, true);
    if (library == os::ModuleId::none) return;
    const std::string function_name = uc_get_function_name(file_icon, id);
    std::string export_name = uc_get_export_name(file_icon, id);
    if (export_name.empty()) {
        std::optional<std::string> listed = uc_listed_export(library, function_name);
        if (!listed || listed->empty()) {
            uc_report_error(uc_subtext::no_entry_point, function_name);
            return;
        }
        export_name = std::move(*listed);
    }
    const os::ModuleId module = holding_module(file_icon, library, function_name);
    if (module == os::ModuleId::none) return;
    void* function = uc_resolve_export(module, export_name);
    if (function == nullptr) {
        uc_report_error(uc_subtext::no_entry_point, export_name);
        return;
    }

    // Surplus arguments are dropped and missing ones passed as zero values of their letters.
    TextArguments texts;
    std::vector<NativeValue> passed;
    const QsCallInfo info{sizeof(QsCallInfo), static_cast<uint32_t>(ev_context().presentation_window()), {}};
    if (signature.info_record) passed.push_back(NativeValue::of_pointer(&info));
    for (size_t position = 0; position < signature.arguments.size(); ++position) {
        Value* argument = position < arguments.size() ? &arguments[position] : nullptr;
        NativeValue value;
        if (!pass_argument(signature.arguments[position], argument, texts, value)) {
            uc_report_error(uc_subtext::no_memory, function_name);
            return;
        }
        if (value.type != NativeType::none) passed.push_back(value);
    }

    NativeValue returned;
    if (!os::call_native(function, result_type(signature.result), passed, returned)) {
        uc_report_error(uc_subtext::damaged);
        return;
    }
    take_result(signature.result, returned, function_name, result);
}

namespace {

// System functions first: a piece's own function cannot take the name of one.
class UserCodeFunctionTable final : public FunctionTable {
public:
    EvError lookup(IconId file_icon, std::string_view name, FunctionId& id) override {
        const EvError error = sfn_lookup(name, id);
        if (error != EvError::unknown_function) return error;
        return uc_lookup(file_icon, name, id);
    }
    std::optional<std::string> name(IconId file_icon, FunctionId id) override {
        if (!is_user_code_function(id)) return sfn_function_table().name(file_icon, id);
        std::string text = uc_get_function_name(file_icon, id);
        if (text.empty()) return std::nullopt;
        return text;
    }
    std::optional<FunctionSignature> signature(IconId file_icon, FunctionId id) override {
        if (!is_user_code_function(id)) return sfn_signature(id);
        const std::optional<std::string> text = uc_get_signature(file_icon, id);
        if (!text) return std::nullopt;
        const UserCodeSignature letters = UserCodeSignature::parse(*text);
        FunctionSignature signature;
        signature.required = letters.arguments.size();
        for (const char letter : letters.arguments) {
            const std::optional<ValueType> kind = uc_argument_kind(letter);
            if (!kind) break;
            signature.kinds.push_back(*kind);
        }
        // A call to a function whose library is known may leave arguments out: the call passes zero values of
        // their own letters (an empty text for "S"), so the compiled code must not fill them in.
        signature.forgiving = uc_library_file(file_icon, id).has_value();
        if (signature.forgiving) signature.required = 0;
        return signature;
    }
    void call(IconId icon, FunctionId id, std::span<Value> arguments, Value& result) override {
        if (is_user_code_function(id)) {
            uc_call(icon, id, arguments, result);
        } else {
            sfn_call(icon, id, arguments, result);
        }
    }
};

}  // namespace

FunctionTable& uc_function_table() {
    static UserCodeFunctionTable table;
    return table;
}

}  // namespace qs

// Calls into a module's exported function by a signature known only at run time: each argument and the result are
// given a machine type, and the call follows this machine's C calling convention.
#pragma once

#include <cstdint>
#include <span>

namespace qs::os {

enum class NativeType : uint8_t { none, u8, i8, u16, i16, i32, u32, f32, f64, pointer };

// One argument or a result; `type` says which member holds it. Narrow integers travel in `integer`.
struct NativeValue {
    NativeType type = NativeType::none;
    union {
        int64_t integer = 0;
        float f32;
        double f64;
        const void* pointer;
    };

    static NativeValue of_integer(NativeType type, int64_t number) {
        NativeValue v;
        v.type = type;
        v.integer = number;
        return v;
    }
    static NativeValue of_f32(float number) {
        NativeValue v;
        v.type = NativeType::f32;
        v.f32 = number;
        return v;
    }
    static NativeValue of_f64(double number) {
        NativeValue v;
        v.type = NativeType::f64;
        v.f64 = number;
        return v;
    }
    static NativeValue of_pointer(const void* address) {
        NativeValue v;
        v.type = NativeType::pointer;
        v.pointer = address;
        return v;
    }
};

// Calls `function` with the arguments (none of type `none`) and leaves the result, converted to the type asked for,
// in `result`: integers sign- or zero-extended by their type into `integer`, `none` for a function without one.
// False, without calling, when the call cannot be prepared.
[[nodiscard]] bool call_native(void* function, NativeType result_type, std::span<const NativeValue> arguments,
                               NativeValue& result);

}  // namespace qs::os

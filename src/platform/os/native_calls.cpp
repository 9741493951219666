/*
 * Builds a C function call at run time through libffi. call_native describes each argument's type,
 * copies its value into a slot of exactly that type and passes libffi the slots' addresses. After
 * the call, result_of turns the raw return bytes into a NativeValue. The signature given must
 * match the real function, because nothing here can check it.
 */
#include "platform/os/native_calls.h"

#include <ffi.h>

#include <cstring>
#include <vector>

namespace qs::os {
namespace {

ffi_type* ffi_type_of(NativeType type) {
    switch (type) {
        case NativeType::none: return &ffi_type_void;
        case NativeType::u8: return &ffi_type_uint8;
        case NativeType::i8: return &ffi_type_sint8;
        case NativeType::u16: return &ffi_type_uint16;
        case NativeType::i16: return &ffi_type_sint16;
        case NativeType::i32: return &ffi_type_sint32;
        case NativeType::u32: return &ffi_type_uint32;
        case NativeType::f32: return &ffi_type_float;
        case NativeType::f64: return &ffi_type_double;
        case NativeType::pointer: return &ffi_type_pointer;
    }
    // Reached only by a value outside the enumeration.
    return &ffi_type_void;
}

// The argument's bytes as the callee reads them: libffi takes the address of a value of the argument's own type.
union ArgumentSlot {
    uint8_t u8;
    int8_t i8;
    uint16_t u16;
    int16_t i16;
    int32_t i32;
    uint32_t u32;
    float f32;
    double f64;
    const void* pointer;
};

// Integers are cut down to their own width, so 300 passed as u8 arrives as 44. The members of a
// union share one address, so a pointer to the slot serves for whichever type was written.
ArgumentSlot slot_of(const NativeValue& value) {
    ArgumentSlot slot{};
    switch (value.type) {
        case NativeType::none: break;
        case NativeType::u8: slot.u8 = static_cast<uint8_t>(value.integer); break;
        case NativeType::i8: slot.i8 = static_cast<int8_t>(value.integer); break;
        case NativeType::u16: slot.u16 = static_cast<uint16_t>(value.integer); break;
        case NativeType::i16: slot.i16 = static_cast<int16_t>(value.integer); break;
        case NativeType::i32: slot.i32 = static_cast<int32_t>(value.integer); break;
        case NativeType::u32: slot.u32 = static_cast<uint32_t>(value.integer); break;
        case NativeType::f32: slot.f32 = value.f32; break;
        case NativeType::f64: slot.f64 = value.f64; break;
        case NativeType::pointer: slot.pointer = value.pointer; break;
    }
    return slot;
}

// libffi widens integer results narrower than a register to a whole ffi_arg; the callee's own type decides what
// its bits mean.
NativeValue result_of(NativeType type, const ffi_arg& raw, const uint8_t* bytes) {
    // The cast to the callee's type drops the widened upper bits, and the assignment to the 64-bit
    // member extends again: a low byte of FF becomes -1 as i8 and 255 as u8.
    NativeValue value;
    value.type = type;
    switch (type) {
        case NativeType::none: value.integer = 0; break;
        case NativeType::u8: value.integer = static_cast<uint8_t>(raw); break;
        // NOLINTNEXTLINE(bugprone-signed-char-misuse): an i8 result is signed, so its sign is extended
        case NativeType::i8: value.integer = static_cast<int8_t>(raw); break;
        case NativeType::u16: value.integer = static_cast<uint16_t>(raw); break;
        case NativeType::i16: value.integer = static_cast<int16_t>(raw); break;
        case NativeType::i32: value.integer = static_cast<int32_t>(raw); break;
        case NativeType::u32: value.integer = static_cast<uint32_t>(raw); break;
        // Floating-point and pointer results are stored in their own form, so their bytes are
        // copied rather than converted from the integer.
        case NativeType::f32: std::memcpy(&value.f32, bytes, sizeof value.f32); break;
        case NativeType::f64: std::memcpy(&value.f64, bytes, sizeof value.f64); break;
        case NativeType::pointer: std::memcpy(&value.pointer, bytes, sizeof value.pointer); break;
    }
    return value;
}

}  // namespace

bool call_native(void* function, NativeType result_type, std::span<const NativeValue> arguments, NativeValue& result) {
    // Cleared first, so that after a false return the result has type none and no old value
    // remains.
    result = NativeValue{};
    if (function == nullptr) return false;
    std::vector<ffi_type*> types;
    std::vector<ArgumentSlot> slots;
    std::vector<void*> addresses;
    types.reserve(arguments.size());
    slots.reserve(arguments.size());
    addresses.reserve(arguments.size());
    for (const NativeValue& argument : arguments) {
        // An argument without a type has no value to pass; `none` is meaningful only as a result
        // type.
        if (argument.type == NativeType::none) return false;
        types.push_back(ffi_type_of(argument.type));
        slots.push_back(slot_of(argument));
    }
    // Addresses are taken only once all slots are in place, since a vector that grows would move
    // them.
    for (ArgumentSlot& slot : slots) addresses.push_back(&slot);

    ffi_cif cif;
    // The prepared description keeps the pointer to the type array, so `types` must stay alive and
    // unchanged until ffi_call returns.
    if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(types.size()), ffi_type_of(result_type),
                     types.data()) != FFI_OK) {
        return false;
    }
    // Large enough for any result libffi writes, aligned for a double.
    union {
        ffi_arg raw;
        double f64;
        // libffi writes at least a whole ffi_arg for integer results, even for a u8, so the buffer
        // must not be sized by the result type alone.
        uint8_t bytes[sizeof(ffi_arg) > sizeof(double) ? sizeof(ffi_arg) : sizeof(double)];
    } returned{};
    ffi_call(&cif, FFI_FN(function), &returned, addresses.data());
    result = result_of(result_type, returned.raw, returned.bytes);
    return true;
}

}  // namespace qs::os

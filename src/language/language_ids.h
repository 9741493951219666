// The ids that compiled code carries besides icons: variables and functions, and the ranges that tell their kinds
// apart.
#pragma once

#include <cstdint>

#include "foundation/flowline/node_record.h"

namespace qs {

// The icon that a reference names: the one of the given number in the running icon's world; none for number 0.
constexpr IconId icon_in_world_of(IconId icon, IconNumber number) {
    return number == 0 ? IconId{} : icon_id(world_of(icon), number);
}

using VariableId = uint16_t;

namespace variable_id {
inline constexpr VariableId none = 0;
inline constexpr VariableId first_user = 1;
inline constexpr VariableId last_user = 8192;
inline constexpr VariableId first_system = 8193;
inline constexpr VariableId last_system = 12288;
inline constexpr VariableId first_runtime = 12289;
inline constexpr VariableId last_runtime = 16383;
// The nameless system variable that stands for a referenced icon itself: @"Title" alone.
inline constexpr VariableId icon_itself = 8374;
}  // namespace variable_id

constexpr bool is_user_variable(VariableId id) { return id >= variable_id::first_user && id <= variable_id::last_user; }
constexpr bool is_system_variable(VariableId id) {
    return id >= variable_id::first_system && id <= variable_id::last_system;
}
constexpr bool is_runtime_variable(VariableId id) {
    return id >= variable_id::first_runtime && id <= variable_id::last_runtime;
}

// A variable as compiled code names it: the icon that an "@" reference gives (0 for none) and the variable.
struct VariableRef {
    uint16_t icon = 0;
    VariableId id = variable_id::none;
    friend constexpr bool operator==(VariableRef, VariableRef) = default;
};

using FunctionId = int16_t;

namespace function_id {
inline constexpr FunctionId first_system = 31000;
inline constexpr FunctionId last_system = 31195;
inline constexpr FunctionId first_user_code = 1;
inline constexpr FunctionId last_user_code = 12287;
}  // namespace function_id

constexpr bool is_system_function(FunctionId id) {
    return id >= function_id::first_system && id <= function_id::last_system;
}
constexpr bool is_user_code_function(FunctionId id) {
    return id >= function_id::first_user_code && id <= function_id::last_user_code;
}

}  // namespace qs

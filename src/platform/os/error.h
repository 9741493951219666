// The result of anything that can fail. Pieces see these numbers (as IOStatus, and in alerts), so the operating
// system's codes keep their Windows values. The floors above name their own codes as constants of this type.
#pragma once

#include <cassert>
#include <cstdint>
#include <optional>
#include <utility>

namespace qs {

// clang-format off
enum class [[nodiscard]] Error : int32_t {
    none = 0,
    invalid_function = 1,
    file_not_found = 2,
    path_not_found = 3,
    too_many_open_files = 4,
    access_denied = 5,
    invalid_handle = 6,
    out_of_memory = 8,
    invalid_data = 13,
    invalid_drive = 15,
    not_same_device = 17,
    no_more_files = 18,
    write_protected = 19,
    not_ready = 21,
    write_fault = 29,
    read_fault = 30,
    sharing_violation = 32,
    bad_network_path = 53,
    file_exists = 80,
    invalid_parameter = 87,
    disk_full = 112,
    invalid_name = 123,
    mod_not_found = 126,
    proc_not_found = 127,
    negative_seek = 131,
    folder_not_empty = 145,
    already_exists = 183,
    bad_exe_format = 193,
    filename_too_long = 206,
    not_a_folder = 267,
    privilege_not_held = 1314,
};
// clang-format on

constexpr bool failed(Error error) { return error != Error::none; }

// A value, or the reason why there is none.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(error) { assert(failed(error)); }

    explicit operator bool() const { return value_.has_value(); }
    Error error() const { return error_; }

    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T operator*() && { return *std::move(value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T value_or(T fallback) const& { return value_.value_or(std::move(fallback)); }

private:
    std::optional<T> value_;
    Error error_ = Error::none;
};

}  // namespace qs

// Calendar time as the system gives it: now, the broken-down fields in UTC and in the local time zone, the standard
// time offset, and the 64-bit file time (100-nanosecond ticks since 1601-01-01 UTC) that files and pieces store.
#pragma once

#include <cstdint>
#include <optional>

namespace qs::os {

// The broken-down form. Month 1 to 12, day of week 0 (Sunday) to 6.
struct SystemTime {
    uint16_t year = 1601;
    uint16_t month = 1;
    uint16_t day_of_week = 1;
    uint16_t day = 1;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;

    friend constexpr bool operator==(const SystemTime&, const SystemTime&) = default;
};

struct FileTime {
    uint64_t ticks = 0;

    static constexpr FileTime from_words(uint32_t low, uint32_t high) { return {uint64_t{high} << 32 | low}; }
    constexpr uint32_t low() const { return static_cast<uint32_t>(ticks); }
    constexpr uint32_t high() const { return static_cast<uint32_t>(ticks >> 32); }
    friend constexpr bool operator==(FileTime, FileTime) = default;
};

inline constexpr uint64_t file_ticks_per_second = 10'000'000;
inline constexpr uint64_t file_time_of_unix_epoch = 116'444'736'000'000'000;  // 1970-01-01 as a file time

// Nanoseconds since 1970-01-01 UTC. Tests replace the calendar clock; null puts the host's clock back.
using CalendarClock = int64_t (*)();
void set_calendar_clock(CalendarClock clock);
int64_t calendar_now_ns();
int64_t unix_time_now();  // whole seconds

SystemTime local_time_now();

// Seconds west of UTC of the local zone's standard time, daylight saving left out.
int32_t standard_offset_west();
// Reads the time zone again (after TZ changed).
void reload_time_zone();

std::optional<SystemTime> utc_fields(int64_t unix_seconds);
std::optional<SystemTime> local_fields(int64_t unix_seconds);
// Local fields back to seconds. Fields out of range run on into the next unit (day 32 of January is February 1st);
// daylight saving is found out as the local zone says. Empty when the result cannot be represented.
std::optional<int64_t> unix_from_local_fields(int year, int month, int day, int hour = 0, int minute = 0,
                                              int second = 0);

// UTC fields to seconds, running on the same way; pure arithmetic, for any year within a million of ours.
std::optional<int64_t> unix_from_utc_fields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

FileTime file_time_from_unix(int64_t unix_seconds, uint32_t nanoseconds = 0);
int64_t unix_from_file_time(FileTime time);  // rounded down to the second

// UTC fields and file times; the fields must be valid (a real date, year 1601 to 30827) and the ticks below 2^63.
std::optional<SystemTime> system_time_from_file_time(FileTime time);
std::optional<FileTime> file_time_from_system_time(const SystemTime& fields);

}  // namespace qs::os

// Wave output as the player's sound streams it: open a device for a PCM format, prepare buffers, write them, and
// poll each buffer's done flag; position, reset and close. Buffers play back to back without a
// gap, at whatever rate they were recorded: the samples are resampled to the host device's rate as they are
// written. There is no callback; the flags change when anything here is called.
//
// A header is the caller's and must stay where it is from wave_out_write until it is done (or the device reset).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qs::audio {

// Results, with the Windows values that the sound layer shows and compares.
using MmResult = uint32_t;

inline constexpr MmResult MMSYSERR_NOERROR = 0;
inline constexpr MmResult MMSYSERR_ERROR = 1;
inline constexpr MmResult MMSYSERR_BADDEVICEID = 2;
inline constexpr MmResult MMSYSERR_ALLOCATED = 4;
inline constexpr MmResult MMSYSERR_INVALHANDLE = 5;
inline constexpr MmResult MMSYSERR_NODRIVER = 6;
inline constexpr MmResult MMSYSERR_NOMEM = 7;
inline constexpr MmResult MMSYSERR_NOTSUPPORTED = 8;
inline constexpr MmResult MMSYSERR_INVALFLAG = 10;
inline constexpr MmResult MMSYSERR_INVALPARAM = 11;
inline constexpr MmResult WAVERR_BADFORMAT = 32;
inline constexpr MmResult WAVERR_STILLPLAYING = 33;
inline constexpr MmResult WAVERR_UNPREPARED = 34;

inline constexpr uint16_t WAVE_FORMAT_PCM = 1;
inline constexpr uint32_t WAVE_MAPPER = 0xFFFFFFFF;

struct WaveFormat {
    uint16_t tag = WAVE_FORMAT_PCM;
    uint16_t channels = 1;
    uint32_t samples_per_second = 22050;
    uint32_t average_bytes_per_second = 22050;
    uint16_t block_align = 1;
    uint16_t bits_per_sample = 8;  // 8 (unsigned) or 16 (signed, little-endian)
};

// Header flags.
inline constexpr uint32_t WHDR_DONE = 0x01;
inline constexpr uint32_t WHDR_PREPARED = 0x02;
inline constexpr uint32_t WHDR_BEGINLOOP = 0x04;
inline constexpr uint32_t WHDR_ENDLOOP = 0x08;
inline constexpr uint32_t WHDR_INQUEUE = 0x10;

struct WaveHeader {
    std::span<const uint8_t> data;
    uint32_t flags = 0;
    uintptr_t user = 0;
};

enum class WaveOut : uint32_t { none };

uint32_t wave_out_device_count();
// Checks the format; with `query_only` opens nothing.
MmResult wave_out_open(WaveOut& out, uint32_t device, const WaveFormat& format, bool query_only = false);
MmResult wave_out_close(WaveOut out);  // refused while buffers are queued
MmResult wave_out_prepare(WaveOut out, WaveHeader& header);
MmResult wave_out_unprepare(WaveOut out, WaveHeader& header);  // refused while queued
MmResult wave_out_write(WaveOut out, WaveHeader& header);
// Stops at once: every queued buffer is done, and the position returns to 0.
MmResult wave_out_reset(WaveOut out);
MmResult wave_out_set_playback_rate(WaveOut out, uint32_t rate_16_16);

// How much of what was written has been heard since opening or the last reset.
struct WavePosition {
    uint32_t samples = 0;
    uint32_t bytes = 0;
    uint32_t ms = 0;
};
MmResult wave_out_position(WaveOut out, WavePosition& position);

// Brings the done flags up to date with what the host has played, and answers whether this one is done.
bool wave_out_done(WaveOut out, const WaveHeader& header);

// The text of a result; empty for a number that has none.
std::string_view wave_out_error_text(MmResult result);

// Ends every device (at shutdown): buffers are marked done and forgotten.
void wave_out_stop_all();

}  // namespace qs::audio

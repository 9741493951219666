/*
 * Loads the codec module when compressed sound first needs it and hands MACE and ADPCM bytes to
 * its single decode function through a QsSoundBlock. Both decoders go through snd_codec_load,
 * which returns at once while codec.decode is set. The codec state is shared without a lock, and
 * MACE decoding uses its sample vector as scratch, so these calls must not overlap. The rate,
 * expansion and size helpers depend on their arguments alone and never load the module.
 */
#include "media/sound/sound_decoding.h"

#include <vector>

#include "media/sound/sound_errors.h"
#include "platform/os/modules.h"
#include "platform/os/windows_paths.h"
#include "quillscape/sound_codec.h"

namespace qs {

namespace {

// The module stays mapped for the life of the process once loaded: the decoding library keeps allocations of its
// own that would be left behind, unreachable, if it were unloaded.
struct CodecModule {
    std::string host_path;  // empty: beside the player
    os::ModuleId module = os::ModuleId::none;
    std::string module_path;  // the Windows path it was loaded from
    QsSoundDecode decode = nullptr;
    std::vector<int16_t> samples;
};
CodecModule codec;

Result<std::string> module_path() {
    if (!codec.host_path.empty()) return os::windows_path_of_host(codec.host_path);
    auto program = os::program_path();
    if (!program) return program.error();
    const size_t folder = program->rfind('\\');
    // Keeps the backslash: for C:\play\app.exe it is found at 7, so 8 characters stay and the
    // result is C:\play\modules\sound_codecs.so. Without a backslash the path is relative.
    return program->substr(0, folder == std::string::npos ? 0 : folder + 1) + "modules\\sound_codecs.so";
}

int32_t codec_of(SoundCompression compression) {
    return compression == SoundCompression::mace6 ? QS_SOUND_CODEC_MACE6 : QS_SOUND_CODEC_MACE3;
}

}  // namespace

bool snd_rate_from_code(double& out, uint8_t code, double explicit_rate, double factor) {
    double rate = 0;
    switch (code) {
        case sound_rate_code::rate_5k: rate = 5563.6363525390625; break;
        case sound_rate_code::rate_7k: rate = 7418.18180847168; break;
        case sound_rate_code::rate_11k:
        case sound_rate_code::rate_11k_too: rate = 11025; break;
        case sound_rate_code::rate_22k:
        case sound_rate_code::rate_22k_too: rate = 22050; break;
        // The output is set here too; snd_wo_make_format uses the false to take the header's own
        // average byte rate.
        default: out = explicit_rate * factor; return false;
    }
    out = rate * factor;
    return true;
}

uint32_t snd_expansion_factor(SoundCompression compression) {
    switch (compression) {
        case SoundCompression::mace3: return 3;
        case SoundCompression::mace6: return 6;
        default: return 1;
    }
}

uint32_t snd_packet_bytes(const SoundHeader& header) {
    const uint32_t channels = header.channels ? header.channels : 1;
    switch (header.compression) {
        case SoundCompression::mace3: return 2 * channels;
        case SoundCompression::mace6: return channels;
        default: break;
    }
    // Bits round up to whole bytes: 12-bit stereo gives 2 * ((12 + 7) / 8) = 4.
    const uint32_t frame = channels * ((header.bits_per_sample + 7u) / 8u);
    // Zero bits per sample would give 0, and the buffer filling divides by this size.
    return frame ? frame : 1;
}

void snd_codec_set_module_path(std::string host_path) { codec.host_path = std::move(host_path); }

int32_t snd_codec_load() {
    // A path set while the module is loaded has no effect until snd_codec_unload clears this
    // pointer.
    if (codec.decode) return 0;
    const auto path = module_path();
    if (!path) return sound_error::driver_not_found;
    // After an unload the module is still mapped, so the same path only needs its symbol looked up
    // again; the version was checked before the id was stored.
    if (codec.module != os::ModuleId::none && codec.module_path == *path) {
        codec.decode = reinterpret_cast<QsSoundDecode>(os::module_symbol(codec.module, QS_SOUND_DECODE_SYMBOL));
        return codec.decode ? 0 : sound_error::library_failed;
    }
    // Only a missing file or folder counts as not found; after other results the load itself
    // decides.
    if (const Error checked = os::check_module_image(*path);
        checked == Error::file_not_found || checked == Error::path_not_found) {
        return sound_error::driver_not_found;
    }
    auto loaded = os::load_module(*path);
    if (!loaded) return sound_error::library_failed;
    const auto version =
        reinterpret_cast<QsSoundCodecVersion>(os::module_symbol(*loaded, QS_SOUND_CODEC_VERSION_SYMBOL));
    const auto decode = reinterpret_cast<QsSoundDecode>(os::module_symbol(*loaded, QS_SOUND_DECODE_SYMBOL));
    if (!version || !decode || version() != QS_SOUND_CODEC_VERSION) {
        (void)os::free_module(*loaded);
        return sound_error::library_failed;
    }
    // Stored only once every check has passed, so a failed load leaves decode null and the next
    // call tries again.
    codec.module = *loaded;
    codec.module_path = *path;
    codec.decode = decode;
    return 0;
}

void snd_codec_unload() {
    codec.decode = nullptr;
    codec.samples = {};
}

int32_t snd_wo_decompress(const SoundHeader& header, ByteSpan input, std::span<uint8_t> output) {
    if (snd_codec_load() != 0) return -1;
    const size_t wanted = input.size() * snd_expansion_factor(header.compression);
    if (output.size() < wanted) return -1;
    codec.samples.resize(wanted);
    const QsSoundBlock block{
        .codec = codec_of(header.compression),
        .channels = header.channels,
        .sample_rate = 22050,  // the codec's output does not depend on it
        .block_align = 0,
        .extra = nullptr,
        .extra_size = 0,
        .input = input.data(),
        .input_size = static_cast<uint32_t>(input.size()),
        .output = codec.samples.data(),
        .output_capacity = static_cast<uint32_t>(codec.samples.size()),
    };
    const int32_t count = codec.decode(&block);
    if (count < 0) return -1;
    // The codec's 16-bit value v becomes the unsigned byte (v >> 8) - 128.
    for (int32_t i = 0; i < count; ++i) {
        // Silence, 0, becomes 128; -32768 becomes 0 and 32767 becomes 255.
        output[static_cast<size_t>(i)] = static_cast<uint8_t>((codec.samples[static_cast<size_t>(i)] >> 8) ^ 0x80);
    }
    return count;
}

uint32_t snd_adpcm_block_samples(const SoundHeader& header) {
    // Each channel's block starts with 7 bytes that give its first two samples; every later byte gives two.
    const uint32_t channels = header.channels;
    // Also keeps the unsigned subtraction below from wrapping and the division from dividing by
    // zero.
    if (channels == 0 || header.block_align < 7 * channels) return 0;
    // A mono block of 256 bytes gives (256 - 7) * 2 / 1 + 2 = 500 samples.
    return (header.block_align - 7 * channels) * 2 / channels + 2;
}

int32_t snd_adpcm_decode(const SoundHeader& header, ByteSpan blocks, std::span<int16_t> output) {
    if (snd_adpcm_block_samples(header) == 0 || snd_codec_load() != 0) return -1;
    // An explicit rate can be any stored double, even NaN, which fails both comparisons below and
    // falls back to 22050, so the integer cast stays in range.
    double rate = 0;
    (void)snd_rate_from_code(rate, header.rate_code, header.explicit_rate, 1);
    const QsSoundBlock block{
        .codec = QS_SOUND_CODEC_ADPCM_MS,
        .channels = header.channels,
        .sample_rate = rate >= 1 && rate < 1e6 ? static_cast<int32_t>(rate) : 22050,
        .block_align = header.block_align,
        .extra = header.format_extra.data(),
        .extra_size = static_cast<uint32_t>(header.format_extra.size()),
        .input = blocks.data(),
        .input_size = static_cast<uint32_t>(blocks.size()),
        .output = output.data(),
        .output_capacity = static_cast<uint32_t>(output.size()),
    };
    // Counts samples over all channels; fill_step doubles it to get bytes.
    return codec.decode(&block);
}

}  // namespace qs

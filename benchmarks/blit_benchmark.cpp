// Blits of a 640 x 480 stage against copying its bytes with memcpy.
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gfx/device_context.h"
#include "ratios.h"

namespace {

using namespace qs;
using namespace qs::gfx;

constexpr Size stage{640, 480};

// Each benchmark builds its own Stage before its timed loop, so filling the bitmaps is never part
// of a figure. The three bitmaps share one size, which lets every blit here cover the whole of
// both sides.
struct Stage {
    Stage()
        : source(std::make_shared<Bitmap>(PixelFormat::rgb32, stage)),
          target(std::make_shared<Bitmap>(PixelFormat::rgb32, stage)),
          mask(std::make_shared<Bitmap>(PixelFormat::mono, stage)) {
        (void)source_dc.select_bitmap(source);
        (void)target_dc.select_bitmap(target);
        (void)mask_dc.select_bitmap(mask);
        for (int32_t y = 0; y < stage.height; ++y) {
            // A gradient in which neighbouring pixels differ: x = 2, y = 1 gives 2 * 7 + 13 = 27.
            // The largest value is 639 * 7 + 479 * 13 = 10700.
            for (int32_t x = 0; x < stage.width; ++x) source->row32(y)[x] = static_cast<Pixel>(x * 7 + y * 13);
            // Runs over the stride, not the width, so any padding bytes of a row are set too. Byte
            // 0 of row 0 is 0x0F and of row 1 is 0x0E, so the mask mixes set and clear bits within
            // a byte.
            for (size_t i = 0; i < mask->stride(); ++i) mask->row(y)[i] = static_cast<uint8_t>(0x0F ^ y ^ i);
        }
        // Alternating bits in alternating rows make a one-pixel checkerboard, so a pattern
        // operation has to switch at every pixel.
        const uint8_t rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
        (void)target_dc.select_brush(Brush::of_pattern_rows(rows));
    }

    // Declared ahead of the contexts, so the contexts are destroyed first, while these pointers
    // still hold the bitmaps.
    std::shared_ptr<Bitmap> source, target, mask;
    DeviceContext source_dc, target_dc, mask_dc;
};

void Memcpy(benchmark::State& state) {
    Stage s;
    for (auto _ : state) {
        std::memcpy(s.target->bytes().data(), s.source->bytes().data(), s.source->bytes().size());
        // Together with ClobberMemory this makes the compiler treat the copied bytes as read;
        // without it the copy could be dropped as unused.
        benchmark::DoNotOptimize(s.target->bytes().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Memcpy);

// The target is not reset between rounds, so an operation that reads the destination works on what
// the round before left there.
void Blit(benchmark::State& state, RasterOp op, bool from_mask) {
    Stage s;
    const DeviceContext& from = from_mask ? s.mask_dc : s.source_dc;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.target_dc.bit_blt({0, 0}, stage, &from, {0, 0}, op));
        benchmark::ClobberMemory();
    }
}

void SourceCopy(benchmark::State& state) { Blit(state, rop::srccopy, false); }

// A mask made from an image: white where the image has its background colour.
void MaskFromImage(benchmark::State& state) {
    Stage s;
    for (auto _ : state) {
        // Written out because Blit always draws into target_dc, while here the monochrome bitmap
        // is the destination and the colour one the source.
        benchmark::DoNotOptimize(s.mask_dc.bit_blt({0, 0}, stage, &s.source_dc, {0, 0}, rop::srccopy));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(MaskFromImage);
void MaskAnd(benchmark::State& state) { Blit(state, rop::srcand, true); }
void ImagePaint(benchmark::State& state) { Blit(state, rop::srcpaint, false); }
void PatternSelectsSource(benchmark::State& state) { Blit(state, rop::pattern_selects_source, false); }
void MergePaint(benchmark::State& state) { Blit(state, rop::mergepaint, false); }
void SourceXnorDestination(benchmark::State& state) { Blit(state, rop::source_xnor_destination, false); }
BENCHMARK(SourceCopy);
BENCHMARK(MaskAnd);
BENCHMARK(ImagePaint);
BENCHMARK(PatternSelectsSource);
BENCHMARK(MergePaint);
BENCHMARK(SourceXnorDestination);

}  // namespace

int main(int argc, char** argv) {
    // The names must match the registered functions exactly: a name with no measured time gives
    // NaN, which is reported as missed. A missed target is printed but does not change the exit
    // status.
    return qs::bench::run_with_ratios(argc, argv,
                                      {
                                          {"640 x 480 copy against memcpy", "SourceCopy", "Memcpy", 1.5},
                                          {"monochrome mask ANDed onto colour", "MaskAnd", "Memcpy", 4},
                                          {"image ORed over a mask", "ImagePaint", "Memcpy", 4},
                                          {"copy through an 8 x 8 pattern mask", "PatternSelectsSource", "Memcpy", 4},
                                          {"MERGEPAINT", "MergePaint", "Memcpy", 4},
                                          {"exclusive-or drawing (DSxn)", "SourceXnorDestination", "Memcpy", 4},
                                          {"monochrome mask made from an image", "MaskFromImage", "Memcpy", 4},
                                      });
}

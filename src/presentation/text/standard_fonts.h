// The standard fonts of the player's own windows: 14 numbered slots, described in resources/fonts/ (the slots
// without a description are the stock system font), made on first use and kept until shutdown. Callers get
// borrowed copies, which they may destroy freely.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/device_context.h"
#include "platform/gfx/font.h"
#include "presentation/text/fonts.h"

namespace qs {

enum class StandardFont : uint8_t {};

namespace standard_font {
inline constexpr StandardFont button_label{13};  // the labels of buttons outside any piece
inline constexpr StandardFont menu{14};          // the system's menu font under the newer shell
inline constexpr uint8_t last = 14;
}  // namespace standard_font

// The metrics a standard font reports when it cannot be measured at all.
inline constexpr FontLineMetrics fnt_unmeasured_metrics{10, 2, 10, 2, 13};

// The description of a slot in the resources; none for a slot without one.
std::optional<gfx::LogFont> fnt_stock_description(StandardFont slot);
// Lines of the font resources that could not be understood.
std::vector<std::string> fnt_stock_problems();

void fnt_startup();
void fnt_shutdown();

// A borrowed copy of the slot's font, made on first use; without the cache (before start-up, after shutdown) a
// font made for the caller alone, which it owns. Slots outside 1 to 14 are the stock system font.
FontInstance fnt_stock_get(StandardFont slot);
gfx::FontId fnt_stock_handle(StandardFont slot);

// As fnt_select: baseline alignment and a transparent background, which stay after the font is given back.
FontSelection fnt_stock_select(gfx::DeviceContext& dc, StandardFont slot);
bool fnt_stock_text_out(gfx::DeviceContext& dc, StandardFont slot, int32_t x, int32_t y, std::string_view text);
// In a memory context of the screen when no context is given.
int32_t fnt_stock_text_width(gfx::DeviceContext* dc, StandardFont slot, std::string_view text);
int32_t fnt_stock_ascent(StandardFont slot);
int32_t fnt_stock_descent(StandardFont slot);
int32_t fnt_stock_line_height(StandardFont slot);
int32_t fnt_stock_text_height(StandardFont slot);
int32_t fnt_stock_max_width(StandardFont slot);
int32_t fnt_stock_leading(StandardFont slot);

}  // namespace qs

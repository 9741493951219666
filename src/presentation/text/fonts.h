// Fonts made from requests, selected into device contexts and measured there. An instance owns its font unless it
// is a stock font or a borrowed copy, and deletes what it owns when it goes.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/gfx/device_context.h"
#include "platform/gfx/font.h"
#include "presentation/text/font_request.h"

namespace qs {

struct FontLineMetrics {
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t max_width = 0;
    int32_t leading = 0;  // external leading
    int32_t line_height = 0;

    friend bool operator==(const FontLineMetrics&, const FontLineMetrics&) = default;
};

class FontInstance {
public:
    FontInstance() = default;
    FontInstance(gfx::FontId font, bool owned, FontLineMetrics metrics)
        : font_(font), owned_(owned), metrics_(metrics) {}
    FontInstance(FontInstance&& other) noexcept { *this = std::move(other); }
    FontInstance& operator=(FontInstance&& other) noexcept;
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;
    ~FontInstance() { reset(); }

    gfx::FontId font() const { return font_; }
    bool owned() const { return owned_; }
    const FontLineMetrics& metrics() const { return metrics_; }
    // A copy that does not own the font: destroying it leaves the font alone.
    FontInstance borrowed() const { return {font_, false, metrics_}; }
    // Deletes the font when owned; the instance is then empty.
    void reset();

private:
    gfx::FontId font_ = gfx::FontId::none;
    bool owned_ = false;
    FontLineMetrics metrics_;
};

// Holds a font selected into a context; the context's previous font comes back when it goes.
class [[nodiscard]] FontSelection {
public:
    FontSelection(gfx::DeviceContext& dc, gfx::FontId font) : dc_(&dc), previous_(dc.select_font(font)) {}
    FontSelection(FontSelection&& other) noexcept
        : dc_(std::exchange(other.dc_, nullptr)), previous_(other.previous_) {}
    FontSelection& operator=(FontSelection&&) = delete;
    FontSelection(const FontSelection&) = delete;
    ~FontSelection() {
        if (dc_) (void)dc_->select_font(previous_);
    }

    gfx::FontId previous() const { return previous_; }

private:
    gfx::DeviceContext* dc_;
    gfx::FontId previous_;
};

// A font for the request: the stock system font, not owned, when the request's cannot be made; empty when not even
// that can be had. The metrics are the request's realised ones.
FontInstance fnt_create(const FontRequest& request);
inline void fnt_delete(FontInstance& font) { font.reset(); }

// Selects the font with baseline alignment and transparent background.
FontSelection fnt_select(gfx::DeviceContext& dc, const FontInstance& font);

// The metrics of the context's selected font; the line height is the cell and the external leading.
FontLineMetrics fnt_dc_metrics(const gfx::DeviceContext& dc);

bool fnt_text_out(gfx::DeviceContext& dc, int32_t x, int32_t y, std::string_view text);
// The width of the text's extent in the selected font.
int32_t fnt_text_width(const gfx::DeviceContext& dc, std::string_view text);

}  // namespace qs

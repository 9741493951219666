// The five platform looks of native buttons, pixel by pixel: the Windows classic, Macintosh and Windows 95 push
// buttons and the Windows 95 check box and radio button; and the colour set that all of them use.
#pragma once

#include "platform/gfx/color.h"
#include "platform/gfx/device_context.h"
#include "platform/gfx/geometry.h"
#include "presentation/buttons/button_record.h"

namespace qs {

struct ButtonColours {
    ColorRef window;
    ColorRef frame;
    ColorRef face;
    ColorRef highlight;
    ColorRef shadow;
    ColorRef text;
};

// The fixed greys on an 8-bit screen whose palette has no static colours, or when the running piece asks for no
// system colours in buttons; the system's button colours otherwise.
ButtonColours btn_system_colours(const gfx::DeviceContext& dc);

struct NativeDrawRequest {
    gfx::DeviceContext& dc;
    DrawingState state;
    Rect rect;
    bool is_default;  // push buttons draw their default ring
};

void btn_draw_win_classic(const NativeDrawRequest& request);
void btn_draw_mac(const NativeDrawRequest& request);
void btn_draw_win95_push(const NativeDrawRequest& request);
void btn_draw_win95_check(const NativeDrawRequest& request);
void btn_draw_win95_radio(const NativeDrawRequest& request);
void btn_draw_win95(const NativeDrawRequest& request, ButtonKind kind);
// The look of the kind; nothing for a kind that has none.
void btn_draw_native(const NativeDrawRequest& request, ButtonKind kind);

}  // namespace qs

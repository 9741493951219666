// The drawing records of a picture that hold more than one field: shapes, bitmaps, colour tables, palette maps,
// polygons, embedded objects and caller records, each read and written by one codec. A record is given whole,
// opcode first, and its length is already checked against the picture; the codecs check every count and offset
// inside it and answer nothing for a record whose parts run outside it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/dib.h"
#include "platform/gfx/geometry.h"
#include "platform/os/bytes.h"

namespace qs {

// Colours are stored as red, green, blue bytes.
ColorRef pig_read_color(ByteReader& in);
void pig_write_color(ByteWriter& out, ColorRef color);

struct PigLine {
    Point from;
    Point to;
};

struct PigRoundRect {
    Rect rect;
    Size corner;
};

// Pies and arcs.
struct PigWedge {
    Rect rect;
    Point start;
    Point end;
};

// Rectangles and ovals: the rectangle at 2. Fixed records always hold their fields.
Rect pig_shape_rect(ByteSpan record);
PigLine pig_line(ByteSpan record);
PigRoundRect pig_round_rect(ByteSpan record);
PigWedge pig_wedge(ByteSpan record);

struct PigPolygon {
    Rect bounds;
    std::vector<Point> points;

    static std::optional<PigPolygon> decode(ByteSpan record);
};

// Colours of the picture's bitmaps, as DIB colour tables hold them (0x00RRGGBB).
struct PigColorTableRecord {
    std::vector<uint32_t> colors;

    static std::optional<PigColorTableRecord> decode(ByteSpan record);
};

// The colour table as palette indices, applied only while the screen shows the palette of that hash.
struct PigPaletteMap {
    uint32_t palette_hash = 0;
    ByteSpan indices;

    static std::optional<PigPaletteMap> decode(ByteSpan record);
};

// A bitmap's image: a header and its bits with no colours of their own (the picture's colour table gives them).
struct PigImage {
    gfx::DibHeader header;
    ByteSpan bits;

    bool monochrome() const { return header.bit_count == 1; }
    // The header and as many bits as it needs; nothing when the bytes are too few or the header cannot be drawn.
    static std::optional<PigImage> decode(ByteSpan bytes);
};

// A monochrome mask: a packed DIB with its two colours.
struct PigMask {
    gfx::DibInfo info;
    ByteSpan bits;

    static std::optional<PigMask> decode(ByteSpan bytes);
};

// Opcode 101: image and mask inside the record.
struct PigBitmapRecord {
    Rect source;       // in the image
    Rect destination;  // in the picture
    PigImage image;
    std::optional<PigMask> mask;

    static std::optional<PigBitmapRecord> decode(ByteSpan record);
};

// Opcode 96: the image, and perhaps a mask, in another record of the picture's file.
struct PigBitmapReference {
    uint16_t record_number = 0;
    Rect source;
    Rect destination;
    Rect mask_rect;                     // where the source rectangle lies in the referenced mask
    int32_t mask_offset = -1;           // in the referenced record; -1 none
    int32_t image_offset = 0;           // in the referenced record
    std::optional<PigMask> inner_mask;  // a mask inside this record

    static std::optional<PigBitmapReference> decode(ByteSpan record);

    // The parts of the referenced record; nothing when they lie outside it.
    std::optional<PigImage> image_in(ByteSpan referenced) const;
    // No mask when there is none; nothing at all when it lies outside the record.
    std::optional<std::optional<PigMask>> mask_in(ByteSpan referenced) const;
};

// Opcodes 152 and 153: a packed text or OLE object drawn into a rectangle.
struct PigEmbeddedObject {
    Rect rect;
    ByteSpan data;

    static std::optional<PigEmbeddedObject> decode(ByteSpan record);
};

// Opcode 7: a record for the caller of the drawing.
struct PigCallerRecord {
    uint16_t tag = 0;
    ByteSpan data;  // what follows the tag

    static std::optional<PigCallerRecord> decode(ByteSpan record);
};

}  // namespace qs

/*
 * Text resources become pixel data here in two steps: read_artwork parses a source into rows,
 * colours and a hot spot, then make_bitmap or art_cursor walks the rows pixel by pixel through
 * at(). art_bitmap keeps what it made, nulls included, in a map that lives as long as the program,
 * while art_cursor parses again at each call and answers by value. An empty source, one without
 * rows or one with an unreadable number gives no artwork at all, not a partial one.
 */
#include "presentation/stage/program_artwork.h"

#include <charconv>
#include <map>
#include <string>
#include <string_view>

#include "platform/gfx/color.h"
#include "platform/os/resources.h"

namespace qs {

namespace {

constexpr char ink = '#';
constexpr char paper = 'o';
constexpr char clear = '.';
constexpr char inverse = '~';
constexpr std::string_view comment_line = "# ";
constexpr std::string_view colour_line = "= ";
constexpr std::string_view hot_spot_line = "hot ";

// The rows are views into the source text, not copies, so that text must outlive the Artwork. Rows
// may differ in length; width is that of the longest.
struct Artwork {
    std::vector<std::string_view> rows;
    std::map<char, ColorRef> colours;
    std::optional<Point> hot_spot;
    int32_t width = 0;
};

// Skips spaces, reads a number and cuts it off the front of text, so that calls in a row read
// numbers in a row. std::from_chars takes no leading space itself, and a value too large for
// int32_t fails just as a missing one does.
std::optional<int32_t> number_at(std::string_view& text, int base = 10) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc{}) return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return value;
}

std::optional<Artwork> read_artwork(std::string_view source) {
    if (source.empty()) return std::nullopt;
    Artwork art;
    while (!source.empty()) {
        const size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        // The last line may lack its newline: find then gives npos, the substr above takes all
        // that is left, and the emptied source ends the loop.
        source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
        // Rows hold no spaces, so that a row of ink is no comment.
        if (line.empty() || line.starts_with(comment_line)) continue;
        if (line.starts_with(colour_line) && line.size() > colour_line.size()) {
            // In "= r FF8000" the key is r, at index 2. " FF8000" is left for number_at, and the
            // shifts below split the value into 0xFF, 0x80 and 0x00.
            const char key = line[colour_line.size()];
            line.remove_prefix(colour_line.size() + 1);
            const auto value = number_at(line, 16);
            if (!value) return std::nullopt;
            const auto v = static_cast<uint32_t>(*value);
            art.colours[key] =
                rgb(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
            continue;
        }
        if (line.starts_with(hot_spot_line)) {
            line.remove_prefix(hot_spot_line.size());
            // x must be read before y, since each call consumes its number: "hot 7 3" gives (7,
            // 3).
            const auto x = number_at(line);
            const auto y = number_at(line);
            if (!x || !y) return std::nullopt;
            art.hot_spot = Point{*x, *y};
            continue;
        }
        art.rows.push_back(line);
        art.width = std::max(art.width, static_cast<int32_t>(line.size()));
    }
    if (art.rows.empty() || art.width == 0) return std::nullopt;
    return art;
}

// A pixel beyond the end of its row is clear.
char at(const Artwork& art, int32_t x, int32_t y) {
    // y is not checked here; the loops that call this keep it below rows.size().
    const std::string_view row = art.rows[static_cast<size_t>(y)];
    return static_cast<size_t>(x) < row.size() ? row[static_cast<size_t>(x)] : clear;
}

// Eight pixels share a byte, the leftmost in the highest bit: x = 10 is bit 0x20 of byte 1. A set
// bit is white.
void set_mono(gfx::Bitmap& bitmap, int32_t x, int32_t y, bool white) {
    uint8_t& byte = bitmap.row(y)[x / 8];
    const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
    byte = white ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

struct MadeBitmap {
    std::shared_ptr<gfx::Bitmap> image;
    std::shared_ptr<gfx::Bitmap> mask;  // none when nothing is clear
};

MadeBitmap make_bitmap(const Artwork& art) {
    const Size size{art.width, static_cast<int32_t>(art.rows.size())};
    // A single colour line makes the whole image rgb32. A character without a colour of its own is
    // then white, "#" included; in monochrome everything but "#" is white.
    const bool colour = !art.colours.empty();
    MadeBitmap made;
    made.image = std::make_shared<gfx::Bitmap>(colour ? gfx::PixelFormat::rgb32 : gfx::PixelFormat::mono, size);
    auto mask = std::make_shared<gfx::Bitmap>(gfx::PixelFormat::mono, size);
    bool any_clear = false;
    for (int32_t y = 0; y < size.height; ++y) {
        for (int32_t x = 0; x < size.width; ++x) {
            const char c = at(art, x, y);
            // Clear pixels are white in the image too, so that the image can be put over the mask with SRCAND.
            const bool is_clear = c == clear;
            any_clear |= is_clear;
            set_mono(*mask, x, y, is_clear);
            if (colour) {
                const auto found = art.colours.find(c);
                const ColorRef value = is_clear || found == art.colours.end() ? colors::white : found->second;
                made.image->row32(y)[x] = pixel_of(value);
            } else {
                set_mono(*made.image, x, y, c != ink);
            }
        }
    }
    // An opaque bitmap gets no mask, and art_bitmap then answers null for its mask number.
    if (any_clear) made.mask = std::move(mask);
    return made;
}

std::string artwork_name(std::string_view folder, int32_t id) {
    return "artwork/" + std::string(folder) + "/" + std::to_string(id) + ".txt";
}

}  // namespace

std::shared_ptr<gfx::Bitmap> art_bitmap(int32_t id) {
    // Loaded once and never changed, so that every caller shares them for the life of the program.
    static std::map<int32_t, std::shared_ptr<gfx::Bitmap>> loaded;
    if (const auto found = loaded.find(id); found != loaded.end()) return found->second;
    // 3128 is the mask of image 128, while 3000 itself still counts as an image.
    const bool is_mask = id > artwork_mask_offset;
    const int32_t image_id = is_mask ? id - artwork_mask_offset : id;
    std::shared_ptr<gfx::Bitmap> result;
    if (const auto art = read_artwork(os::find_resource(artwork_name("bitmaps", image_id)))) {
        MadeBitmap made = make_bitmap(*art);
        result = is_mask ? made.mask : made.image;
    }
    // A null is stored too, so that a missing bitmap is not looked up again. An image and its mask
    // are separate entries, each made by its own parse.
    loaded[id] = result;
    return result;
}

std::optional<CursorArtwork> art_cursor(int32_t id) {
    const auto art = read_artwork(os::find_resource(artwork_name("cursors", id)));
    if (!art) return std::nullopt;
    CursorArtwork cursor;
    cursor.size = {art->width, static_cast<int32_t>(art->rows.size())};
    cursor.hot_spot = art->hot_spot.value_or(Point{});
    // Rounds up to whole 16-bit words: a width of 16 takes 2 bytes a row, a width of 17 takes 4.
    const int32_t row_words = (cursor.size.width + 15) / 16;
    const size_t row_bytes = static_cast<size_t>(row_words) * 2;
    cursor.and_mask.assign(row_bytes * static_cast<size_t>(cursor.size.height), 0);
    cursor.xor_mask.assign(cursor.and_mask.size(), 0);
    for (int32_t y = 0; y < cursor.size.height; ++y) {
        for (int32_t x = 0; x < cursor.size.width; ++x) {
            const char c = at(*art, x, y);
            const size_t index = static_cast<size_t>(y) * row_bytes + static_cast<size_t>(x / 8);
            const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
            // The AND and XOR bits together choose the pixel: clear is 1 and 0, which keeps the
            // screen; "~" is 1 and 1, which inverts it; "o" is 0 and 1, white; any other character
            // stays 0 and 0, black.
            if (c == clear || c == inverse) cursor.and_mask[index] |= bit;
            if (c == paper || c == inverse) cursor.xor_mask[index] |= bit;
        }
    }
    return cursor;
}

}  // namespace qs

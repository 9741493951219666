/*
 * Runs a picture's stream through a table whose one handler is for text objects, and gathers their
 * rectangles and characters. srch_picture_texts finds the icon's graphic record, holds it while
 * the stream runs over its bytes, and returns an empty list when the record or stream cannot be
 * had. collect_text appends to the list that is passed through the run.
 */
#include "presentation/search/picture_texts.h"

#include "foundation/flowline/library_links.h"
#include "foundation/flowline/world_records.h"
#include "presentation/pictures/picture_records.h"
#include "presentation/pictures/picture_stream.h"
#include "presentation/text/packed_text.h"

namespace qs {

namespace {

PigResult collect_text(PigStream& stream, std::vector<PictureText>& texts) {
    PictureText text;
    text.index = static_cast<int16_t>(texts.size());
    if (const std::optional<PigEmbeddedObject> embedded = PigEmbeddedObject::decode(stream.record())) {
        text.rect = embedded->rect;
        if (Result<PackedText> packed = PackedText::decode(embedded->data)) text.chars = std::move(packed->chars);
    }
    // Appended even when decoding failed, because the list's size numbers the next text: if the
    // second of three is unreadable, the third still gets index 2.
    texts.push_back(std::move(text));
    return PigResult::done;
}

const PigTable<std::vector<PictureText>>& text_table() {
    static const PigTable<std::vector<PictureText>> table = [] {
        PigTable<std::vector<PictureText>> built{};
        built[pig_op::text_object] = collect_text;
        return built;
    }();
    return table;
}

}  // namespace

std::vector<PictureText> srch_picture_texts(IconId icon) {
    std::vector<PictureText> texts;
    const RecordRef record = lib_get_graphic_record(icon);
    if (!record) return texts;
    const HeldRecord held = HeldRecord::load(record.world, record.number);
    if (!held) return texts;
    std::optional<PigStream> stream = PigStream::over(held.bytes(), record.world);
    if (!stream) return texts;
    (void)pig_run(*stream, text_table(), texts);
    return texts;
}

}  // namespace qs

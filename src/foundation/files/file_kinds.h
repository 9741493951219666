// The kind of a file by its extension, as authors see it in the language's FileType.
#pragma once

#include "foundation/files/file_spec.h"
#include "foundation/messages/string_table.h"

namespace qs {

// The extensions of pieces, of packaged pieces (which the player opens) and of user-record files, in the string table.
inline constexpr StringId piece_extension_string{1472};
inline constexpr StringId packaged_piece_extension_string{1473};
inline constexpr StringId records_extension_string{1474};

enum class FileKind : int {
    none = 0,
    folder = 1,
    piece = 2,
    packaged_piece = 3,
    module = 4,
    sound = 5,
    movie = 6,
    // 7 is never given.
    external_code = 8,
    text = 9,
    program = 10,
    other = 11,
    library = 12,
    packaged_library = 13,
};

// none for a name that does not fit its volume, a bare drive root or a file that is not there. Only the first three
// letters of an extension count, so clip.mpeg is other and voice.wave a sound.
FileKind fs_get_file_kind(const FileSpec& spec);

}  // namespace qs

#include "app/movie_files.h"

#include "app/library_files.h"
#include "foundation/files/file_ref_set.h"
#include "foundation/files/file_spec.h"

namespace qs {

std::optional<std::string> app_find_movie_file(IconId, ByteSpan reference) {
    FileRefSet set;
    if (failed(set.Read(reference))) return std::nullopt;
    FileSpec file;
    bool converted = false;
    if (failed(file.SetFromRefSet(set, converted))) return std::nullopt;
    std::optional<FileSpec> found;
    if (!opn_find_file(file, found)) return std::nullopt;
    auto path = (found ? *found : file).GetPath();
    if (!path) return std::nullopt;
    return *path;
}

}  // namespace qs

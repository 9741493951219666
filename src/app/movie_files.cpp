#include "app/movie_files.h"

#include "app/library_files.h"
#include "foundation/files/file_ref_set.h"
#include "foundation/files/file_spec.h"
#include "foundation/messages/string_table.h"
#include "media/movies/movie_drivers.h"
#include "presentation/windows/file_dialogs.h"

namespace qs {

namespace {

// The room the system's dialog gives a list of file types.
constexpr size_t filter_room = 256;
inline constexpr StringId all_files_filter{6770};

// Lets the learner find a movie file that is in none of the places looked in: the movie types the drivers serve,
// then every file. None when cancelled.
std::optional<std::string> ask_for(const FileSpec& missing) {
    FileDialogRequest request;
    request.title_number = file_title::where_is_movie;
    request.filter_text = xmo_build_open_filter(filter_room) + std::string(res_string(all_files_filter));
    request.folder_kind = FolderKind::movies;
    const std::string name = missing.GetName().value_or(std::string{});
    request.initial_name = name;
    const std::optional<FileSpec> chosen = dlg_open_file_for(request, name);
    if (!chosen) return std::nullopt;
    auto path = chosen->GetPath();
    if (!path) return std::nullopt;
    return *path;
}

}  // namespace

std::optional<std::string> app_find_movie_file(IconId, ByteSpan reference) {
    FileRefSet set;
    if (failed(set.Read(reference))) return std::nullopt;
    FileSpec file;
    bool converted = false;
    if (failed(file.SetFromRefSet(set, converted))) return std::nullopt;
    std::optional<FileSpec> found;
    if (!opn_find_file(file, found)) return ask_for(file);
    auto path = (found ? *found : file).GetPath();
    if (!path) return std::nullopt;
    return *path;
}

}  // namespace qs

/*
 * Folder queries read the shared record of the running piece afresh at each call, except the
 * start-up folder, which stays empty until opn_remember_working_folder stores it.
 */
#include "app/piece_folders.h"

#include <optional>

#include "app/piece_files.h"
#include "foundation/files/file_places.h"
#include "foundation/files/file_spec.h"

namespace qs {

namespace {

std::optional<FileSpec> original_folder;

std::string folder_of(const FileSpec* spec, size_t size) {
    // Size 0 must leave here, since size - 1 would wrap round to a huge length.
    if (spec == nullptr || size == 0) return {};
    auto folder = spec->GetFolder();
    if (!folder) return {};
    std::string text = std::move(*folder);
    // With size 5, "C:\AB\" becomes "C:\A", so a cut text can lose its closing back-slash.
    if (text.size() >= size) text.resize(size - 1);
    return text;
}

}  // namespace

std::string opn_records_location(size_t size) { return folder_of(app_current_file().records.get(), size); }

std::string opn_file_location(size_t size) {
    const CurrentFileState& record = app_current_file();
    return record.world_slot != 0 ? folder_of(record.piece.get(), size) : std::string{};
}

std::string opn_orig_working_folder(size_t size) {
    return folder_of(original_folder ? &*original_folder : nullptr, size);
}

std::string opn_net_location(size_t) { return {}; }

void opn_remember_working_folder() {
    FileSpec folder;
    if (failed(fs_get_current_folder(0, folder))) {
        // A failed read also drops a folder kept earlier, so the answer is empty, not stale.
        original_folder.reset();
        return;
    }
    original_folder = std::move(folder);
}

}  // namespace qs

// The folders that calculations ask about: where the running piece and its records lie, and the folder that was
// current when the player started. Each is the text of a folder with its closing back-slash, cut to `size` - 1.
#pragma once

#include <cstddef>
#include <string>

namespace qs {

std::string opn_records_location(size_t size);
std::string opn_file_location(size_t size);
std::string opn_orig_working_folder(size_t size);
// Pieces once learned here of a network folder; no network of that kind is left, so it is always empty.
std::string opn_net_location(size_t size);

// Keeps the current folder of the default drive as the one the player started in.
void opn_remember_working_folder();

}  // namespace qs

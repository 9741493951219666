/*
 * Makes a uniquely named folder in the system's temporary directory and removes its tree at the
 * end.
 */
#include "support/scratch_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qs::test {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillscape-test-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so pattern must be writable and holds
    // the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchFolder::write(std::string_view name, std::string_view contents) const {
    std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream{file, std::ios::binary} << contents;
    return file;
}

std::string ScratchFolder::read(std::string_view name) const {
    std::ifstream in{path_ / name, std::ios::binary};
    // A file that cannot be opened reads as empty text.
    return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}

}  // namespace qs::test

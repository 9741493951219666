// The text files of resources/, compiled into the program and named by their path below that folder.
#pragma once

#include <span>
#include <string_view>

namespace qs::os {

struct Resource {
    std::string_view name;
    std::string_view text;
};

// The text of a file such as "artwork/arrow.txt"; empty when there is no such file.
std::string_view find_resource(std::string_view name);

// The files whose names begin with `prefix` (such as "strings/"), sorted by name.
std::span<const Resource> list_resources(std::string_view prefix);

}  // namespace qs::os

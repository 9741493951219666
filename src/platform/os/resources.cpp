/*
 * Finds compiled-in texts by scanning a table for the run of names that share a prefix; an exact
 * lookup is a prefix lookup whose first hit must match in full.
 */
#include "platform/os/resources.h"

#include <algorithm>
#include <initializer_list>

namespace qs::os {
namespace {

using std::string_view_literals::operator""sv;  // NOLINT(misc-unused-using-decls): every row of the table ends in sv

const std::initializer_list<Resource> resources = {
#include <resource_table.inc>
};

}  // namespace

std::span<const Resource> list_resources(std::string_view prefix) {
    const auto matches = [prefix](const Resource& resource) { return resource.name.starts_with(prefix); };
    const Resource* first = std::find_if(resources.begin(), resources.end(), matches);
    return {first, std::find_if_not(first, resources.end(), matches)};
}

std::string_view find_resource(std::string_view name) {
    // In name order a full name comes before longer names that begin with it, so only the front
    // can match.
    const std::span<const Resource> found = list_resources(name);
    return !found.empty() && found.front().name == name ? found.front().text : std::string_view{};
}

}  // namespace qs::os

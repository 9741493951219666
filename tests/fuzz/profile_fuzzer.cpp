// Profile files and resource sources as anyone may have edited them. Whatever the text, it parses, answers every
// question, takes changes, and reads back as what it wrote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/messages/resource_text.h"
#include "platform/os/profile.h"

namespace qs {
namespace {

void profile(std::string_view text) {
    os::Profile profile{text};
    const std::string written = profile.text();
    if (os::Profile{written}.text() != written) std::abort();

    for (const std::string_view name : profile.section_names()) {
        for (const std::string_view key : profile.key_names(name)) (void)profile.value(name, key);
        (void)profile.entries(name);
    }
    // Whatever else the file holds, a key that is set reads back, and goes when it is erased.
    profile.set_value("Fuzz", "key", "value");
    if (profile.value("fuzz", "KEY") != "value") std::abort();
    if (os::Profile{profile.text()}.value("Fuzz", "key") != "value") std::abort();
    profile.erase_key("Fuzz", "key");
    if (profile.value("Fuzz", "key") == "value") std::abort();
    profile.erase_section("Fuzz");
}

void resource_source(std::string_view text) {
    const ResourceLines parsed = parse_resource_lines(text);
    for (const ResourceLine& line : parsed.lines) {
        if (line.word.empty()) std::abort();
    }
}

}  // namespace
}  // namespace qs

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    qs::profile(text);
    qs::resource_source(text);
    return 0;
}

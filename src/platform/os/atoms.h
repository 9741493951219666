// Global atoms: short names that the player hands around as 16-bit numbers. Names match without regard to case;
// each add counts once more and each delete once less. Atoms of names live from 0xC000 up; "#123" is the integer
// atom 123, which needs no table. Players find each other's open files through file locks, so the table is the
// process's own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/error.h"

namespace qs::os {

enum class Atom : uint16_t { none };

inline constexpr uint16_t first_string_atom = 0xC000;
inline constexpr size_t max_atom_name = 255;

// The atom of the name, made or counted once more; invalid_parameter for an empty name, a name over 255
// characters or an integer atom outside 1 to 0xBFFF.
Result<Atom> add_atom(std::string_view name);

// The atom of the name, or file_not_found.
Result<Atom> find_atom(std::string_view name);

// The name as it was first added ("#123" for an integer atom), or invalid_handle.
Result<std::string> atom_name(Atom atom);

// Counts the atom once less and forgets it at zero; invalid_handle when there is no such atom.
[[nodiscard]] Error delete_atom(Atom atom);

}  // namespace qs::os

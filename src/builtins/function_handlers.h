// Puts the handlers of the system functions into the language's table, family by family. Functions whose handlers
// belong to other parts of the player keep the table's empty answer until those parts put theirs in.
#pragma once

namespace qs {

// False when a family names a function the table does not have.
bool sf_install_handlers();

}  // namespace qs

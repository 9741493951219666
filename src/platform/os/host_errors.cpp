/*
 * Translates errno values with one switch; a caller must pass errno before another call can change
 * it.
 */
#include "platform/os/host_errors.h"

#include <cerrno>

namespace qs::os {

Error error_of_errno(int number, Error missing) {
    switch (number) {
        case 0: return Error::none;
        case ENOENT: return missing;
        case ENOTDIR: return Error::path_not_found;
        case EEXIST: return Error::already_exists;
        case ENOTEMPTY: return Error::folder_not_empty;
        case ENOSPC:
        case EDQUOT: return Error::disk_full;
        case EROFS: return Error::write_protected;
        case ENAMETOOLONG: return Error::filename_too_long;
        case EMFILE:
        case ENFILE: return Error::too_many_open_files;
        case EBUSY:
        case ETXTBSY: return Error::sharing_violation;
        case EXDEV: return Error::not_same_device;
        case ENOMEM: return Error::out_of_memory;
        case EBADF: return Error::invalid_handle;
        case EINVAL: return Error::invalid_parameter;
        // errno does not say which way the data went, so EIO is taken as a failed write; read_file
        // tests for EIO itself.
        case EIO: return Error::write_fault;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM: return Error::not_ready;
        // Takes in EACCES and EPERM along with every number not listed above.
        default: return Error::access_denied;
    }
}

}  // namespace qs::os

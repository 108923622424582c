#include "runtime/errno_result.h"

#include <errno.h>

#include "runtime/failure.h"

namespace rt::os {

std::int32_t InOutResultOfErrno(int error) noexcept {
  switch (error) {
    case ENOENT: return kIOFileNotFound;
    case ENOTDIR: return kIOPathNotFound;
    case EMFILE:
    case ENFILE: return kIOTooManyOpenFiles;
    case EACCES:
    case EPERM:
    // A descriptor that was not open was found at start-up; one that is open
    // but for reading only is what Windows calls access denied.
    case EBADF: return kIOAccessDenied;
    case ENOSPC:
    case EDQUOT:
    // A file that may grow no further is full, as Windows reports it.
    case EFBIG: return kIODiskFull;
    default: return kUnmappedErrnoBase + error;
  }
}

}  // namespace rt::os

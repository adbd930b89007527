#include "platform/posix/errno_map.h"

#include <cerrno>

namespace korvex::platform {

int dos_error_from_errno(int err) {
    switch (err) {
        case 0:
            return dos_error::kOk;
        case ENOENT:
            return dos_error::kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return dos_error::kPathNotFound;
        case EMFILE:
        case ENFILE:
            return dos_error::kTooManyOpenFiles;
        case EBADF:
            return dos_error::kInvalidHandle;
        case ENOMEM:
            return dos_error::kInsufficientMemory;
        case EXDEV:
            return dos_error::kNotSameDevice;
        case EINVAL:
            return dos_error::kInvalidFunction;
        case ENOSPC:
        case EDQUOT:
            return dos_error::kDiskFull;
        default:
            return dos_error::kAccessDenied;  // EACCES, EPERM, EISDIR, EEXIST, EBUSY, ...
    }
}

int critical_code_from_errno(int err, bool character_device, DosOp op) {
    if (err == EROFS) return critical::kWriteProtected;
    if (character_device) {
        // The Linux printer drivers report a paper-out printer as ENOSPC and an
        // off-line one as EIO; a device that cannot be opened is not ready; a
        // spooler that did not take the job did not respond.
        if (err == ENOSPC) return critical::kOutOfPaper;
        if (op == DosOp::kClose) return critical::kWriteFault;
        if (op == DosOp::kOpen || op == DosOp::kCreate) return critical::kNotReady;
        switch (err) {
            case EIO:
            case ENXIO:
            case ENODEV:
            case EBUSY:
            case ENOMEDIUM:
                return critical::kNotReady;
            default:
                return critical::kWriteFault;
        }
    }
    // A full disk or quota is no failing medium: the write stores less and the
    // program says DISK FULL, with the old file still whole.
    switch (err) {
        case EIO:
            return op == DosOp::kRead ? critical::kReadFault : critical::kWriteFault;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return critical::kNotReady;
        case EMEDIUMTYPE:
            return critical::kUnknownMedium;
        default:
            return -1;
    }
}

}  // namespace korvex::platform

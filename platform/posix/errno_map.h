// How failures of Linux calls become DOS error numbers and INT 24h codes.
#pragma once

#include "platform/posix/posix_dos.h"

namespace korvex::platform {

// The DOS error number of an ordinary failure (ENOENT -> 2 file not found, ...).
int dos_error_from_errno(int err);

// The INT 24h code when errno reports a failing medium or device (a read-only
// file system, an I/O error, a printer that cannot be written or is out of
// paper), or -1 when it is an ordinary DOS error (a full disk among them).
int critical_code_from_errno(int err, bool character_device, DosOp op);

}  // namespace korvex::platform

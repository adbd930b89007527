/*
 * Wraps the DOS file calls so that each outcome ends up in status, and builds safe replacement,
 * directory changes and whole-file reads on top. A service clears status, makes its call and
 * passes the result to settle_dos_call, which keeps an Abort from the device-error dialog apart
 * from a plain DOS error. Showing the error is a separate step, report_failure, which leaves 0xFF
 * behind for ordinary errors so that callers further up do not show it again. Handle, name, count
 * and data are shared through cx.st, so one file is worked on at a time.
 */
#include "shell/files.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <string>

#include "shell/errors.h"

namespace korvex {
namespace {

// The critical-error dialog ran during the call and the user chose Abort.
bool abandoned(const Context& cx) {
    return cx.st.status == kStatusCancelled;
}

std::string filename(const Context& cx) {
    const auto& f = cx.st.current_filename;
    return std::string(f.data(), std::find(f.begin(), f.end(), '\0'));
}

}  // namespace

FileResult report_failure(Context& cx) {
    if (cx.st.status == kStatusOk) return FileResult::kOk;
    if (abandoned(cx)) return FileResult::kAbandoned;
    // For the usual wait entries this returns after Esc with status 0xFF, so a second call gives
    // kAbandoned and shows nothing.
    report_error(cx);
    return FileResult::kShown;
}

FileResult reported(Context& cx, u8 (*service)(Context& cx)) {
    service(cx);
    return report_failure(cx);
}

u8 quietly(Context& cx, u8 (*service)(Context& cx)) {
    const u8 kept = cx.st.status;
    // Cleared first, because a 0xFF kept from before would make the service believe its own call
    // was abandoned.
    cx.st.status = kStatusOk;
    const u8 outcome = service(cx);
    cx.st.status = kept;
    return outcome;
}

bool settle_dos_call(Context& cx, int result) {
    // Tested before the result, because an aborted call also returns an error number that would
    // overwrite 0xFF. The caller must therefore not enter the DOS call with 0xFF in status.
    if (abandoned(cx)) return false;
    if (result != platform::dos_error::kOk) {
        cx.st.status =
            result == platform::dos_error::kDiskFull ? err::kDiskFull : static_cast<u8>(result);
        return false;
    }
    return true;
}

u8 replace_with_new_file(Context& cx, const std::string& name, const std::string& fresh,
                         const std::string& old) {
    namespace de = platform::dos_error;
    auto& st = cx.st;
    auto& dos = cx.pf.dos;
    auto drop_fresh = [&](u8 outcome) {
        // The delete may raise a device error of its own, so the outcome is stored after it.
        st.status = kStatusOk;
        dos.remove(fresh);
        st.status = outcome;
        return outcome;
    };
    st.status = kStatusOk;
    const int replaced = dos.replace(fresh, name);
    if (abandoned(cx)) return drop_fresh(kStatusCancelled);
    if (replaced == de::kOk) {
        dos.remove(old);  // a leftover of an earlier stop on the DOS way
        st.status = kStatusOk;
        return kStatusOk;
    }
    // Only "invalid function" leads on to the renames; another error means the replacement itself
    // failed, and fresh is deleted.
    if (replaced != de::kInvalidFunction)
        return drop_fresh(replaced == de::kDiskFull ? err::kDiskFull : static_cast<u8>(replaced));
    st.status = kStatusOk;
    // A leftover old would block the rename below, since DOS does not rename onto an existing
    // file.
    dos.remove(old);
    st.status = kStatusOk;
    const int kept = dos.rename(name, old);
    if (abandoned(cx)) return drop_fresh(kStatusCancelled);
    // Not found: there was no old file to keep.
    if (kept != de::kOk && kept != de::kFileNotFound) return drop_fresh(static_cast<u8>(kept));
    st.status = kStatusOk;
    const int placed = dos.rename(fresh, name);
    const u8 failure = abandoned(cx) ? kStatusCancelled : static_cast<u8>(placed);
    // The failure is already kept in a local; clearing status lets the clean-up calls start fresh.
    st.status = kStatusOk;
    if (failure == kStatusOk) {
        dos.remove(old);
        st.status = kStatusOk;
        return kStatusOk;
    }
    // With no earlier file (kept is "not found") there is nothing to put back. If putting it back
    // fails, fresh is not deleted and both copies remain.
    const bool restored = kept != de::kOk || dos.rename(old, name) == de::kOk;
    if (restored) dos.remove(fresh);
    st.status = failure;
    return failure;
}

void recover_replaced_file(Context& cx, const std::string& name, const std::string& fresh,
                           const std::string& old) {
    namespace de = platform::dos_error;
    auto& st = cx.st;
    const u8 before = st.status;
    auto present = [&](const std::string& n) {
        platform::FindData found;
        st.status = kStatusOk;
        // Both are needed: the call must succeed and no Abort may have been chosen during it.
        return cx.pf.dos.find_first(n, platform::attr::kNormal, found) == de::kOk &&
               st.status == kStatusOk;
    };
    // While name exists nothing is touched, even if old or fresh lie beside it.
    if (!present(name) && present(old)) {
        st.status = kStatusOk;
        if (present(fresh) && cx.pf.dos.rename(fresh, name) == de::kOk && st.status == kStatusOk)
            cx.pf.dos.remove(old);
        else if (!present(name))
            cx.pf.dos.rename(old, name);
    }
    st.status = before;
}

std::string sibling_name(const std::string& name, const char* extension) {
    // Cuts at the first dot, so name should be a bare file name; one without a dot simply gains
    // the extension.
    return name.substr(0, name.find('.')) + "." + extension;
}

void set_current_filename(Context& cx, std::string_view name) {
    auto& f = cx.st.current_filename;
    const std::size_t n = std::min(name.size(), f.size() - 1);
    std::copy_n(name.begin(), n, f.begin());
    // Fills the whole rest, which ends the name and clears what a longer earlier one left.
    std::fill(f.begin() + static_cast<std::ptrdiff_t>(n), f.end(), '\0');
}

u8 enter_directory(Context& cx, const char* path) {
    auto& st = cx.st;
    st.status = kStatusOk;
    const std::string p(path);
    // DOS takes a drive letter in either case: the files of "d:\DATA" are in D:\DATA,
    // not in the current directory of data_drive.
    const int letter = (p.size() >= 2 && p[1] == ':') ? std::toupper(static_cast<u8>(p[0])) : 0;
    const char drive = (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter) : st.data_drive;
    // Drives count from 0, so "b:\X" selects drive 1. The directory is changed only once the drive
    // is selected.
    bool ok = settle_dos_call(cx, cx.pf.dos.select_drive(static_cast<u8>(drive - 'A')));
    if (ok) ok = settle_dos_call(cx, cx.pf.dos.change_directory(p));
    if (!ok && !abandoned(cx)) report_error(cx);
    return st.status;
}

u8 file_exists(Context& cx) {
    platform::FindData found;
    // status is not cleared here, so the caller should arrive with 0.
    settle_dos_call(cx, cx.pf.dos.find_first(filename(cx), platform::attr::kNormal, found));
    return cx.st.status;
}

u8 file_create(Context& cx) {
    cx.st.status = kStatusOk;
    u16 handle = 0;
    if (settle_dos_call(cx, cx.pf.dos.create(filename(cx), platform::attr::kNormal, handle)))
        cx.st.file_handle = handle;
    return cx.st.status;
}

u8 file_open(Context& cx) {
    cx.st.status = kStatusOk;
    const auto mode =
        cx.st.quiet == 1 ? platform::OpenMode::kWrite : platform::OpenMode::kReadWrite;
    u16 handle = 0;
    // The handle is stored only on success; after a failed open file_handle still holds the
    // previous one.
    if (settle_dos_call(cx, cx.pf.dos.open(filename(cx), mode, handle))) cx.st.file_handle = handle;
    return cx.st.status;
}

u8 file_read_block(Context& cx) {
    auto& st = cx.st;
    st.status = kStatusOk;
    u16 done = 0;
    const int result = cx.pf.dos.read(st.file_handle, st.io_block.data(),
                                      static_cast<u16>(st.io_block.size()), done);
    // On failure io_count keeps its old value, so check status before using the block.
    if (settle_dos_call(cx, result))
        st.io_count = std::min<u16>(done, static_cast<u16>(st.io_block.size()));
    return st.status;
}

u8 file_write_block(Context& cx) {
    auto& st = cx.st;
    // Returns the status as found, so callers that may have nothing to write clear it first.
    if (st.io_count == 0) return st.status;
    assert(st.io_count <= st.io_block.size());
    const u16 count = std::min<u16>(st.io_count, static_cast<u16>(st.io_block.size()));
    u16 done = 0;
    const int result = cx.pf.dos.write(st.file_handle, st.io_block.data(), count, done);
    // A short write means the medium took only part of the block: the file
    // would be silently cut, so it counts as full like a write that stored nothing.
    if (settle_dos_call(cx, result) && done < count) st.status = err::kDiskFull;
    return st.status;
}

u8 file_close(Context& cx) {
    cx.st.status = kStatusOk;
    settle_dos_call(cx, cx.pf.dos.close(cx.st.file_handle));
    return cx.st.status;
}

u8 file_delete(Context& cx) {
    cx.st.status = kStatusOk;
    settle_dos_call(cx, cx.pf.dos.remove(filename(cx)));
    return cx.st.status;
}

u8 with_tools_directory(Context& cx, const std::function<void(Context&)>& action) {
    auto& st = cx.st;
    std::string tools(st.start_dir.data());
    // A root such as "C:\" already ends in a backslash; "C:\APP" gets one added.
    if (tools.empty() || tools.back() != '\\') tools += '\\';
    tools += kToolsDirectory;
    if (enter_directory(cx, tools.c_str()) != kStatusOk) {
        // The drive may have been switched before the directory change failed, so the start
        // directory is selected again.
        enter_directory(cx, st.start_dir.data());
        st.status = kStatusCancelled;
        return st.status;
    }
    action(cx);
    // enter_directory overwrites status, so the action's result is kept across the way back.
    const u8 outcome = st.status;
    enter_directory(cx, st.start_dir.data());
    st.status = outcome;
    return st.status;
}

u8 read_whole_file(Context& cx) {
    if (reported(cx, file_open) != FileResult::kOk) return cx.st.status;
    if (reported(cx, file_read_block) != FileResult::kOk) {
        // No file stays open behind the shown error.
        quietly(cx, file_close);
        return cx.st.status;
    }
    // A failed close is reported and returned as well, although the data is already in io_block.
    reported(cx, file_close);
    return cx.st.status;
}

}  // namespace korvex

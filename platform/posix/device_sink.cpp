/*
 * Delivers the bytes written to a DOS device to nowhere, to a file or device, or to a shell
 * command, behind one interface. make_device_sink() picks the kind from the target string and
 * opens nothing yet. The file sink passes bytes on at each write, whereas the spooler gathers them
 * and starts its command in close(), so that is where a printing failure appears. Both share
 * write_all(), and errors travel back as errno values, not exceptions.
 */
#include "platform/posix/device_sink.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace korvex::platform {
namespace {

class NullSink : public DeviceSink {
  public:
    int open() override {
        open_ = true;
        return 0;
    }
    int write(const std::uint8_t*, std::size_t count, std::size_t& done) override {
        done = count;
        return 0;
    }
    int close() override {
        open_ = false;
        return 0;
    }
    bool is_open() const override { return open_; }

  private:
    bool open_ = false;
};

// On failure done tells how many bytes did go out, so a caller can resume after them.
int write_all(int fd, const std::uint8_t* data, std::size_t count, std::size_t& done) {
    done = 0;
    while (done < count) {
        ssize_t n = ::write(fd, data + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write that moves nothing would otherwise keep this loop turning without end.
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

class FdSink : public DeviceSink {
  public:
    explicit FdSink(std::string path) : path_(std::move(path)) {}
    ~FdSink() override {
        if (fd_ >= 0) ::close(fd_);
    }
    int open() override {
        if (fd_ >= 0) return 0;
        struct stat sb {};
        // A path that cannot be examined counts as a file, so a missing one is created below.
        bool device = ::stat(path_.c_str(), &sb) == 0 && S_ISCHR(sb.st_mode);
        // O_NOCTTY keeps a terminal device from becoming the program's controlling terminal.
        int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | (device ? 0 : O_CREAT | O_APPEND);
        fd_ = ::open(path_.c_str(), flags, 0666);
        return fd_ < 0 ? errno : 0;
    }
    int write(const std::uint8_t* data, std::size_t count, std::size_t& done) override {
        if (fd_ < 0) return EBADF;
        return write_all(fd_, data, count, done);
    }
    int close() override {
        if (fd_ < 0) return 0;
        int rc = ::close(fd_);
        // Cleared whatever close() returned: Linux frees the descriptor even on EINTR, and a
        // repeated close() could hit a number already in use elsewhere.
        fd_ = -1;
        return rc == 0 || errno == EINTR ? 0 : errno;
    }
    bool is_open() const override { return fd_ >= 0; }

  private:
    std::string path_;
    int fd_ = -1;
};

// A spooler takes whole jobs: the bytes are kept and handed to the command at
// close, so a job that failed can be sent again on Retry.
class SpoolerSink : public DeviceSink {
  public:
    explicit SpoolerSink(std::string command) : command_(std::move(command)) {}
    int open() override {
        open_ = true;
        return 0;
    }
    int write(const std::uint8_t* data, std::size_t count, std::size_t& done) override {
        job_.insert(job_.end(), data, data + count);
        done = count;
        return 0;
    }
    int close() override {
        if (!job_.empty()) {
            int rc = run();
            // Returns with the job and open_ untouched, so calling close() again runs the command
            // on the same bytes. An empty job starts no command.
            if (rc != 0) return rc;
        }
        job_.clear();
        open_ = false;
        return 0;
    }
    bool is_open() const override { return open_; }
    // The way out after a failed close(): with the job dropped, a later close() has nothing to
    // run.
    void discard() override {
        job_.clear();
        open_ = false;
    }

  private:
    int run() {
        int fds[2];
        // Close-on-exec keeps the write end out of the command, which would otherwise hold its own
        // input open and never see the end of it. The dup2 copy on descriptor 0 does not inherit
        // the flag.
        if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"/bin/sh", "-c", command_.c_str(), nullptr};
        pid_t pid = -1;
        // posix_spawn returns the error number itself and does not report through errno. It runs
        // before SIGPIPE is blocked, so the command does not inherit that mask.
        int rc = posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        if (rc != 0) {
            ::close(fds[1]);
            return rc;
        }
        // A spooler that quits early must not kill the program with SIGPIPE.
        sigset_t pipe_set, old_set;
        sigemptyset(&pipe_set);
        sigaddset(&pipe_set, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_set, &old_set);
        sigset_t pending_before;
        sigpending(&pending_before);
        std::size_t done = 0;
        int write_rc = write_all(fds[1], job_.data(), job_.size(), done);
        ::close(fds[1]);
        // Takes back the SIGPIPE this write raised, or it would strike once the mask is restored.
        // One that was pending beforehand belongs to someone else and is left.
        if (write_rc == EPIPE && !sigismember(&pending_before, SIGPIPE)) {
            timespec zero{0, 0};
            sigtimedwait(&pipe_set, nullptr, &zero);
        }
        pthread_sigmask(SIG_SETMASK, &old_set, nullptr);
        int status = 0;
        // The write end is closed by now; a command reading to the end of its input would
        // otherwise never exit, nor this wait return.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A command that exits 0 but stops reading early still fails the job if the write met
        // EPIPE. A small job may fit in the pipe unread, and then the exit status alone decides.
        if (write_rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return EIO;
        return 0;
    }

    std::string command_;
    std::vector<std::uint8_t> job_;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<DeviceSink> make_device_sink(const std::string& target) {
    if (target.empty()) return std::make_unique<NullSink>();
    if (target.front() == '|') return std::make_unique<SpoolerSink>(target.substr(1));
    return std::make_unique<FdSink>(target);
}

}  // namespace korvex::platform

/*
 * Reads a file whole into memory, and replaces a file by writing a temporary one and renaming it,
 * so a reader of the target finds the old content or the new but no half-written mix.
 */
#include <unistd.h>

#include <fstream>
#include <system_error>

#include "gm_tools.h"

namespace ddf {

Outcome<Bytes> read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return Outcome<Bytes>::fail(p.string() + ": cannot open");
    Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Outcome<Bytes>::fail(p.string() + ": read error");
    return Outcome<Bytes>::ok(std::move(b));
}

std::string write_file_atomically(const std::filesystem::path& p, const Bytes& data) {
    // The temporary file stays in the target's directory, because a rename cannot cross file
    // systems; the process id keeps two runs apart.
    std::filesystem::path tmp = p;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return tmp.string() + ": cannot create";
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size()));
        // Flush before the test, so a failed write shows before the rename.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(tmp);
            return p.string() + ": write failed";
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, p, ec);
    if (ec) {
        std::filesystem::remove(tmp);
        return p.string() + ": " + ec.message();
    }
    return {};
}

}  // namespace ddf

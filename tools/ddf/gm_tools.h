// The whole GM_TOOLS directory: building it from the sources, listing the
// systems of its master files, dumping any of its files back to source.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "source_text.h"

namespace ddf {

// Compiles SRC (systems/, vin/, info/, settings/, KVXINFO.TXT) into OUT and
// KVXINFO.TXT beside OUT. Nothing is written unless everything compiles.
std::string build_tools(const std::filesystem::path& src, const std::filesystem::path& out);

// Compiles one system file into a single-record file.
std::string compile_one(const std::filesystem::path& source, const std::filesystem::path& out);

// One line per record of GMMASTR1.DDF and GMMASTR2.DDF in DIR.
std::string list_tools(const std::filesystem::path& dir, std::ostream& os);

// Writes the source of FILE: master files into DIR (one .sys per record, and
// the record order on os), the other files to os or DIR/<name>.
std::string dump_file(const std::filesystem::path& file, const std::filesystem::path* dir,
                      std::ostream& os);

// Reads a whole file; nothing and a reason when it cannot.
Outcome<Bytes> read_file(const std::filesystem::path& p);
// Writes through a temporary file and a rename, so no partial file is left.
std::string write_file_atomically(const std::filesystem::path& p, const Bytes& data);

}  // namespace ddf

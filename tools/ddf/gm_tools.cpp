/*
 * Turns a tree of text sources into the binary GM_TOOLS files, and lists such files or dumps them
 * back to text. The build checks its sources in order of dependency: systems first, then the VIN
 * references that name them, then the default settings, whose VIN needs a reference. Output begins
 * after these checks, so a source error leaves the existing files as they were. The entry points
 * return an empty string on success and otherwise a message, and they stop at the first error.
 */
#include "gm_tools.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>

#include "definition_record.h"
#include "information_file.h"
#include "settings_files.h"
#include "vin_reference.h"

namespace ddf {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kMaxMasterBytes = std::size_t{1} << 20;  // what the program reads whole
const char* const kMasterNames[] = {"GMMASTR1.DDF", "GMMASTR2.DDF"};

Outcome<std::string> read_text(const fs::path& p) {
    auto b = read_file(p);
    if (!b) return Outcome<std::string>::fail(b.error);
    return Outcome<std::string>::ok(std::string(b.value->begin(), b.value->end()));
}

// Master file 0 holds the year codes below F, file 1 the rest.
int master_of(const DefinitionRecord& r) {
    // Digits and the letters A to D sort below 'F' in ASCII, so 9 gives file 0 and G gives file 1.
    return r.id[2] >= 'F' ? 1 : 0;
}

// The digit 0 and the letter E are left out, so the ranges cannot be merged into 0 to 9 and A to
// H.
bool valid_year_code(char c) {
    return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'D') || (c >= 'F' && c <= 'H');
}

// Refuses records whose bytes the program's search would misread: an E7h and
// an identifier of the file inside another record, or an FAh E7h "GM" inside
// a record, which would cut it short.
std::string check_master_search(const std::vector<std::pair<std::string, Bytes>>& records,
                                const char* name) {
    std::set<std::string> ids;
    for (const auto& [id, _] : records) ids.insert(id);
    for (const auto& [id, bytes] : records) {
        // Start at 1 because the record's own E7h and identifier stand at 0. Looking inside single
        // records is enough: a match across two records would have to span the FAh that ends the
        // first, and an identifier holds only letters and digits.
        for (std::size_t p = 1; p + 7 < bytes.size(); ++p)
            if (bytes[p] == kRecordStart &&
                ids.count(std::string(bytes.begin() + static_cast<std::ptrdiff_t>(p + 1),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(p + 8))))
                return std::string(name) + ": record " + id +
                       " holds bytes the record search takes for another record";
        for (std::size_t p = 0; p + 3 < bytes.size(); ++p)
            if (bytes[p] == kEnd && bytes[p + 1] == kRecordStart && bytes[p + 2] == 'G' &&
                bytes[p + 3] == 'M')
                return std::string(name) + ": record " + id +
                       " holds bytes the record copy takes for its end";
    }
    return {};
}

// The text must hold no CR of its own, or a CR LF would become CR CR LF; build_tools refuses such
// a source before it gets here.
Bytes to_crlf(const std::string& text) {
    Bytes b;
    for (char c : text) {
        if (c == '\n') b.push_back('\r');
        b.push_back(static_cast<std::uint8_t>(c));
    }
    return b;
}

}  // namespace

std::string build_tools(const fs::path& src, const fs::path& out) {
    std::vector<DefinitionRecord> systems;
    std::map<char, DefinitionRecord> derms;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(src / "systems", ec))
        if (e.path().extension() == ".sys") files.push_back(e.path());
    // A directory that cannot be opened sets ec and gives an empty loop, so this test tells it
    // from a directory without sources.
    if (ec) return (src / "systems").string() + ": " + ec.message();
    // Directory order is unspecified. A file is named after its identifier, so sorting the paths
    // puts the systems in identifier order and makes the master files the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        auto text = read_text(f);
        if (!text) return text.error;
        auto r = parse_definition(*text.value, f.string());
        if (!r) return r.error;
        if (f.stem().string() != r.value->id)
            return at_line(f.string(), 1,
                           "the file name must be the identifier " + r.value->id + ".sys");
        // This test has to come before the year code: GMADRM1 has an A in that position and would
        // pass as a system. The records are kept by their digit, which is how has_derm refers to
        // them.
        if (r.value->is_derm())
            derms[r.value->id[6]] = *r.value;
        else if (!valid_year_code(r.value->id[2]))
            return at_line(f.string(), 1,
                           std::string("'") + r.value->id[2] + "' is not a year code");
        else
            systems.push_back(*r.value);
    }

    // Systems in identifier order, then the air-bag module records they use.
    std::vector<std::pair<std::string, Bytes>> masters[2];
    // A set, so a module record shared by several systems is added once to a master file. One used
    // from both files is written to both, and one used by no system is left out.
    std::set<char> used[2];
    std::set<std::string> known[2];
    for (const auto& s : systems) {
        int m = master_of(s);
        if (s.has_derm) {
            char d = static_cast<char>('0' + s.has_derm);
            if (!derms.count(d))
                return (src / "systems" / (s.id + ".sys")).string() + ": record GMADRM" + d +
                       " does not exist";
            used[m].insert(d);
        }
        masters[m].emplace_back(s.id, encode_definition(s));
        known[m].insert(s.id);
    }
    Bytes master_bytes[2];
    for (int m = 0; m < 2; ++m) {
        for (char d : used[m]) masters[m].emplace_back(derms[d].id, encode_definition(derms[d]));
        if (auto e = check_master_search(masters[m], kMasterNames[m]); !e.empty()) return e;
        for (const auto& [_, b] : masters[m])
            master_bytes[m].insert(master_bytes[m].end(), b.begin(), b.end());
        if (master_bytes[m].size() > kMaxMasterBytes)
            return std::string(kMasterNames[m]) + ": " + std::to_string(master_bytes[m].size()) +
                   " bytes is over " + std::to_string(kMaxMasterBytes);
    }

    Bytes reference_bytes[2];
    std::set<std::pair<char, char>> vin_pairs;
    for (int which = 1; which <= 2; ++which) {
        fs::path f = src / "vin" / (std::string("GMVN") + char('0' + which) + ".ref");
        auto text = read_text(f);
        if (!text) return text.error;
        auto refs = parse_reference(*text.value, f.string(), which);
        if (!refs) return refs.error;
        for (const auto& r : *refs.value) {
            // Reference files and masters pair up by number: a system named in GMVN1.ref must be
            // in GMMASTR1.DDF, and finding it in the other master does not count.
            std::string id = std::string("GM") + year_code(r.year) + r.system;
            if (!known[which - 1].count(id))
                return at_line(f.string(), r.line,
                               "system " + id + " is not in " + kMasterNames[which - 1]);
            vin_pairs.insert({r.year, r.engine});
        }
        reference_bytes[which - 1] = encode_reference(*refs.value);
    }

    auto info_text = read_text(src / "info" / "GMSYST.txt");
    if (!info_text) return info_text.error;
    auto info = parse_information(*info_text.value, (src / "info" / "GMSYST.txt").string());
    if (!info) return info.error;

    Bytes settings[2];
    const char* settings_names[] = {"GMDFLT.DAT", "GMOPTN.DAT"};
    for (int k = 0; k < 2; ++k) {
        fs::path f = src / "settings" / (std::string(settings_names[k]).substr(0, 6) + ".txt");
        auto text = read_text(f);
        if (!text) return text.error;
        auto b = compile_settings(*text.value, f.string(), settings_names[k]);
        if (!b) return b.error;
        settings[k] = *b.value;
    }
    // The file starts with its 10-byte identity text and the VIN follows. Counted from 0,
    // character 9 of a VIN is the model year and character 7 the engine, which gives offsets 19
    // and 17.
    char vin_year = static_cast<char>(settings[0][10 + 9]),
         vin_engine = static_cast<char>(settings[0][10 + 7]);
    if (!vin_pairs.count({vin_year, vin_engine}))
        return (src / "settings" / "GMDFLT.txt").string() +
               ": the default VIN's year and engine have no reference record";

    auto kvx = read_text(src / "KVXINFO.TXT");
    if (!kvx) return kvx.error;
    if (kvx.value->find('\r') != std::string::npos)
        return (src / "KVXINFO.TXT").string() +
               ": write the source with LF line ends; the build adds the CRs";

    fs::create_directories(out, ec);
    if (ec) return out.string() + ": " + ec.message();
    const std::pair<const char*, const Bytes*> outputs[] = {
        {"GMMASTR1.DDF", &master_bytes[0]}, {"GMMASTR2.DDF", &master_bytes[1]},
        {"GMVN1.REF", &reference_bytes[0]}, {"GMVN2.REF", &reference_bytes[1]},
        {"GMDFLT.DAT", &settings[0]},       {"GMOPTN.DAT", &settings[1]}};
    for (const auto& [name, bytes] : outputs)
        if (auto e = write_file_atomically(out / name, *bytes); !e.empty()) return e;
    if (auto e = write_file_atomically(out / "GMSYST.INF", encode_information(*info.value));
        !e.empty())
        return e;
    // KVXINFO.TXT goes beside the output directory, not into it. A path with a trailing slash has
    // an empty last part, so the first parent_path just drops the slash and a second is needed:
    // a/b and a/b/ both give a.
    fs::path parent = out.has_filename() ? out.parent_path() : out.parent_path().parent_path();
    return write_file_atomically(parent / "KVXINFO.TXT", to_crlf(*kvx.value));
}

// Applies the checks that need no other record. Whether the air-bag module record exists, whether
// the file name fits and whether the master search could misread the bytes is tested only in
// build_tools.
std::string compile_one(const fs::path& source, const fs::path& out) {
    auto text = read_text(source);
    if (!text) return text.error;
    auto r = parse_definition(*text.value, source.string());
    if (!r) return r.error;
    return write_file_atomically(out, encode_definition(*r.value));
}

// Records are printed as they are decoded, so a bad one ends the list after the good ones before
// it.
std::string list_tools(const fs::path& dir, std::ostream& os) {
    for (const char* name : kMasterNames) {
        auto image = read_file(dir / name);
        if (!image) return image.error;
        auto records = split_master(*image.value, (dir / name).string());
        if (!records) return records.error;
        for (const auto& bytes : *records.value) {
            auto r = decode_definition(bytes, (dir / name).string());
            if (!r) return r.error;
            const auto& d = *r.value;
            char line[160];
            std::snprintf(
                line, sizeof line,
                "%-7s  link %u  modes %u  messages %2u  frame %3zu  fields %3zu  derm %s\n",
                d.id.c_str(), d.link_type, d.mode_variant, d.message_set, d.layout.size(),
                d.field_count(), d.is_derm() ? "-" : std::to_string(d.has_derm).c_str());
            os << line;
        }
    }
    return {};
}

// The kind of file is recognised by its leading bytes and not by its name. Without a directory the
// text goes to os; with one it goes to a file there, named as build_tools expects its source.
std::string dump_file(const fs::path& file, const fs::path* dir, std::ostream& os) {
    auto bytes = read_file(file);
    if (!bytes) return bytes.error;
    const Bytes& b = *bytes.value;
    auto begins = [&](std::string_view s) {
        return b.size() >= s.size() && std::equal(s.begin(), s.end(), b.begin());
    };
    auto emit = [&](const std::string& text, const std::string& name) -> std::string {
        if (!dir) {
            os << text;
            return {};
        }
        return write_file_atomically(*dir / name, Bytes(text.begin(), text.end()));
    };
    std::string fname = file.filename().string();
    if (begins("GMVINREF")) {
        // The number comes from the file name: a 2 anywhere in it means file 2, and otherwise it
        // is 1, so a renamed copy should keep its digit.
        int which = fname.find('2') != std::string::npos ? 2 : 1;
        auto refs = decode_reference(b, file.string(), which);
        if (!refs) return refs.error;
        return emit(write_reference(*refs.value), std::string("GMVN") + char('0' + which) + ".ref");
    }
    if (begins("GMSYST.INF")) {
        auto info = decode_information(b, file.string());
        if (!info) return info.error;
        return emit(write_information(*info.value), "GMSYST.txt");
    }
    if (begins("GMDFLT.DAT") || begins("GMOPTN.DAT")) {
        auto s = dump_settings(b, file.string());
        if (!s) return s.error;
        return emit(*s.value, std::string(b.begin(), b.begin() + 6) + ".txt");
    }
    if (!b.empty() && b[0] == kRecordStart) {
        auto records = split_master(b, file.string());
        if (!records) return records.error;
        std::vector<DefinitionRecord> decoded;
        // The whole image is decoded before the first file is written, so a bad record leaves the
        // directory untouched.
        for (const auto& rb : *records.value) {
            auto r = decode_definition(rb, file.string());
            if (!r) return r.error;
            decoded.push_back(*r.value);
        }
        // A single record can go to the stream; several would run together there, so they need a
        // directory.
        if (!dir && decoded.size() == 1) {
            os << write_definition(decoded[0]);
            return {};
        }
        if (!dir)
            return file.string() + ": a master file is dumped into a directory: dump FILE DIR";
        for (const auto& r : decoded) {
            if (auto e = write_file_atomically(*dir / (r.id + ".sys"),
                                               [&] {
                                                   std::string t = write_definition(r);
                                                   return Bytes(t.begin(), t.end());
                                               }());
                !e.empty())
                return e;
            os << r.id << ".sys\n";
        }
        return {};
    }
    return file.string() + ": not a GM_TOOLS file (no identity text and no definition record)";
}

}  // namespace ddf

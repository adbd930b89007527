// The shipped systems against the stream documents beside the project: the
// message set against the Mode 1 request each document gives, every trouble-code
// bit's text number against the document's code number, the "all fields" claims
// against the fields shipped; and every year and engine pair of the stream index
// (read by the authoring tool) against the shipped reference files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/command.h"
#include "vehicle/reference_file.h"
#include "vehicle/system_tables.h"
#include "vehicle/vin_tables.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;
const fs::path kSource = KORVEX_SOURCE_DIR;
const fs::path kTools = fs::path(KORVEX_BINARY_DIR) / "GM_TOOLS";
const fs::path kAuthoring = kSource / "tools" / "ddf" / "authoring";

// The documents lie in shared/reference/datastreams beside the work tree.
fs::path documents() {
    fs::path dir = kSource;
    for (int up = 0; up < 3; ++up, dir = dir.parent_path()) {
        const fs::path d = dir.parent_path() / "shared" / "reference" / "datastreams";
        if (fs::exists(d / "INDEX.DOC")) return d;
    }
    return {};
}

std::string run(const std::string& cmd, int& status) {
    auto c = test::run_command(cmd + " 2>&1");
    status = c.exit_code;
    return std::move(c.out);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] != '#') out.push_back(l);
    return out;
}

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string checker(const fs::path& docs, const char* checks, int& status) {
    return run("python3 '" + (kAuthoring / "check_documents.py").string() + "' '" +
                   kSource.string() + "' '" + docs.string() + "' " + checks,
               status);
}

TEST(ShippedDocuments, MessageSetsAndFieldClaimsAgreeWithTheDocuments) {
    const fs::path docs = documents();
    if (docs.empty()) GTEST_SKIP() << "no shared/reference/datastreams beside the tree";
    int status = 0;
    const std::string out = checker(docs, "messages,claims", status);
    EXPECT_EQ(status, 0) << out;
}

// Sets 18 to 20 ask for message 1: the check reads the document's request for
// that message, not its first Mode 1 block. A copy of A253's document whose
// message-1 request names another message, or whose message-1 reply comes from
// another identifier, is reported; the document as it is passes.
TEST(ShippedDocuments, TheMessageCheckReadsTheRequestOfTheMessageTheSetAsksFor) {
    const fs::path docs = documents();
    if (docs.empty()) GTEST_SKIP() << "no shared/reference/datastreams beside the tree";
    std::string doc;
    {
        std::ifstream in(docs / "A253.DS", std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        doc = all.str();
    }
    // The request and reply of message 1, as the document writes them.
    const std::string request = "- MESSAGE        = $01";
    const auto at = doc.find(request);
    ASSERT_NE(at, std::string::npos);
    const auto reply_id = doc.find("MESSAGE ID     = $E4", at);
    ASSERT_NE(reply_id, std::string::npos);
    struct Row {
        const char* what;
        std::size_t at;
        std::string from, to;
        const char* report;  // "" when nothing is reported
    };
    const Row rows[] = {
        {"the document as it is", at, request, request, ""},
        {"no request for message 1", at, request, "- MESSAGE        = $06",
         "data/systems/GMDS253.sys: no Mode 1 request for message 01 in A253"},
        {"message 1 answered by another identifier", reply_id, "MESSAGE ID     = $E4",
         "MESSAGE ID     = $F4",
         "data/systems/GMDS253.sys: message set 18, the document asks F4 57 01 and the ECM "
         "answers F4 87"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const fs::path tmp =
            fs::temp_directory_path() / ("korvex_e4_check_" + std::to_string(::getpid()));
        fs::remove_all(tmp);
        fs::create_directories(tmp / "src" / "decode");
        fs::create_directories(tmp / "data" / "systems");
        fs::create_directories(tmp / "docs");
        fs::copy_file(kSource / "src" / "decode" / "code_texts_data.cpp",
                      tmp / "src" / "decode" / "code_texts_data.cpp");
        fs::copy_file(kSource / "data" / "systems" / "GMDS253.sys",
                      tmp / "data" / "systems" / "GMDS253.sys");
        std::string edited = doc;
        edited.replace(r.at, r.from.size(), r.to);
        std::ofstream(tmp / "docs" / "A253.DS", std::ios::binary) << edited;
        int status = 0;
        const std::string out =
            run("python3 '" + (kAuthoring / "check_documents.py").string() + "' '" + tmp.string() +
                    "' '" + (tmp / "docs").string() + "' messages",
                status);
        fs::remove_all(tmp);
        EXPECT_EQ(out, r.report[0] ? std::string(r.report) + "\n" : std::string());
        EXPECT_EQ(status, r.report[0] ? 1 : 0);
    }
}

// Disagreements already listed for review are known; any other fails.
TEST(ShippedDocuments, TroubleCodeNumbersAgreeWithTheDocuments) {
    const fs::path docs = documents();
    if (docs.empty()) GTEST_SKIP() << "no shared/reference/datastreams beside the tree";
    int status = 0;
    const auto found = lines_of(checker(docs, "codes", status));
    const auto known =
        lines_of(read_text(kSource / "tests" / "fixtures" / "ddf" / "code_findings.txt"));
    const std::set<std::string> listed(known.begin(), known.end());
    for (const auto& f : found) EXPECT_TRUE(listed.count(f)) << f;
}

std::vector<u8> read_bytes(const fs::path& p) {
    const std::string s = read_text(p);
    return {s.begin(), s.end()};
}

// "A" and three digits, as the documents are named, from the digits of a number.
std::string stream_name(const std::string& digits) {
    int n = 0;
    for (std::size_t i = 0;
         i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])); ++i)
        n = n * 10 + (digits[i] - '0');
    char buf[16];  // room for any int, so the optimiser sees no cut
    std::snprintf(buf, sizeof buf, "A%03d", n);
    return buf;
}

// Stream of a shipped system, from the first line of its source.
std::string stream_of(const std::string& id) {
    std::ifstream in(kSource / "data" / "systems" / (id + ".sys"));
    std::string first;
    std::getline(in, first);
    const auto at = first.find("DATA STREAM A");
    if (at == std::string::npos) return {};
    return stream_name(first.substr(at + 13));
}

TEST(ShippedDocuments, EveryIndexPairOffersEveryEngineOrNone) {
    const fs::path docs = documents();
    if (docs.empty()) GTEST_SKIP() << "no shared/reference/datastreams beside the tree";
    int status = 0;
    const std::string rows = run("python3 '" + (kAuthoring / "index_doc.py").string() + "' '" +
                                     (docs / "INDEX.DOC").string() + "' 2>/dev/null",
                                 status);
    ASSERT_EQ(status, 0) << rows;
    struct Pair {
        std::set<std::string> streams, displacements;
    };
    std::map<std::pair<char, char>, Pair> pairs;
    std::istringstream in(rows);
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string stream, year, engine, disp, maker;
        // The tool reports the index lines it cannot read after the rows.
        if (!(w >> stream >> year >> engine >> disp >> maker) || stream.size() != 4 ||
            stream[0] != 'A' || year.size() != 1 || engine.size() != 1)
            continue;
        auto& p = pairs[{year[0], engine[0]}];
        p.streams.insert(stream_name(stream.substr(1)));
        p.displacements.insert(disp);
    }
    ASSERT_GT(pairs.size(), 300u);
    // The pairs listed as unresolved, with their reason, in the coverage list.
    std::set<std::pair<char, char>> unresolved;
    std::istringstream cov(read_text(kSource / "data" / "vin" / "coverage.txt"));
    for (std::string l; std::getline(cov, l);)
        if (l.size() > 5 && l.rfind("  ", 0) == 0 && l[3] == ' ' && l[5] == ' ' &&
            l.find("  A", 4) != std::string::npos)
            unresolved.insert({l[2], l[4]});
    // Streams with a system referenced by VIN, per model year.
    // Also with the systems that a table reaches instead of a reference record.
    std::set<std::pair<std::string, char>> shipped_streams, reached_streams;
    for (const auto& e : fs::directory_iterator(kSource / "data" / "systems")) {
        const std::string id = e.path().stem().string();
        if (id.size() != 7 || id.rfind("GMADRM", 0) == 0) continue;
        const bool by_table =
            read_text(e.path()).find("not referenced by VIN") != std::string::npos;
        for (char y : std::string("BCDEFGHJKLMNPRST")) {
            if (year_code_for(y) != id[2]) continue;
            reached_streams.insert({stream_of(id), y});
            if (!by_table) shipped_streams.insert({stream_of(id), y});
        }
    }
    // A stream that ships for one model year ships for every year the index
    // gives it, so each of its pairs can offer it.
    std::set<std::string> streams_shipped;
    for (const auto& [s, y] : shipped_streams) streams_shipped.insert(s);
    for (const auto& [key, p] : pairs) {
        for (const auto& s : p.streams) {
            if (streams_shipped.count(s)) {
                EXPECT_TRUE(reached_streams.count({s, key.first}))
                    << s << " ships, but not for model year " << key.first;
            }
        }
    }
    int offered = 0;
    for (const auto& [key, p] : pairs) {
        const auto [year, engine] = key;
        SCOPED_TRACE(std::string("pair ") + year + " " + engine);
        const ReferenceMatch m =
            parse_vin_reference(read_bytes(kTools / reference_file_name(year)), year, engine);
        bool all_shipped = true;
        for (const auto& s : p.streams)
            all_shipped = all_shipped && shipped_streams.count({s, year});
        if (!m.outcome.ok()) {
            EXPECT_TRUE(unresolved.count(key)) << "not resolved and not listed in coverage.txt";
            // Every stream of the pair ships: every engine can be offered.
            EXPECT_FALSE(all_shipped) << "every stream of the pair ships, yet it does not resolve";
            continue;
        }
        EXPECT_FALSE(unresolved.count(key)) << "listed as unresolved but resolves";
        ++offered;
        std::set<std::string> streams, shown;
        for (int i = 0; i < m.ref_count; ++i) {
            const auto& r = m.ref_records[static_cast<std::size_t>(i)];
            const std::size_t code = m.ref_count == 1 ? 0 : 4, digits = m.ref_count == 1 ? 5 : 9;
            streams.insert(stream_of(std::string("GM") + year_code_for(year) +
                                     std::string(r.begin() + code, r.begin() + code + 4)));
            const u8 n = displacement_entry_number(static_cast<char>(r[digits]),
                                                   static_cast<char>(r[digits + 1]));
            shown.insert(std::string(profile_text(kDisplacementTexts, displacement_offset_for(n))));
        }
        for (const auto& d : p.displacements) EXPECT_TRUE(shown.count(d)) << d << " L not offered";
        // A stream of the pair whose system ships for the year is offered (or the
        // list is full).
        for (const auto& s : p.streams)
            if (m.ref_count < 4 && shipped_streams.count({s, year})) {
                EXPECT_TRUE(streams.count(s)) << s << " is shipped but its system is not offered";
            }
    }
    EXPECT_GT(offered, 200);
}

}  // namespace
}  // namespace korvex

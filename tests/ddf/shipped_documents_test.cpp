// The shipped systems against the stream documents beside the project: the
// message set against the Mode 1 request each document gives, every trouble-code
// bit's text number against the document's code number, the "all fields" claims
// against the fields shipped; and every year and engine pair of the stream index
// (read by the authoring tool) against the shipped reference files.
#include <gtest/gtest.h>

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

struct IndexPair {
    std::set<std::string> streams, displacements;
    std::map<std::string, std::set<std::string>> streams_of;  // displacement -> streams
};
using PairKey = std::pair<char, char>;  // model year, VIN engine character

// Every year and engine pair of the index, as the authoring tool reads it.
std::map<PairKey, IndexPair> index_pairs(const fs::path& docs) {
    int status = 0;
    const std::string rows = run("python3 '" + (kAuthoring / "index_doc.py").string() + "' '" +
                                     (docs / "INDEX.DOC").string() + "' 2>/dev/null",
                                 status);
    std::map<PairKey, IndexPair> pairs;
    if (status != 0) return pairs;
    std::istringstream in(rows);
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string stream, year, engine, disp, maker;
        // The tool reports the index lines it cannot read after the rows.
        if (!(w >> stream >> year >> engine >> disp >> maker) || stream.size() != 4 ||
            stream[0] != 'A' || year.size() != 1 || engine.size() != 1)
            continue;
        auto& p = pairs[{year[0], engine[0]}];
        const std::string name = stream_name(stream.substr(1));
        p.streams.insert(name);
        p.displacements.insert(disp);
        p.streams_of[disp].insert(name);
    }
    return pairs;
}

// Why each stream of the index gives no engine system ("80 baud", "transmission
// module stream", ...), or "readable", as the authoring tool judges its document.
std::map<std::string, std::string> stream_reasons(const fs::path& docs) {
    int status = 0;
    const std::string out = run("python3 '" + (kAuthoring / "vingen.py").string() + "' '" +
                                    (docs / "INDEX.DOC").string() + "'",
                                status);
    std::map<std::string, std::string> why;
    if (status != 0) return why;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (l.size() > 5 && l[0] == 'A' && l[4] == ' ') why[l.substr(0, 4)] = l.substr(5);
    return why;
}

// The pairs listed as unresolved in the coverage list, with their line of reasons.
std::map<PairKey, std::string> coverage_unresolved() {
    std::map<PairKey, std::string> out;
    std::istringstream cov(read_text(kSource / "data" / "vin" / "coverage.txt"));
    for (std::string l; std::getline(cov, l);)
        if (l.size() > 5 && l.rfind("  ", 0) == 0 && l[3] == ' ' && l[5] == ' ' &&
            l.find("  A", 4) != std::string::npos)
            out[{l[2], l[4]}] = l.substr(7);
    return out;
}

// The readable engine streams of resolved pairs that ship no system of their
// own: per stream and pair, the stream whose system serves it ("" where the
// coverage list names it as passed over, served by none).
std::map<std::pair<std::string, PairKey>, std::string> coverage_unshipped() {
    std::map<std::pair<std::string, PairKey>, std::string> out;
    std::istringstream cov(read_text(kSource / "data" / "vin" / "coverage.txt"));
    enum { kOther, kPassedOver, kServed } section = kOther;
    for (std::string l; std::getline(cov, l);) {
        if (l.rfind("Readable engine streams not shipped", 0) == 0) section = kPassedOver;
        if (l.rfind("Readable engine streams that send the list", 0) == 0) section = kServed;
        if (l.rfind("Choice lists", 0) == 0) section = kOther;
        if (section == kOther || l.size() < 8 || l.rfind("  A", 0) != 0) continue;
        const std::string stream = l.substr(2, 4);
        std::string server, pairs = l.substr(8);
        if (section == kServed) {
            // "  A0nn  by A0mm in G 3, G 7 (why)"
            if (l.compare(8, 3, "by ") != 0 || l.size() < 20) continue;
            server = l.substr(11, 4);
            const std::size_t in = l.find(" in ", 15), why = l.find(" (", 15);
            if (in == std::string::npos || why == std::string::npos) continue;
            pairs = l.substr(in + 4, why - in - 4);
        }
        std::istringstream list(pairs);
        for (std::string p; std::getline(list, p, ',');) {
            while (!p.empty() && p[0] == ' ') p.erase(0, 1);
            if (p.size() == 3 && p[1] == ' ') out[{stream, {p[0], p[2]}}] = server;
        }
    }
    return out;
}

// Streams with a system referenced by VIN, per model year; and those with any
// system, also one that a table reaches instead of a reference record.
struct ShippedStreams {
    std::set<std::pair<std::string, char>> referenced, reached;
};

ShippedStreams shipped_streams() {
    ShippedStreams out;
    for (const auto& e : fs::directory_iterator(kSource / "data" / "systems")) {
        const std::string id = e.path().stem().string();
        if (id.size() != 7 || id.rfind("GMADRM", 0) == 0) continue;
        const bool by_table =
            read_text(e.path()).find("not referenced by VIN") != std::string::npos;
        for (char y : std::string("BCDEFGHJKLMNPRST")) {
            if (year_code_for(y) != id[2]) continue;
            out.reached.insert({stream_of(id), y});
            if (!by_table) out.referenced.insert({stream_of(id), y});
        }
    }
    return out;
}

struct Offer {
    std::string stream, displacement;
};

// The systems a resolved pair offers, each with the displacement it shows.
std::vector<Offer> offers(const ReferenceMatch& m, char year) {
    std::vector<Offer> out;
    for (int i = 0; i < m.ref_count; ++i) {
        const auto& r = m.ref_records[static_cast<std::size_t>(i)];
        const std::size_t code = m.ref_count == 1 ? 0 : 4, digits = m.ref_count == 1 ? 5 : 9;
        const u8 n = displacement_entry_number(static_cast<char>(r[digits]),
                                               static_cast<char>(r[digits + 1]));
        out.push_back({stream_of(std::string("GM") + year_code_for(year) +
                                 std::string(r.begin() + code, r.begin() + code + 4)),
                       std::string(profile_text(kDisplacementTexts, displacement_offset_for(n)))});
    }
    return out;
}

ReferenceMatch shipped_reference(char year, char engine) {
    return parse_vin_reference(read_bytes(kTools / reference_file_name(year)), year, engine);
}

TEST(ShippedDocuments, EveryIndexPairOffersEveryEngineOrNone) {
    const fs::path docs = documents();
    if (docs.empty()) GTEST_SKIP() << "no shared/reference/datastreams beside the tree";
    const auto pairs = index_pairs(docs);
    ASSERT_GT(pairs.size(), 300u);
    const auto unresolved = coverage_unresolved();
    const ShippedStreams shipped = shipped_streams();
    // A stream that ships for one model year ships for every year the index
    // gives it, so each of its pairs can offer it.
    std::set<std::string> streams_shipped;
    for (const auto& [s, y] : shipped.referenced) streams_shipped.insert(s);
    for (const auto& [key, p] : pairs) {
        for (const auto& s : p.streams) {
            if (streams_shipped.count(s)) {
                EXPECT_TRUE(shipped.reached.count({s, key.first}))
                    << s << " ships, but not for model year " << key.first;
            }
        }
    }
    int offered = 0;
    for (const auto& [key, p] : pairs) {
        const auto [year, engine] = key;
        SCOPED_TRACE(std::string("pair ") + year + " " + engine);
        const ReferenceMatch m = shipped_reference(year, engine);
        bool all_shipped = true;
        for (const auto& s : p.streams)
            all_shipped = all_shipped && shipped.referenced.count({s, year});
        if (!m.outcome.ok()) {
            EXPECT_TRUE(unresolved.count(key)) << "not resolved and not listed in coverage.txt";
            // Every stream of the pair ships: every engine can be offered.
            EXPECT_FALSE(all_shipped) << "every stream of the pair ships, yet it does not resolve";
            continue;
        }
        EXPECT_FALSE(unresolved.count(key)) << "listed as unresolved but resolves";
        ++offered;
        std::set<std::string> streams, shown;
        const auto list = offers(m, year);
        for (const auto& o : list) {
            streams.insert(o.stream);
            shown.insert(o.displacement);
        }
        for (const auto& d : p.displacements) EXPECT_TRUE(shown.count(d)) << d << " L not offered";
        // A stream of the pair whose system ships for the year is offered (or the
        // list is full).
        for (const auto& s : p.streams)
            if (list.size() < 4 && shipped.referenced.count({s, year})) {
                EXPECT_TRUE(streams.count(s)) << s << " is shipped but its system is not offered";
            }
    }
    EXPECT_GT(offered, 200);
}

// Why a stream may be left without a system: the program cannot read its
// document, or it describes another module than the engine computer.
bool may_stay_unshipped(const std::string& why) {
    static const std::set<std::string> kRates = {"80 baud", "diesel rate", "no document",
                                                 "document deleted"};
    const std::string module = "module stream";
    return kRates.count(why) ||
           (why.size() > module.size() &&
            why.compare(why.size() - module.size(), module.size(), module) == 0) ||
           why.rfind("cannot be read by the program because ", 0) == 0;
}

// The goal of the data: every engine with a readable engine stream reaches a
// system of that stream; a pair is left out only where one of its engines has
// none, and the coverage list says why for each of its streams.
TEST(ShippedDocuments, EveryEngineWithAReadableEngineStreamReachesASystemOfIt) {
    const fs::path docs = documents();
    if (docs.empty()) GTEST_SKIP() << "no shared/reference/datastreams beside the tree";
    const auto pairs = index_pairs(docs);
    ASSERT_GT(pairs.size(), 300u);
    const auto why = stream_reasons(docs);
    ASSERT_GT(why.size(), 150u);
    const auto unresolved = coverage_unresolved();
    const ShippedStreams shipped = shipped_streams();
    const auto unshipped = coverage_unshipped();
    const auto reason = [&why](const std::string& s) {
        const auto it = why.find(s);
        return it == why.end() ? std::string("(not judged)") : it->second;
    };
    // The tool's judgement of the module streams the index lists beside engines.
    const struct {
        const char* stream;
        const char* why;
    } kModules[] = {
        {"A150", "transmission module stream"},    {"A159", "transmission module stream"},
        {"A196", "transmission module stream"},    {"A220", "transmission module stream"},
        {"A226", "transmission module stream"},    {"A268", "transmission module stream"},
        {"A239", "central control module stream"}, {"A297", "central control module stream"},
    };
    for (const auto& m : kModules) EXPECT_EQ(reason(m.stream), m.why) << m.stream;
    for (const auto& [key, p] : pairs) {
        const auto [year, engine] = key;
        SCOPED_TRACE(std::string("pair ") + year + " " + engine);
        bool every_engine_readable = true;
        for (const auto& [disp, streams] : p.streams_of) {
            bool readable = false;
            for (const auto& s : streams) readable = readable || reason(s) == "readable";
            every_engine_readable = every_engine_readable && readable;
        }
        const ReferenceMatch m = shipped_reference(year, engine);
        if (every_engine_readable) {
            EXPECT_TRUE(m.outcome.ok()) << "every engine has a readable engine stream, yet the "
                                           "pair does not resolve";
            if (!m.outcome.ok()) continue;
            const auto list = offers(m, year);
            for (const auto& [disp, streams] : p.streams_of) {
                bool reached = false;
                for (const auto& o : list)
                    reached = reached || (o.displacement == disp && streams.count(o.stream) &&
                                          reason(o.stream) == "readable");
                EXPECT_TRUE(reached) << disp << " L is offered through none of its engine streams";
            }
            // A readable engine stream without a system of its own for the year is
            // served by the stream whose list it sends, that stream's system being
            // offered here, or the coverage list names it as passed over.
            for (const auto& s : p.streams) {
                if (reason(s) != "readable" || shipped.reached.count({s, year})) continue;
                const auto it = unshipped.find({s, key});
                ASSERT_NE(it, unshipped.end()) << s
                                               << " ships no system for the year, yet the "
                                                  "coverage list neither serves nor names it";
                if (it->second.empty()) continue;
                const std::string& server = it->second;
                EXPECT_TRUE(shipped.referenced.count({server, year}))
                    << s << " is served by " << server << ", which does not ship for the year";
                bool offered = false;
                for (const auto& o : list) offered = offered || o.stream == server;
                EXPECT_TRUE(offered) << s << " is served by " << server << ", which is not offered";
            }
            continue;
        }
        EXPECT_FALSE(m.outcome.ok()) << "an engine has no readable engine stream, yet it resolves";
        const auto listed = unresolved.find(key);
        ASSERT_NE(listed, unresolved.end()) << "not resolved and not listed in coverage.txt";
        const std::string& line = listed->second;
        EXPECT_EQ(line.find("readable, not shipped"), std::string::npos) << line;
        for (const auto& s : p.streams) {
            const std::string r = reason(s);
            if (r == "readable") {
                EXPECT_TRUE(shipped.referenced.count({s, year}))
                    << s << " is a readable engine stream, yet it is not shipped";
                continue;
            }
            EXPECT_TRUE(may_stay_unshipped(r)) << s << ": " << r;
            EXPECT_NE(line.find(s + " " + r), std::string::npos) << s << " " << r << ": " << line;
        }
        // An engine that only module streams describe is named with that reason.
        for (const auto& [disp, streams] : p.streams_of) {
            bool modules_only = true;
            for (const auto& s : streams) {
                const std::string r = reason(s);
                modules_only = modules_only && r.size() > 13 &&
                               r.compare(r.size() - 13, 13, "module stream") == 0;
            }
            if (modules_only) {
                EXPECT_NE(line.find(disp + ": only "), std::string::npos) << disp << ": " << line;
            }
        }
    }
}

}  // namespace
}  // namespace korvex

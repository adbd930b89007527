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

// The GM30 answer to a body computer's F0 poll: the message check reads the
// document's 7-byte answer and ECM list and the set's bytes from the program's
// table, so a wrong set or a wrong mode byte is reported; the code check reads
// the ECM's list behind the body computer's. One system each, in a copy of the
// sources with one edit.
TEST(ShippedDocuments, TheBodyComputerLineIsCheckedAgainstItsDocument) {
    const fs::path docs = documents();
    if (docs.empty()) GTEST_SKIP() << "no shared/reference/datastreams beside the tree";
    const std::string kSets = "src/link/message_sets.cpp";
    // Set 22's answer: F0 59 01 01 00 00 B5, then the heartbeat and 4F 76.
    const std::string kRow22 =
        "0x00, 0x00, 0xB5,  0xF0, 0x56, 0x00, 0xBA,\n                           0x4F, 0x76";
    struct Row {
        const char* system;
        std::string file, from, to;
        const char* reported;  // nullptr: no report
        const char* checks = "messages";
    };
    const Row rows[] = {
        {"GM8P054", "", "", "", nullptr},
        {"GM8S042", "", "", "", nullptr},  // the cars without a body computer: set 0
        {"GM8B042", "", "", "", nullptr},  // and with one: set 23 (either fits the document)
        {"GM8P054", "data/systems/GM8P054.sys", "messages 22", "messages 21",
         "message set 21, the document asks F0 59 and the ECM answers 4F 76"},
        {"GM8B042", "data/systems/GM8B042.sys", "messages 23", "messages 22",
         "F0 99; or the document asks F0 59 and the ECM answers 4F 98"},
        {"GM8P054", kSets, "0x01, 0x01, " + kRow22,
         "0x01, 0x01, 0x00, 0x01, 0xB4,  0xF0, 0x56, 0x00, 0xBA,\n                           0x4F, "
         "0x76",
         "message set 22, BCM bytes 00 01 ask a BCM list"},
        {"GM8P054", kSets, "0x01, 0x01, " + kRow22,
         "0x00, 0x00, 0x00, 0x00, 0xB7,  0xF0, 0x56, 0x00, 0xBA,\n                           0x4F, "
         "0x76",
         "message set 22, ECM bytes 00 00 do not ask mode 1"},
        // A74's heading names the ECM's list ($4F) without its count: the check
        // counts the 31 words it heads, not the body computer's 45.
        {"GM7S074", "", "", "", nullptr},
        {"GM7S074", "data/systems/GM7S074.sys", "messages 11", "messages 22",
         "message set 22, the document asks F0 59 and the ECM answers 4F 74"},
        // The codes of the ECM's list, which follows the body computer's in A54.
        {"GM8P054", "", "", "", nullptr, "codes"},
        {"GM8P054", "data/systems/GM8P054.sys", "bit 6 text 87 ", "bit 6 text 136 ",
         "byte 6 bit 6 shows code 65, the document gives \"E45-RICH EXHAUST SIGNAL", "codes"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.system) + " " + r.to);
        const fs::path root =
            fs::temp_directory_path() / ("korvex-gm30-check-" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const std::string& f : {std::string("data/systems/") + r.system + ".sys",
                                     std::string("src/decode/code_texts_data.cpp"), kSets}) {
            fs::create_directories((root / f).parent_path());
            fs::copy_file(kSource / f, root / f);
        }
        if (!r.file.empty()) {
            std::string text = read_text(root / r.file);
            const auto at = text.find(r.from);
            ASSERT_NE(at, std::string::npos) << r.from;
            text.replace(at, r.from.size(), r.to);
            std::ofstream(root / r.file, std::ios::binary) << text;
        }
        int status = 0;
        const std::string out =
            run("python3 '" + (kAuthoring / "check_documents.py").string() + "' '" + root.string() +
                    "' '" + docs.string() + "' " + r.checks,
                status);
        if (r.reported) {
            EXPECT_NE(status, 0);
            EXPECT_NE(out.find(r.reported), std::string::npos) << out;
        } else {
            EXPECT_EQ(status, 0) << out;
        }
        fs::remove_all(root);
    }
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
        fs::create_directories(tmp / "src" / "link");
        fs::copy_file(kSource / "src" / "link" / "message_sets.cpp",
                      tmp / "src" / "link" / "message_sets.cpp");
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

// The checker on one system source in a tree of its own.
std::string check_one(const fs::path& docs, const std::string& file, const std::string& text,
                      const char* checks, int& status) {
    const fs::path root =
        fs::temp_directory_path() / ("korvex-check-" + std::to_string(::getpid()) + "-" + file);
    fs::remove_all(root);
    fs::create_directories(root / "data" / "systems");
    fs::create_directories(root / "src" / "decode");
    fs::copy_file(kSource / "src" / "decode" / "code_texts_data.cpp",
                  root / "src" / "decode" / "code_texts_data.cpp");
    fs::create_directories(root / "src" / "link");
    fs::copy_file(kSource / "src" / "link" / "message_sets.cpp",
                  root / "src" / "link" / "message_sets.cpp");
    std::ofstream(root / "data" / "systems" / file, std::ios::binary) << text;
    const std::string out = run("python3 '" + (kAuthoring / "check_documents.py").string() + "' '" +
                                    root.string() + "' '" + docs.string() + "' " + checks,
                                status);
    fs::remove_all(root);
    return out;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Byte k becomes byte k - 1 and byte 0 goes: the frame without the reply's message number.
std::string without_first_byte(const std::string& text) {
    std::istringstream in(text);
    std::string out;
    bool skipping = false;
    for (std::string l; std::getline(in, l);) {
        int n = 0;
        if (std::sscanf(l.c_str(), "byte %d", &n) == 1) {
            skipping = n == 0;
            if (!skipping) l = "byte " + std::to_string(n - 1) + l.substr(l.find(' ', 5));
        } else if (l.rfind("frame ", 0) == 0) {
            l = "frame " + std::to_string(std::stoi(l.substr(6)) - 1);
        } else if (skipping && l.rfind("  bit", 0) == 0) {
            continue;
        }
        if (!(skipping && l.rfind("byte 0", 0) == 0)) out += l + "\n";
    }
    return out;
}

// A225's message 0 read by a set 7 system: the message number, then history words 1
// and 2 (codes 15 and 14; 28 and 24 by their first-set texts).
const char* const kA225Message0 =
    "# DATA STREAM A225, message 0\n"
    "system GMFP225\nlink 5\nmodes 4\nmessages 7\nderm 0\nerasable 0\ntexts 1\nframe 3\n"
    "byte 0 value code 0 slot 0 -\n"
    "byte 1 history\n  bit 0 -\n  bit 1 -\n  bit 2 -\n  bit 3 -\n  bit 4 -\n"
    "  bit 5 text 5\n  bit 6 text 4\n  bit 7 -\n"
    "byte 2 history\n  bit 0 -\n  bit 1 text 187\n  bit 2 -\n  bit 3 -\n  bit 4 -\n"
    "  bit 5 text 186\n  bit 6 -\n  bit 7 -\nend\n";

// A document without an identifier borrows only the identifier of a list of its own
// layout, and only where the head names it; a reply that carries its message number
// puts word 1 at frame byte 1; a set that asks for message 1 needs a document that
// gives a Mode 1 request for message 1.
TEST(ShippedDocuments, BorrowedIdentifiersAndMessageNumbersAreReadByTheirRule) {
    const fs::path docs = documents();
    if (docs.empty()) GTEST_SKIP() << "no shared/reference/datastreams beside the tree";
    const std::string a27 = read_text(kSource / "data" / "systems" / "GM7T027.sys");
    const std::string a225 = read_text(kSource / "data" / "systems" / "GMFP225.sys");
    struct Row {
        const char* what;
        std::string text;
        const char* checks;
        const char* finding;  // "" for none
    };
    const Row rows[] = {
        {"A27 with A97's identifier", a27, "messages", ""},
        // A34 also sends 63 words with the same code words, but its values differ.
        {"A27 with A34's identifier", replaced(a27, "is A097's", "is A034's"), "messages",
         "are not the same"},
        {"A27 naming no identifier", replaced(a27, "is A097's", "is not known"), "messages",
         "no Mode 1 request"},
        {"A225's message 0 with its message number", kA225Message0, "codes", ""},
        {"A225's message 0 read as if word 1 were frame byte 0", without_first_byte(kA225Message0),
         "codes", "the document gives"},
        {"A225 on set 24, message 1", a225, "messages", ""},
        {"A225 on set 7, message 0", replaced(a225, "messages 24", "messages 7"), "messages", ""},
        // A217's document gives message 0 alone.
        {"set 24 on a document without message 1",
         replaced(a225, "DATA STREAM A225", "DATA STREAM A217"), "messages",
         "no Mode 1 request for message 01"},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        int status = 0;
        const std::string out =
            check_one(docs, "case" + std::to_string(n++) + ".sys", r.text, r.checks, status);
        if (*r.finding == 0) {
            EXPECT_EQ(status, 0) << out;
        } else {
            EXPECT_NE(status, 0) << out;
            EXPECT_NE(out.find(r.finding), std::string::npos) << out;
        }
    }
}

// A year copy is its source but for the system line and the copy mark, so a source
// written again reaches every year it ships for.
TEST(ShippedDocuments, EveryYearCopyIsItsSource) {
    int copies = 0;
    for (const auto& e : fs::directory_iterator(kSource / "data" / "systems")) {
        const std::string text = read_text(e.path());
        const auto mark = text.find("\n# Copy of ");
        const auto body = text.find("\nsystem ");
        if (mark == std::string::npos || body == std::string::npos || mark > body) continue;
        ++copies;
        const std::string source = text.substr(mark + 11, 7);
        const std::string of = read_text(kSource / "data" / "systems" / (source + ".sys"));
        const auto of_body = of.find("\nsystem ");
        ASSERT_NE(of_body, std::string::npos) << source;
        auto after_system = [](const std::string& t, std::size_t at) {
            return t.substr(t.find('\n', at + 1));
        };
        EXPECT_EQ(text.substr(0, mark), of.substr(0, of_body)) << e.path().filename();
        EXPECT_EQ(after_system(text, body), after_system(of, of_body)) << e.path().filename();
    }
    EXPECT_GT(copies, 0);
}

// The checker reads the lists as these documents write them: the Cadillac's
// "E012C" codes in the ECM's list behind a body computer's list, and the
// bracketed word and bit numbers of A62. A wrong text in either is reported.
TEST(ShippedDocuments, CodeCheckReadsTheCadillacAndBracketedLists) {
    const fs::path docs = documents();
    if (docs.empty()) GTEST_SKIP() << "no shared/reference/datastreams beside the tree";
    const fs::path tree =
        fs::temp_directory_path() / ("korvex_codecheck_" + std::to_string(::getpid()));
    fs::remove_all(tree);
    fs::create_directories(tree / "data" / "systems");
    fs::create_directory_symlink(kSource / "src", tree / "src");
    struct Case {
        const char* system;
        const char* right;  // a code bit as shipped
        const char* wrong;  // another code's text on that bit
        const char* finding;
    };
    const Case cases[] = {
        // Word 3 bit 7 is E012C: text 1 is code 12, text 3 code 13.
        {"GM6D022", "  bit 7 text 1 ", "  bit 7 text 3 ",
         "data/systems/GM6D022.sys: byte 2 bit 7 shows code 13, the document gives \"E012C MALF "
         "CODE"},
        // [12] (0) is "24  VSS": text 13 is code 24, text 14 code 25.
        {"GM2T062", "  bit 0 text 13 ", "  bit 0 text 14 ",
         "data/systems/GM2T062.sys: byte 11 bit 0 shows code 25, the document gives \"24  VSS\""},
    };
    for (const Case& c : cases) {
        std::string text =
            read_text(kSource / "data" / "systems" / (std::string(c.system) + ".sys"));
        const auto at = text.find(c.right);
        ASSERT_NE(at, std::string::npos) << c.system;
        text.replace(at, std::string(c.right).size(), c.wrong);
        std::ofstream(tree / "data" / "systems" / (std::string(c.system) + ".sys")) << text;
    }
    int status = 0;
    const std::string out = run("python3 '" + (kAuthoring / "check_documents.py").string() + "' '" +
                                    tree.string() + "' '" + docs.string() + "' codes",
                                status);
    fs::remove_all(tree);
    EXPECT_EQ(status, 1) << out;
    for (const Case& c : cases) EXPECT_NE(out.find(c.finding), std::string::npos) << out;
    // Only the changed bits: the rest of both lists agrees with the documents.
    EXPECT_EQ(lines_of(out).size(), 2u) << out;
}

// Coolant, air temperature and the oxygen sensor ship in at least 95% of the
// streams whose document gives them through a conversion a catalogue code shows
// within its stated error, and the oxygen sensor in 95% of all that give it;
// every stream that leaves one out has a reason, and the data README lists them
// as the tool works them out.
TEST(ShippedDocuments, ValuesReadFirstShipWhereACatalogueCodeShowsThem) {
    const fs::path docs = documents();
    if (docs.empty()) GTEST_SKIP() << "no shared/reference/datastreams beside the tree";
    const std::string tool = "python3 '" + (kAuthoring / "presence.py").string() + "' '" +
                             (kSource / "data").string() + "'";
    int status = 0;
    const std::string out = run(tool + " --check 95 --given oxygen", status);
    EXPECT_EQ(status, 0) << out;
    const std::string section = run(tool + " 2>/dev/null", status);
    ASSERT_EQ(status, 0) << section;
    ASSERT_NE(section.find("| A1 |"), std::string::npos) << section;
    const std::string readme = read_text(kSource / "data" / "README.md");
    EXPECT_NE(readme.find(section.substr(0, section.find_last_not_of('\n') + 1)), std::string::npos)
        << "data/README.md's list of the values read first is not the tool's; run readmegen.py";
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

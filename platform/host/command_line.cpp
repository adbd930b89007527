/*
 * Turns the argument list into a CommandLine or an error text. One pass sorts the words: those
 * starting with two dashes, and -h, are options checked and stored on the spot, and the rest are
 * kept in order for the DOS tail. An option's value may follow an equals sign or be the next word.
 * The first bad option stops the pass. Rules between options are checked after it, so their order
 * on the command line does not matter.
 */
#include "platform/host/command_line.h"

#include <algorithm>
#include <cctype>

namespace korvex::host {
namespace {

// toupper() is undefined for negative values other than EOF, so each char goes through unsigned
// char first.
std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Splits "NAME=VALUE"; false when either side is empty.
bool split_pair(const std::string& text, std::string& name, std::string& value) {
    auto eq = text.find('=');
    // Only the first equals sign splits, so the value may hold more of them: "LPT1=a=b" gives
    // "LPT1" and "a=b".
    if (eq == std::string::npos || eq == 0 || eq + 1 == text.size()) return false;
    name = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

// Indexed by the digit of the LPT name less one: LPT2 gives entry 1, 0x378.
constexpr std::uint16_t kLptPorts[] = {0x3BC, 0x378, 0x278};

}  // namespace

std::uint32_t capture_paragraphs_for_kib(std::uint32_t kib) {
    // The product is taken in 64 bits so that a large KiB figure cannot wrap before the cap: 1023
    // gives 65472, while 1024 would give 65536 and is cut to 65535.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{kib} * 64, 65535));
}

ParseResult parse_command_line(const std::vector<std::string>& args) {
    ParseResult r;
    CommandLine& c = r.line;
    std::vector<std::string> tail;
    // Returns a copy of the result with the error set; options stored before the failure are still
    // in its line.
    auto fail = [&r](std::string why) {
        r.error = std::move(why);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) != 0 && a != "-h") {
            tail.push_back(a);
            continue;
        }
        std::string name = a, inline_value;
        bool has_inline = false;
        // Splitting at the first equals sign leaves a pair whole in the value:
        // --device=LPT1=/dev/usb/lp0 gives --device and LPT1=/dev/usb/lp0.
        if (auto eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            inline_value = a.substr(eq + 1);
            has_inline = true;
        }
        // Fetches the option's value, using up the next word only when none was given inline. It
        // fails only at the end of the list; "--keys=" succeeds with an empty string, which the
        // callers have to reject themselves.
        auto value = [&](std::string& out) {
            if (has_inline) {
                out = inline_value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v, key, target;
        if (name == "--help" || name == "-h") {
            c.help = true;
        } else if (name == "--version") {
            c.version = true;
        } else if (name == "--headless") {
            c.headless = true;
        } else if (name == "--simulate") {
            c.simulate = true;
            // The vehicle is accepted only after an equals sign; in "--simulate a001" the second
            // word lands in the tail.
            c.vehicle = has_inline ? inline_value : "";
        } else if (name == "--keys") {
            if (!value(c.keys_file) || c.keys_file.empty()) return fail("--keys needs a file");
        } else if (name == "--dump") {
            if (!value(c.dump_file) || c.dump_file.empty()) return fail("--dump needs a file");
        } else if (name == "--drive") {
            if (!value(v) || !split_pair(v, key, target) || key.size() != 1 ||
                !std::isalpha(static_cast<unsigned char>(key[0])))
                return fail("--drive needs LETTER=DIRECTORY, e.g. --drive D=/media/usb");
            // The letter is stored in upper case, so d= and D= name the same drive and the later
            // one wins.
            c.drives[static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])))] = target;
        } else if (name == "--device") {
            if (!value(v) || !split_pair(v, key, target))
                return fail("--device needs NAME=TARGET, e.g. --device LPT1=/dev/usb/lp0");
            key = upper(key);
            // PRN is folded into LPT1 before the lookup, so both names share one map entry.
            if (key == "PRN") key = "LPT1";
            static const std::string kNames[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2"};
            if (std::find(std::begin(kNames), std::end(kNames), key) == std::end(kNames))
                return fail("--device: " + key +
                            " is not one of PRN, LPT1, LPT2, LPT3, COM1, COM2");
            if (target == "|") return fail("--device: the spooler command after \"|\" is missing");
            c.devices[key] = target;
        } else if (name == "--capture-kib") {
            // Seven digits at most, so the largest figure, 9999999, fits 32 bits and stoul()
            // cannot throw.
            if (!value(v) || v.empty() || v.size() > 7 ||
                !std::all_of(v.begin(), v.end(),
                             [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
                return fail("--capture-kib needs a number of KiB");
            c.capture_kib = static_cast<std::uint32_t>(std::stoul(v));
        } else if (name == "--parport") {
            // The length is tested before key[3] is read; a digit is unchanged by upper(), so the
            // original key serves.
            if (!value(v) || !split_pair(v, key, target) || upper(key).size() != 4 ||
                upper(key).rfind("LPT", 0) != 0 || key[3] < '1' || key[3] > '3')
                return fail(
                    "--parport needs LPTn=/dev/parportM, e.g. --parport LPT2=/dev/parport0");
            c.parports[kLptPorts[key[3] - '1']] = target;
        } else if (name == "--probe-port") {
            c.probe_port = true;
            std::string port = has_inline ? inline_value : "";
            // The port is optional, so the next word is taken only when it starts with LPT in any
            // case: "--probe-port /A" leaves /A for the tail, while "--probe-port LPT9" takes the
            // word and fails below.
            if (!has_inline && i + 1 < args.size() && upper(args[i + 1]).rfind("LPT", 0) == 0)
                port = args[++i];
            // With no port named, probe_base stays unset, which tells this case apart from a port
            // given.
            if (!port.empty()) {
                if (upper(port).size() != 4 || upper(port).rfind("LPT", 0) != 0 || port[3] < '1' ||
                    port[3] > '3')
                    return fail("--probe-port takes LPT1, LPT2 or LPT3");
                c.probe_base = kLptPorts[port[3] - '1'];
            }
        } else if (name == "--serial") {
            if (!value(v) || !split_pair(v, key, target) || upper(key).size() != 4 ||
                upper(key).rfind("COM", 0) != 0 || key[3] < '1' || key[3] > '2')
                return fail("--serial needs COMn=/dev/ttySx, e.g. --serial COM1=/dev/ttyS0");
            // Keyed by the COM number itself, 1 or 2, not by an index from zero.
            c.serials[key[3] - '0'] = target;
        } else if (name == "--adapter") {
            // Compared as typed: EGA in capitals is refused.
            if (!value(v) || (v != "ega" && v != "cga" && v != "none"))
                return fail("--adapter needs ega, cga or none");
            c.adapter = v;
        } else {
            return fail("unknown option " + name + " (see --help)");
        }
    }
    if (!c.keys_file.empty() && !c.headless) return fail("--keys needs --headless");
    if (!c.dump_file.empty() && !c.headless) return fail("--dump needs --headless");
    if (c.headless && c.keys_file.empty()) return fail("--headless needs --keys FILE");
    // A blank is added only once the tail holds text, so the tail does not start with a separator.
    for (const auto& t : tail) c.dos_tail += (c.dos_tail.empty() ? "" : " ") + t;
    return r;
}

// Option names, defaults and exit statuses are written out by hand here, so a change in
// parse_command_line() needs one here too.
std::string usage_text() {
    return "Usage: korvex [/A] [/P] [/F] [/C] [/D] [/N] [/T] [options]\n"
           "\n"
           "The DOS switches (in any case, /AP = /A /P) are passed to the program.\n"
           "The start directory is the current directory when it holds GM_TOOLS; otherwise\n"
           "$XDG_DATA_HOME/korvex (~/.local/share/korvex), filled from the installed data on\n"
           "first use.\n"
           "\n"
           "Options:\n"
           "  --drive X=DIR           drive letter X: is the directory DIR (C: is / unless given)\n"
           "  --device NAME=TARGET    PRN, LPT1-LPT3, COM1, COM2 write to TARGET: a file, a "
           "device\n"
           "                          file such as /dev/usb/lp0, or \"|command\" (e.g. \"|lp -o "
           "raw\"),\n"
           "                          which gets each print job on its input; by default LPTn\n"
           "                          writes to the file LPTn.PRN in the start directory\n"
           "  --capture-kib N         capture memory of N KiB; below 64 the program cannot start,\n"
           "                          and it never takes more than 65535 paragraphs\n"
           "  --simulate[=VEHICLE]    run on the virtual PC with a simulated vehicle (default "
           "a001)\n"
           "  --parport LPTn=DEV      the parallel port LPTn is the Linux ppdev device DEV\n"
           "                          (e.g. --parport LPT2=/dev/parport0) for the real cable;\n"
           "                          without it the kernel's port at that address, or for\n"
           "                          LPT2 (378h) /dev/parport0 when present\n"
           "  --serial COMn=DEV       the modem lines of COMn (remote capture button) are DEV\n"
           "  --probe-port [LPTn]     test whether this PC can link through the port (by default\n"
           "                          the vehicle port of GM_TOOLS/GMDFLT.DAT, else LPT2): the\n"
           "                          claim, the cost of a status read, the timing of samples\n"
           "                          and pattern ticks, and a verdict for each line speed\n"
           "  --adapter ega|cga|none  the graphics adapter the graph finds (default ega): a "
           "window\n"
           "                          when a display is reachable, else GRAPHnnn.PNG files\n"
           "  --headless --keys FILE  run without a terminal, keys from the key script FILE, on\n"
           "                          the virtual PC with no cable unless --parport or --serial\n"
           "                          names the real cable's port\n"
           "  --dump FILE             with --headless: screen dumps are appended to FILE (and the\n"
           "                          graph picture to FILE.N.png while the graph is up)\n"
           "  --help                  this text\n"
           "  --version               the program's version\n"
           "\n"
           "Key scripts have one directive per line: key NAME, type TEXT, wait SECONDS, dump.\n"
           "Exit status: the program's (0); 3 when a key script ran out; 2 for a bad command "
           "line.\n";
}

}  // namespace korvex::host

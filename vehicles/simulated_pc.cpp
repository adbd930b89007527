/*
 * Keeps a fixed table of simulated vehicles and builds a simulated PC with one of them on its
 * cable. Each lookup by name goes through one case-insensitive search of that table, whose entry
 * supplies the texts and a factory function. Building by name checks the name, creates the vehicle
 * when the options call for one, and hands it to the overload that takes a finished vehicle, where
 * the PC is assembled. An unknown name gives an empty string or a null pointer, not an exception,
 * so callers have to test the result.
 */
#include "vehicles/simulated_pc.h"

#include <algorithm>
#include <cctype>

#include "vehicles/profiles.h"

namespace korvex::vehicles {

namespace {

// One row of the vehicle table. The strings are plain pointers to literals, so a row owns nothing
// and can be copied or pointed to freely.
struct Entry {
    // The lookup key. It must be written in lower case, because the search lowers only the name it
    // is given: a row called "A143" could never be found.
    const char* name;
    const char* description;
    // Builds a fresh vehicle from the seed at each call and passes ownership to the caller. Being
    // a plain function pointer, it accepts only lambdas that capture nothing.
    std::unique_ptr<Vehicle> (*make)(std::uint64_t seed);
    // The system whose dialogue the vehicle speaks, as a VIN reference record
    // names it ("" where no system ships one), and the VIN of a car of the
    // vehicle's stream: the help's VIN is made from it by the reference files.
    const char* system = "";
    const char* vin = "";
};

// The row order is also the order in which the names are listed. Lambdas wrap the make functions
// because those return a pointer to Bus8192, and a function of that type does not convert to one
// returning a Vehicle pointer, while the returned object does. The set rows stop after the lambda
// and so keep the empty system and VIN. System and VIN are not unique keys: a140 and a125 share
// both.
const Entry kVehicles[] = {
    {"a001", "DATA STREAM A1: 1982-86 TBI, 160 baud, 20 bytes",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> {
         return std::make_unique<Stream160Ecm>(kA001, seed);
     },
     "GM6TBI1", "1G2NE27R1GC100001"},
    {"a143", "DATA STREAM A143: 1991-93 3300 MFI, 8192 baud heartbeat poll",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a143(seed); }, "GMBPFI1",
     "1G3AL54N0M6100001"},
    {"a028", "DATA STREAM A28: 1987-88 TPI V8, 160 baud, then 8192 baud after a quiet-line poll",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a028(seed); }, "GM7PFI6",
     "1G1FP87F0HN100001"},  // 8192 baud; its Diagnostic mode GM7PFI7 is 160 baud
    {"a135", "DATA STREAM A135: 1990-91 2.0 L TBI, 8192 baud messages to listen to",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a135(seed); }, "GMATBIB",
     "1G1JC54G0L7100001"},
    {"a138", "DATA STREAM A138: 1991-93 TBI trucks, 8192 baud plain poll on a masterless line",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a138(seed); }, "GMBTBI4",
     "1GCDC14K0MZ100001"},
    {"a140", "DATA STREAM A140: 1991-94 3.1 L PFI, 8192 baud plain poll, with air-bag module",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a140(seed); }, "GMCPFIF",
     "1G1WL54T0N1100001"},
    {"a172", "DATA STREAM A172: 1992-93 LT1, 8192 baud plain poll, with air-bag module",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a172(seed); }, "GMDPFIA",
     "1G1YY23P0P5100001"},
    {"a217", "DATA STREAM A217: 1994-95 trucks (PCM-6), 8192 baud plain poll",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a217(seed); }, "GMFTBI3",
     "1GCEK14H0RZ100001"},
    {"a258", "DATA STREAM A258: 1994 3.4 L SFI F-car, 8192 baud, silenced bus master (E4)",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a258(seed); }, "GMFS66F",
     "2G1FP22S0R2100001"},
    {"a274", "DATA STREAM A274: 1994-95 LT1, 8192 baud, silenced bus master",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a274(seed); }, "GMFSFI3",
     "2G1FP22P0R2100001"},
    {"a223", "DATA STREAM A223: 1994-95 LT1 Y car, 8192 baud, central control module silenced",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a223(seed); }, "GMGS223",
     "1G1YY22P0S5100001"},
    {"a253", "DATA STREAM A253: 1993 4.6 L SFI, polled as F4, answers E4; panel master F2 silenced",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a253(seed); }, "GMDS253",
     "1G6EL1290PU100001"},
    {"a210", "DATA STREAM A210: 1992-93 4.6 L SFI, polled as F4, answers E4; body computer F1",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a210(seed); }, "GMCS210",
     "1G6VR3390NU100001"},
    {"a255", "DATA STREAM A255: 1995 4.0 L SFI, polled as F4, answers E4; masters the line",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a255(seed); }, "GMGS255",
     "1G3GR62C0S4100001"},
    {"a225", "DATA STREAM A225: 1994-95 6.5 L diesel trucks, 8192 baud plain poll of message 1",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a225(seed); }, "GMFP225",
     "1GCGK24F0RZ100001"},
    {"a125", "DATA STREAM A125: air-bag module alone, 8192 baud",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a125(seed); }, "GMCPFIF",
     "1G1WL54T0N1100001"},
    {"a207", "DATA STREAM A207: 1993-95 LT5, 8192 baud plain poll (reply F4 99 01)",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a207(seed); }, "GMFLT5Y",
     "1G1YZ23J0R5100001"},
    {"a095", "DATA STREAM A95: 1990-93 4.5 L SFI, 8192 baud plain poll (reply F4 86 01)",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a095(seed); }, "GMAPFID",
     "1G3CX5430L1100001"},
    {"a112", "DATA STREAM A112: 1990 3.1 L TPI, 8192 baud plain poll (reply F4 96 01)",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a112(seed); }, "GMATPI2",
     "1G2WH54L0L1100001"},
    {"a126", "DATA STREAM A126: 1990-92 3.1 L PFI, 8192 baud poll F4 56 01 B5, no heartbeat",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a126(seed); }, "GMAPFIX",
     "1G1LT5450L1100001"},
    {"set4", "Message set 4 (no stream document): body computer F1 silenced, ECM F4 polled",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_set4(seed); }},
    {"set6", "Message set 6 (no stream document): F1 silenced, five extra commands, F4 polled",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_set6(seed); }},
    {"set8", "Message set 8 (no stream document): F1 silenced, air-bag module FA polled",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_set8(seed); }},
    {"set11", "Message set 11 (no stream document): heartbeat, announcement, reply 4F 74",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_set11(seed); }},
    {"a023", "DATA STREAM A23: 1986-87 4.1 L E/K, 8192 baud behind a body computer (reply 4F 74)",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a023(seed); }, "GM6P023",
     "1G6EL5788GU100001"},
    {"a051", "DATA STREAM A51: 1987-88 4.1 L V car, 8192 baud behind a body computer (4F 7D)",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a051(seed); }, "GM8P051",
     "1G6VR3170JU100001"},
    {"a054", "DATA STREAM A54: 1988-89 4.5 L E/K, 8192 baud behind a body computer (4F 76)",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a054(seed); }, "GM8P054",
     "1G6EL1155JU100001"},
    {"a072", "DATA STREAM A72: 1989 3800 with a body computer, 8192 baud (reply 4F 98)",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_a072(seed); }, "GM9B072",
     "1G4EZ11C0KU100001"},
    {"set15", "Message set 15 (no stream document): the ECM sends 44 69 messages by itself",
     [](std::uint64_t seed) -> std::unique_ptr<Vehicle> { return make_set15(seed); }},
};

// Takes its argument by value, so the caller's string stays as it was.
std::string lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Returns a pointer into the static table, valid for the whole run and not to be freed, or null
// when nothing matches. The whole name must agree: "A023" becomes "a023" and is found, while "a23"
// is not.
const Entry* find(const std::string& name) {
    const std::string n = lower(name);
    for (const auto& e : kVehicles)
        if (n == e.name) return &e;
    // An empty name also ends up here, since no row has an empty key.
    return nullptr;
}

}  // namespace

const std::vector<std::string>& simulated_vehicle_names() {
    // Filled on the first call and kept from then on, so the returned reference stays valid; C++
    // makes this initialisation happen once even with several threads.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& e : kVehicles) v.emplace_back(e.name);
        return v;
    }();
    return names;
}

// Empty for an unknown name; each row has a description, so here an empty result does mean that
// the name is not in the table.
std::string describe_simulated_vehicle(const std::string& name) {
    const Entry* e = find(name);
    return e ? e->description : std::string();
}

// An empty result is ambiguous: the name may be unknown, or it may be a row without a system, such
// as "set4". The VIN lookup below behaves the same way.
std::string simulated_vehicle_system(const std::string& name) {
    const Entry* e = find(name);
    return e ? e->system : std::string();
}

std::string simulated_vehicle_vin(const std::string& name) {
    const Entry* e = find(name);
    return e ? e->vin : std::string();
}

// Gives a new, independent vehicle each time, or null for an unknown name.
std::unique_ptr<Vehicle> make_vehicle(const std::string& name, std::uint64_t seed) {
    const Entry* e = find(name);
    return e ? e->make(seed) : nullptr;
}

std::unique_ptr<SimulatedPc> make_simulated_pc(const std::string& name, const SimOptions& options) {
    std::unique_ptr<Vehicle> vehicle;
    // A vehicle is built only if it will be connected and may answer. In this branch an empty name
    // fails like an unknown one, because there is nothing to build.
    if (options.cable && !options.silent_vehicle) {
        vehicle = make_vehicle(name, options.seed);
        if (!vehicle) return nullptr;
    } else if (!name.empty() && !find(name)) {
        // Without a vehicle to build, a name may be left out, but a wrong one is still refused.
        // With the cable off, "" gives a PC with no vehicle, "a143" gives the same, and "a999"
        // gives null.
        return nullptr;
    }
    // Passing a vehicle pointer instead of a name selects the other overload, so this is not
    // recursion. The pointer is still null here if no vehicle was built.
    return make_simulated_pc(std::move(vehicle), options);
}

// Takes ownership of the vehicle, which may be null, and does not return null itself.
std::unique_ptr<SimulatedPc> make_simulated_pc(std::unique_ptr<Vehicle> vehicle,
                                               const SimOptions& options) {
    // Repeats the condition of the named overload for callers that bring their own vehicle: it is
    // destroyed here when the options leave no use for it.
    if (!options.cable || options.silent_vehicle) vehicle.reset();
    auto pc = std::make_unique<SimulatedPc>(std::move(vehicle));
    // The vehicle has to be fetched back from the PC, since the local pointer was emptied by the
    // move above. A silent vehicle still gets its cable attached; only a missing cable skips this
    // step.
    if (options.cable) pc->attach_cable(options.cable_port, pc->vehicle(), options.busy_variant);
    pc->set_paced(options.paced);
    return pc;
}

}  // namespace korvex::vehicles

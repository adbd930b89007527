// The bench in one piece: the virtual PC with the interface cable and a
// simulated vehicle, chosen by name (the data stream's name in lower case).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/virtual_pc.h"
#include "vehicles/vehicle.h"

namespace korvex::vehicles {

inline constexpr const char* kDefaultSimulatedVehicle = "a001";

struct SimOptions {
    bool cable = true;                 // false: nothing plugged into the port
    bool silent_vehicle = false;       // the cable on a vehicle that never talks
    std::uint16_t cable_port = 0x378;  // data register of the port the cable is on
    bool busy_variant = false;         // the cable made for switch /T
    bool paced = false;                // virtual time follows wall-clock time
    std::uint64_t seed = 1;            // for injected faults
};

class SimulatedPc : public sim::VirtualPc {
  public:
    explicit SimulatedPc(std::unique_ptr<Vehicle> vehicle) : vehicle_(std::move(vehicle)) {}
    // The vehicle on the cable; null on a no-cable or silent bench.
    Vehicle* vehicle() { return vehicle_.get(); }

  private:
    std::unique_ptr<Vehicle> vehicle_;
};

// The vehicles that can be chosen, in a stable order.
const std::vector<std::string>& simulated_vehicle_names();
// A short description of each, for a help text.
std::string describe_simulated_vehicle(const std::string& name);
// The system whose dialogue the vehicle speaks, as a VIN reference record names
// it ("GMFSFI3"), or "" when no shipped system uses its dialogue.
std::string simulated_vehicle_system(const std::string& name);
// The VIN of a car of the vehicle's stream ("" with no system). Whether a VIN
// selects the system is for the shipped reference files to say (vin_selecting).
std::string simulated_vehicle_vin(const std::string& name);

// The bench for the named vehicle (any case); null when the name is unknown.
// With options.cable false or options.silent_vehicle true the name may be empty.
std::unique_ptr<SimulatedPc> make_simulated_pc(const std::string& name,
                                               const SimOptions& options = {});

// The bench for a vehicle built by hand (a profile of a test's own, say).
std::unique_ptr<SimulatedPc> make_simulated_pc(std::unique_ptr<Vehicle> vehicle,
                                               const SimOptions& options = {});

// The vehicle alone, for benches built by hand; null when the name is unknown.
std::unique_ptr<Vehicle> make_vehicle(const std::string& name, std::uint64_t seed = 1);

}  // namespace korvex::vehicles

// A simulated vehicle: what the interface cable sees at the ALDL connector,
// with the engine model, the trouble codes and the faults behind it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sim/line_device.h"
#include "vehicles/engine_model.h"
#include "vehicles/faults.h"

namespace korvex::vehicles {

class Vehicle : public sim::LineDevice {
  public:
    explicit Vehicle(std::string name, std::uint64_t seed = 1)
        : name_(std::move(name)), rng_(seed) {}

    const std::string& name() const { return name_; }
    EngineModel& engine() { return engine_; }
    FaultPlan& faults() { return faults_; }
    // The air-bag module's codes, on vehicles that have one.
    virtual TroubleCodes* air_bag_codes() { return nullptr; }

  protected:
    std::string name_;
    EngineModel engine_;
    FaultPlan faults_;
    Rng rng_;
};

}  // namespace korvex::vehicles

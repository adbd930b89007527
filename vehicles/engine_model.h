// The engine behind every simulated ECM: physical quantities as functions of
// virtual time and of a scenario that tests and the demo change. Each vehicle
// turns a snapshot into its own frame bytes with its own raw formulas.
#pragma once

#include <cstdint>
#include <set>

namespace korvex::vehicles {

// Trouble codes by their GM code numbers. A hard fault comes back at once
// after a clear, as a fault that is still present would.
struct TroubleCodes {
    std::set<int> current;
    std::set<int> history;
    std::set<int> hard;

    void set(int code) {
        current.insert(code);
        history.insert(code);
    }
    void set_history(int code) { history.insert(code); }
    void set_hard(int code) {
        hard.insert(code);
        set(code);
    }
    void clear() {
        current = hard;
        history = hard;
    }
    bool is_current(int code) const { return current.count(code) != 0; }
    bool is_history(int code) const { return history.count(code) != 0; }
};

// What a scenario sets; the rest follows from it and from time.
struct EngineScenario {
    bool running = true;
    double throttle_pct = 0.0;  // 0 closed to 100 wide open
    double mph = 0.0;
    double ambient_c = 20.0;
    double battery_v = 14.1;
    double baro_kpa = 100.0;
    bool ac_request = false;
    bool park_neutral = true;
    bool power_steering_load = false;
    double warmup_seconds = 240.0;     // time constant of the coolant warm-up
    double start_coolant_c = -1000.0;  // below -100: starts at ambient
};

struct EngineSnapshot {
    double seconds = 0;  // since the engine started
    bool running = false;
    bool cranking = false;
    double rpm = 0;
    double desired_idle_rpm = 0;
    double coolant_c = 0;
    double startup_coolant_c = 0;
    double intake_c = 0;
    double map_kpa = 0;
    double baro_kpa = 0;
    double throttle_pct = 0;
    double tps_volts = 0;
    double o2_mv = 0;
    int o2_crossings = 0;  // running count of rich/lean switches
    bool closed_loop = false;
    bool rich = false;
    bool learn_enabled = false;
    int integrator = 128;
    int block_learn = 128;
    int blm_cell = 0;
    double mph = 0;
    double battery_v = 0;
    double ppsw_v = 0;  // fuel pump relay feed: only while the engine runs
    double spark_deg = 0;
    double knock_retard_deg = 0;
    int iac_steps = 0;
    double maf_gs = 0;
    double injector_ms = 0;
    bool ac_request = false;
    bool ac_clutch = false;
    bool park_neutral = false;
    bool power_steering = false;
    bool fan_on = false;
    bool tcc_locked = false;
};

class EngineModel {
  public:
    EngineScenario& scenario() { return scenario_; }
    const EngineScenario& scenario() const { return scenario_; }
    TroubleCodes& codes() { return codes_; }
    const TroubleCodes& codes() const { return codes_; }

    // The engine at virtual time `counts` (timer counts since power-up).
    EngineSnapshot at(std::uint64_t counts) const;

  private:
    EngineScenario scenario_;
    TroubleCodes codes_;
};

}  // namespace korvex::vehicles

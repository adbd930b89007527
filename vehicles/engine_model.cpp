/*
 * Computes the whole engine state directly from the scenario and the time, storing nothing between
 * calls, so times can be asked for in any order. Coolant temperature comes first because it
 * decides idle speed, closed loop and the A/C clutch; engine speed and manifold pressure then feed
 * spark, airflow and injector time. A scenario change acts as if it had held since count 0, so
 * values can jump.
 */
#include "vehicles/engine_model.h"

#include <algorithm>
#include <cmath>

#include "platform/machine.h"

namespace korvex::vehicles {

namespace {
constexpr double kPi = 3.14159265358979323846;
// The oxygen sensor switches about once a second in closed loop.
constexpr double kO2SwitchHz = 1.0;
}  // namespace

EngineSnapshot EngineModel::at(std::uint64_t counts) const {
    const EngineScenario& s = scenario_;
    EngineSnapshot e;
    const double t = static_cast<double>(counts) / platform::kTimerHz;
    e.seconds = t;
    e.running = s.running;
    e.throttle_pct = std::clamp(s.throttle_pct, 0.0, 100.0);
    const double start_c = s.start_coolant_c < -100.0 ? s.ambient_c : s.start_coolant_c;
    // After one time constant warm is 0.632, so a 20 C start has reached about 65.5 C. The floor
    // of one second avoids a division by zero.
    const double warm = s.running ? 1.0 - std::exp(-t / std::max(1.0, s.warmup_seconds)) : 0.0;
    e.coolant_c = start_c + (92.0 - start_c) * warm;
    e.startup_coolant_c = start_c;
    e.intake_c = s.ambient_c + 8.0 * warm;
    e.baro_kpa = s.baro_kpa;
    e.battery_v = s.running ? s.battery_v : std::min(s.battery_v, 12.4);
    e.mph = s.running ? std::max(0.0, s.mph) : 0.0;
    e.tps_volts = 0.5 + 0.04 * e.throttle_pct;
    e.ac_request = s.ac_request;
    e.park_neutral = s.park_neutral;
    e.power_steering = s.power_steering_load;
    if (!s.running) {
        // Key on, engine off: the manifold sits at the barometer, a cold
        // oxygen sensor floats at its bias, the idle valve is parked open.
        e.map_kpa = e.baro_kpa;
        e.o2_mv = 450.0;
        e.iac_steps = 150;
        // Fields not set so far keep their snapshot defaults, such as 0 for rpm and ppsw_v and 128
        // for integrator.
        return e;
    }
    const bool cold = e.coolant_c < 60.0;
    e.desired_idle_rpm = cold ? 1100.0 : 800.0;
    // A small wobble keeps the display alive.
    e.rpm = e.desired_idle_rpm + 45.0 * e.throttle_pct + 12.0 * std::sin(2 * kPi * 0.3 * t);
    // At full throttle the sum is 100 plus the wobble, so the cap keeps the manifold from
    // exceeding the barometer.
    e.map_kpa =
        std::min(e.baro_kpa, 34.0 + 0.66 * e.throttle_pct + 1.5 * std::sin(2 * kPi * 0.3 * t));
    e.ppsw_v = e.battery_v;
    // Even a warm start waits 30 s here; with the default scenario it is the 60 C limit, reached
    // after about 195 s, that decides.
    e.closed_loop = !cold && t > 30.0;
    e.learn_enabled = e.closed_loop;
    if (e.closed_loop) {
        const double phase = std::fmod(t * kO2SwitchHz, 1.0);
        e.rich = phase < 0.5;
        // Rich falls from 780 to 750 mV over the first half cycle, lean rises from 160 to 190 mV
        // over the second.
        e.o2_mv = e.rich ? 780.0 - 60.0 * phase : 160.0 + 60.0 * (phase - 0.5);
        e.o2_crossings = static_cast<int>(t * kO2SwitchHz * 2.0);
        e.integrator =
            128 + static_cast<int>(std::lround(6.0 * std::sin(2 * kPi * kO2SwitchHz * t)));
        // Climbs from 126 to 130 over the first 480 s, then stays there.
        e.block_learn = 126 + static_cast<int>(std::lround(std::min(4.0, t / 120.0)));
    } else {
        e.o2_mv = 450.0;
        e.rich = false;
    }
    // Truncation puts 800 rpm (0.5) in cell 0 and 1100 rpm (1.25) in cell 1.
    e.blm_cell = std::clamp(static_cast<int>((e.rpm - 600.0) / 400.0), 0, 15);
    e.spark_deg = 12.0 + e.rpm / 200.0 + 0.1 * e.throttle_pct;
    e.knock_retard_deg = 0.0;
    e.iac_steps = static_cast<int>(std::lround((cold ? 60.0 : 28.0) + (s.ac_request ? 8.0 : 0.0)));
    e.maf_gs = e.rpm * e.map_kpa / 7000.0;
    e.injector_ms = 1.2 + e.map_kpa / 30.0;
    e.ac_clutch = s.ac_request && !cold;
    // Coolant settles at 92 C, so the temperature test holds only after a start above 97 C.
    e.fan_on = e.coolant_c > 97.0 || e.ac_clutch;
    e.tcc_locked = e.mph > 45.0 && !s.park_neutral;
    return e;
}

}  // namespace korvex::vehicles

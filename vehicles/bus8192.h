// The shared 8192-baud ALDL line: 8N1 characters, least significant bit
// first, open-collector (idle = mark = high). The bus decodes what the tester
// sends, hands whole messages (identifier, length 55h + n, n bytes, checksum)
// to its modules and puts their messages on the line, never over a character
// of the tester's and never two at once.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "vehicles/mode_lines.h"
#include "vehicles/vehicle.h"

namespace korvex::vehicles {

using Bytes = std::vector<std::uint8_t>;

class Bus8192;

// Something on the line besides the tester: an ECM, a body module, the air-bag module.
class BusModule {
  public:
    virtual ~BusModule() = default;
    // A whole message from the tester, its stop bit ended at t.
    virtual void heard(Bus8192& bus, const Bytes& message, std::uint64_t t) = 0;
    // The time of this module's next message of its own, or ~0.
    virtual std::uint64_t next_event() const = 0;
    virtual void event(Bus8192& bus, std::uint64_t t) = 0;
};

class Bus8192 : public Vehicle {
  public:
    static constexpr double kBitCounts = 1193182.0 / 8192.0;  // 145.65 counts
    // The quiet time a module leaves after the tester's last character.
    static constexpr std::uint64_t kTurnGapCounts = 2 * 146;

    explicit Bus8192(std::string name, std::uint64_t seed = 1);

    void add_module(std::unique_ptr<BusModule> m) { modules_.push_back(std::move(m)); }
    // The air-bag module's codes live with the vehicle; modules clear them.
    void enable_air_bag() { has_air_bag_ = true; }
    TroubleCodes* air_bag_codes() override { return has_air_bag_ ? &air_bag_ : nullptr; }

    // Module side: put a message on the line at `not_before` or as soon after as the line is free.
    void send(Bytes message, std::uint64_t not_before);
    // A waveform of its own (counts, pulled low) instead of characters, such as a 160-baud frame.
    using Waveform = std::vector<std::pair<std::uint32_t, bool>>;
    void send_waveform(Waveform w, std::uint64_t not_before);
    // The mode the tester's mode lines select.
    EcmMode mode_at(std::uint64_t t) const { return watcher_.mode_at(t); }
    // End of the tester's last whole message (0 before any).
    std::uint64_t last_tester_message() const { return last_tester_message_; }
    Rng& rng() { return rng_; }

    void tester_output(std::uint64_t t, bool pulls_low, std::uint8_t mode_lines) override;
    bool vehicle_pulls_low(std::uint64_t t, std::uint64_t& stable_until) override;

    struct Logged {
        std::uint64_t start;  // first falling edge (tester) or start of sending (module)
        std::uint64_t end;
        bool from_tester;
        Bytes bytes;
    };
    // The latest whole messages seen on the line, in order (while logging is on).
    const std::deque<Logged>& log() const { return log_; }
    void set_logging(bool on) { logging_ = on; }
    void clear_log() { log_.clear(); }
    // Tester characters that ended in a space stop bit.
    int framing_errors() const { return framing_errors_; }

  private:
    struct Segment {
        std::uint64_t end;
        bool low;
    };
    struct Pending {
        std::uint64_t not_before;
        Bytes bytes;  // empty with no waveform: a glitch
        Waveform waveform;
    };

    void process(std::uint64_t t);
    std::uint64_t next_rx_sample() const;
    void rx_sample(std::uint64_t s);
    void start_transmission(std::uint64_t t);
    void schedule_glitch(std::uint64_t after);
    bool line_free_for_module(std::uint64_t t) const;

    std::vector<std::unique_ptr<BusModule>> modules_;
    bool has_air_bag_ = false;
    TroubleCodes air_bag_;

    ModeLineWatcher watcher_;

    // Receiver of the tester's characters.
    bool tester_low_ = false;
    bool rx_in_char_ = false;
    std::uint64_t rx_char_start_ = 0;
    int rx_bit_ = 0;
    std::uint16_t rx_shift_ = 0;
    std::uint64_t rx_last_char_end_ = 0;
    std::uint64_t rx_message_start_ = 0;
    Bytes rx_message_;
    std::uint64_t last_tester_message_ = 0;
    int framing_errors_ = 0;

    // Transmitter of the modules' messages.
    std::deque<Pending> pending_;
    std::vector<Segment> segments_;
    std::size_t segment_index_ = 0;
    bool tx_active_ = false;
    std::uint64_t tx_free_at_ = 0;  // end of the last transmission
    std::uint64_t next_glitch_ = ~0ull;
    double glitch_rate_seen_ = 0.0;

    bool logging_ = true;
    std::deque<Logged> log_;
    void record(Logged entry);
};

}  // namespace korvex::vehicles

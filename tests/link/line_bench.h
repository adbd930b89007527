// A Context of its own on a simulated PC with the cable and a vehicle, for
// driving the 8192-baud primitives and dialogues directly; and a module that
// answers every message it hears with bytes given by the test.
#pragma once

#include <memory>
#include <vector>

#include "support/test_machine.h"
#include "vehicles/bus_module.h"
#include "vehicles/profiles.h"
#include "vehicles/simulated_pc.h"

namespace korvex::test {

using vehicles::Bytes;

struct LineBench {
    explicit LineBench(std::unique_ptr<vehicles::SimulatedPc> p) : pc(std::move(p)) {
        st.vehicle_port = 1;  // 378h, where the bench puts the cable
    }
    explicit LineBench(const char* vehicle, const vehicles::SimOptions& o = {})
        : LineBench(vehicles::make_simulated_pc(vehicle, o)) {}

    vehicles::Bus8192& bus() { return dynamic_cast<vehicles::Bus8192&>(*pc->vehicle()); }
    void tx(const Bytes& m) { std::copy(m.begin(), m.end(), st.io_block.begin()); }
    Bytes frame(std::size_t n) const {
        return Bytes(st.current_frame.begin(), st.current_frame.begin() + static_cast<long>(n));
    }
    // The tester's messages the vehicle heard, in order (a last stop bit
    // ends a message for the vehicle once it has looked at the line).
    std::vector<Bytes> heard() {
        pc->advance(vehicles::counts_ms(0.2));
        pc->in8(0x379);
        std::vector<Bytes> out;
        for (const auto& l : bus().log())
            if (l.from_tester) out.push_back(l.bytes);
        return out;
    }
    double ms_now() const { return static_cast<double>(pc->now_counts()) / 1193.182; }

    std::unique_ptr<vehicles::SimulatedPc> pc;
    platform::TextVideo video;
    QueueKeyboard keys;
    NoDos dos;
    platform::Platform pf{video, keys, *pc, dos};
    ProgramState st;
    Context cx{st, pf};
};

// Answers every message heard with `reply` (sent as given, checksum and all),
// or with a waveform of its own.
class Responder : public vehicles::BusModule {
  public:
    Bytes reply;
    vehicles::Bus8192::Waveform waveform;
    std::uint64_t turnaround = vehicles::counts_ms(2.5);

    void heard(vehicles::Bus8192& bus, const Bytes&, std::uint64_t t) override {
        if (!waveform.empty()) bus.send_waveform(waveform, t + turnaround);
        if (!reply.empty()) bus.send(reply, t + turnaround);
    }
    std::uint64_t next_event() const override { return ~0ull; }
    void event(vehicles::Bus8192&, std::uint64_t) override {}
};

// A bench whose only module is a Responder; the pointer stays with the bus.
inline std::unique_ptr<LineBench> responder_bench(Responder*& r,
                                                  const vehicles::SimOptions& o = {}) {
    auto bus = std::make_unique<vehicles::Bus8192>("responder");
    auto m = std::make_unique<Responder>();
    r = m.get();
    bus->add_module(std::move(m));
    return std::make_unique<LineBench>(vehicles::make_simulated_pc(std::move(bus), o));
}

// 8N1 cells of `bytes` at the 8192-baud bit time, with the stop bit of byte
// `bad_stop` (if any) held low.
inline vehicles::Bus8192::Waveform waveform_of(const Bytes& bytes, int bad_stop = -1) {
    vehicles::Bus8192::Waveform w;
    double x = 0;
    std::uint64_t done = 0;
    auto cell = [&](bool low) {
        x += vehicles::Bus8192::kBitCounts;
        const auto end = static_cast<std::uint64_t>(x + 0.5);
        w.push_back({static_cast<std::uint32_t>(end - done), low});
        done = end;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        cell(true);
        for (int k = 0; k < 8; ++k) cell(((bytes[i] >> k) & 1) == 0);
        cell(static_cast<int>(i) == bad_stop);
    }
    return w;
}

}  // namespace korvex::test

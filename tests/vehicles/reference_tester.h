// Small reference receivers and a sender for the vehicle tests, written
// against the cable's register bits and the PC's timer only. They are not the
// program's line drivers: the 160-baud one samples with a timer one-shot, the
// 8192-baud one times its bit cells from the virtual clock.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "vehicles/simulated_pc.h"

namespace korvex::test {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint16_t kData = 0x378;
inline constexpr std::uint16_t kStatus = kData + 1;

// 160 baud: wait for each rising edge, then sample after a delay.
struct Receiver160 {
    enum class Timer { kOneShotLatched, kRateDirect };
    platform::Machine& pc;           // through the interface, as the program sees the PC
    std::uint8_t input_mask = 0x10;  // status bit 4 (link type 1) or 0x80 (link type 2)
    bool inverted = false;           // status bit 7 reads 0 when the line is high
    std::uint16_t sample_count = 2688;
    Timer timer = Timer::kOneShotLatched;
    std::uint64_t first_start_edge = 0;  // rising edge of the first byte's start bit

    bool high() {
        const bool bit = (pc.in8(kStatus) & input_mask) != 0;
        return inverted ? !bit : bit;
    }

    // One bit, or nothing when an edge does not come within 2 x 65536 reads.
    std::optional<bool> bit(std::uint64_t* edge = nullptr) {
        int reads = 0;
        while (high())
            if (++reads > 131072) return std::nullopt;
        reads = 0;
        while (!high())
            if (++reads > 131072) return std::nullopt;
        if (edge) *edge = pc.now_counts();
        if (timer == Timer::kOneShotLatched) {
            pc.out8(0x43, 0xB2);  // channel 2, low then high, mode 1
            pc.out8(0x42, sample_count & 0xFF);
            pc.out8(0x42, sample_count >> 8);
            pc.out8(0x61, 0x00);
            pc.out8(0x61, 0x01);  // trigger
            for (;;) {
                pc.out8(0x43, 0x80);
                pc.in8(0x42);
                if (pc.in8(0x42) >= 0x80) break;
            }
        } else {
            pc.out8(0x61, 0x00);
            pc.out8(0x43, 0xB4);  // mode 2, gate held on until the sample
            pc.out8(0x42, sample_count & 0xFF);
            pc.out8(0x42, sample_count >> 8);
            pc.out8(0x61, 0x01);
            for (;;) {
                pc.in8(0x42);
                if (pc.in8(0x42) == 0) break;
            }
        }
        const bool b = high();
        pc.out8(0x61, 0x00);
        return b;
    }

    // The bytes between one sync (nine 1 bits) and the next.
    std::optional<Bytes> frame() {
        unsigned s = 0;
        int searched = 0;
        for (;;) {
            std::uint64_t edge = 0;
            const auto b = bit(&edge);
            if (!b) return std::nullopt;
            s = ((s << 1) | (*b ? 1u : 0u)) & 0x3FF;
            if (s == 0x3FE) {
                first_start_edge = edge;
                break;
            }
            if (++searched > 500) return std::nullopt;
        }
        Bytes out;
        unsigned c = 0;
        int n = 1;
        for (;;) {
            const auto b = bit();
            if (!b) return std::nullopt;
            c = (c << 1) | (*b ? 1u : 0u);
            if (++n < 9) continue;
            if (c == 0x1FF) return out;  // a 1 where a start bit belongs: the next sync
            out.push_back(static_cast<std::uint8_t>(c & 0xFF));
            c = 0;
            n = 0;
        }
    }
};

// 8192 baud, 8N1, least significant bit first, on the shared line.
struct Tester8192 {
    static constexpr double kBit = 1193182.0 / 8192.0;
    platform::Machine& pc;
    std::uint8_t idle = 0x70;  // receive enables on

    bool mark() { return (pc.in8(kStatus) & 0x40) != 0; }

    void send(const Bytes& m) {
        pc.out8(kData, idle);
        // Wait for a gap of twelve bit times.
        std::uint64_t quiet_since = pc.now_counts();
        while (pc.now_counts() - quiet_since < 12 * 146)
            if (!mark()) quiet_since = pc.now_counts();
        const std::uint64_t t0 = pc.now_counts();
        std::uint64_t k = 0;
        for (std::uint8_t b : m) {
            for (int i = 0; i < 10; ++i, ++k) {
                const bool space = i == 0 || (i <= 8 && !((b >> (i - 1)) & 1));
                pc.idle_until(t0 + k * 146);
                pc.out8(kData, static_cast<std::uint8_t>(space ? idle | 0x08 : idle));
            }
        }
        pc.idle_until(t0 + k * 146);
    }

    // One message, or nothing when no start bit comes within `wait` counts or
    // a character is broken.
    std::optional<Bytes> receive(std::uint64_t wait, std::uint64_t* start = nullptr) {
        pc.out8(kData, idle);
        // The first start bit within `wait`, each further one within two character times.
        std::uint64_t give_up = pc.now_counts() + wait;
        Bytes m;
        std::size_t total = 0;
        while (m.size() < 2 || m.size() < total) {
            while (mark())
                if (pc.now_counts() > give_up) return std::nullopt;
            const std::uint64_t t0 = pc.now_counts();
            if (m.empty() && start) *start = t0;
            unsigned v = 0;
            for (int i = 0; i < 10; ++i) {
                pc.idle_until(t0 + static_cast<std::uint64_t>((i + 0.5) * kBit));
                const bool b = mark();
                if (i == 0 && b) return std::nullopt;
                if (i == 9 && !b) return std::nullopt;
                if (i >= 1 && i <= 8 && b) v |= 1u << (i - 1);
            }
            m.push_back(static_cast<std::uint8_t>(v));
            give_up = pc.now_counts() + 20 * 146;
            if (m.size() == 2) {
                if (m[1] < 0x55) return std::nullopt;
                total = static_cast<std::size_t>(m[1] - 0x52);
            }
        }
        return m;
    }

    // Every message heard within `span` counts.
    std::vector<Bytes> listen(std::uint64_t span) {
        std::vector<Bytes> out;
        const std::uint64_t end = pc.now_counts() + span;
        while (pc.now_counts() < end) {
            auto m = receive(end - pc.now_counts());
            if (m) out.push_back(*m);
        }
        return out;
    }

    std::optional<Bytes> exchange(const Bytes& request, std::uint64_t wait = 60 * 1193) {
        send(request);
        return receive(wait);
    }
};

inline unsigned byte_sum(const Bytes& m) {
    unsigned s = 0;
    for (auto b : m) s += b;
    return s & 0xFF;
}

inline std::uint64_t ms(double v) {
    return static_cast<std::uint64_t>(v * 1193.182);
}

}  // namespace korvex::test

// A machine seen through a watch on the speaker: every other call passes on
// unchanged, and each time port 61h turns the timer gate and the speaker on
// together the callback runs (the beep).
#pragma once

#include <functional>
#include <utility>

#include "platform/machine.h"

namespace korvex::platform {

class SpeakerWatch : public Machine {
  public:
    SpeakerWatch(Machine& inner, std::function<void()> on_beep)
        : inner_(inner), on_beep_(std::move(on_beep)) {}

    static constexpr std::uint8_t kSpeakerBits = 0x03;  // bit 0 gate of timer 2, bit 1 speaker data

    std::uint8_t in8(std::uint16_t port) override { return inner_.in8(port); }
    void out8(std::uint16_t port, std::uint8_t value) override {
        if (port == port::kSystemControl) {
            bool on = (value & kSpeakerBits) == kSpeakerBits;
            if (on && !speaker_on_ && on_beep_) on_beep_();
            speaker_on_ = on;
        }
        inner_.out8(port, value);
    }
    void disable_interrupts() override { inner_.disable_interrupts(); }
    void enable_interrupts() override { inner_.enable_interrupts(); }
    std::uint32_t bios_ticks() override { return inner_.bios_ticks(); }
    void set_bios_ticks(std::uint32_t ticks) override { inner_.set_bios_ticks(ticks); }
    void set_tick_hook(std::function<void()> hook) override {
        inner_.set_tick_hook(std::move(hook));
    }
    std::uint16_t equipment_word() override { return inner_.equipment_word(); }
    std::uint32_t free_memory_paragraphs() override { return inner_.free_memory_paragraphs(); }
    std::uint64_t now_counts() override { return inner_.now_counts(); }
    void idle_until(std::uint64_t counts) override { inner_.idle_until(counts); }

  private:
    Machine& inner_;
    std::function<void()> on_beep_;
    bool speaker_on_ = false;
};

}  // namespace korvex::platform

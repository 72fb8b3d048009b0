#pragma once

#include <span>
#include <string_view>

// What each slot of a simulation's block means, said once for everything that explains the
// block to a person: the web documents' slot tables are generated from it, the learner's C
// header and Python module and the slot headers are checked against it, and the slot
// inspector shows its names and writers. It is plain constexpr data, Qt-free, so any layer
// can read it without parsing or failing at run time.
namespace corvane::slots {

// A text in both languages, UTF-8.
struct Text {
    std::string_view tr;
    std::string_view en;

    std::string_view in(std::string_view language) const { return language == "en" ? en : tr; }
    friend constexpr bool operator==(const Text&, const Text&) = default;
};

// Who writes a slot. Anyone may write any slot: this is who is meant to.
enum class Writer {
    // The learner's program alone (lamps, lights, the display, colours).
    program,
    // The learner's program and the buttons of the on-screen control panel (motors, switches).
    programAndPanel,
    // An on-screen button of the device itself while it is held (keys, call and cabin buttons).
    screenButton,
    // The simulation, as a sensor or a signal.
    simulation,
};

// One slot, or a run of `count` consecutive slots that share one name (the lidar's rays).
// Slots whose writer, meaning and values are equal are shown as one row of the table, in the
// order of their first slot: the elevator's three floors, the cabin's three buttons.
struct Slot {
    int number;
    // The learner's constant for it, as in the C header and the Python module. For a run,
    // <name>_FIRST is its first slot and <name>_SLOT_COUNT its length.
    std::string_view name;
    Writer writer;
    // What else writes it, after the writer's own words ("the collision guard writes 0").
    Text alsoWrittenBy;
    Text meaning;
    Text values;
    int count = 1;
};

// A named value of the learner's libraries that is not a slot: a motor command, a range end.
struct Value {
    std::string_view name;
    int value;
};

// A number the documents state about the device's behaviour, with its unit. The facts tests
// measure each one on the model, so a page can never say what the device does not do; the
// pages show it through <span data-fact="id">, filled in by the page generator.
struct Fact {
    std::string_view id;
    double value;
    // Digits after the decimal separator on the page.
    int decimals = 0;
};

struct Description {
    std::string_view id;
    std::string_view blockName;
    std::span<const Slot> slots;
    std::span<const Value> values;
    std::span<const Fact> facts;
};

// The description of one slot number (a run describes each of its slots); nullptr for a slot the
// simulation does not use. The slot inspector looks its names and writers up this way.
constexpr const Slot* findSlot(const Description& description, int number) {
    for (const Slot& slot : description.slots) {
        if (number >= slot.number && number < slot.number + slot.count) return &slot;
    }
    return nullptr;
}

// The writer's words for the slot tables and the inspector.
constexpr Text writerText(Writer writer) {
    switch (writer) {
    case Writer::program:
        return {"programınız", "your program"};
    case Writer::programAndPanel:
        return {"programınız; ekrandaki denetim düğmeleri de", "your program; the control buttons on screen too"};
    case Writer::screenButton:
        return {"simülasyon: ekrandaki düğme basılıyken", "the simulation: while the button on screen is held"};
    case Writer::simulation:
        return {"simülasyon", "the simulation"};
    }
    return {};
}

}  // namespace corvane::slots

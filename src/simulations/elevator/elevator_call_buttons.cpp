#include "simulations/elevator/elevator_call_buttons.h"

#include <array>

#include "simulations/elevator/elevator_slots.h"
#include "simulations/kit/controls/momentary_button.h"

namespace corvane {
namespace {

// Logical units: both buttons of a floor share a column; the down button sits 24 below the up one.
constexpr double buttonLeft = 187;
constexpr double buttonWidth = 30;
constexpr double buttonHeight = 23;
constexpr double downButtonDrop = 24;
constexpr double fontSize = 12;

struct Call {
    const char* id;
    // The arrows are symbols, the same in every language.
    const char* label;
    double top;
    elevator::Slot slot;
    elevator::Slot lampSlot;
};

SceneWidget callButton(const Call& call) {
    return {QRectF(buttonLeft, call.top, buttonWidth, buttonHeight), [call](QWidget* parent) -> QWidget* {
                auto* button = new MomentaryButton(QString::fromUtf8(call.label), call.slot, call.lampSlot,
                                                   QSizeF(buttonWidth, buttonHeight), fontSize,
                                                   MomentaryButtonStyle::panel, parent);
                button->setObjectName(QString::fromLatin1(call.id));
                return button;
            }};
}

}  // namespace

std::vector<SceneWidget> elevatorCallButtons() {
    using namespace elevator;
    // From the top floor down; t is the floor's up button's top edge.
    constexpr double t3 = 119;
    constexpr double t2 = 411;
    constexpr double t1 = 701;
    constexpr std::array<Call, 6> calls{{
        {"call-up-3", "▲", t3, floor3UpCall, floor3UpCallLamp},
        {"call-down-3", "▼", t3 + downButtonDrop, floor3DownCall, floor3DownCallLamp},
        {"call-up-2", "▲", t2, floor2UpCall, floor2UpCallLamp},
        {"call-down-2", "▼", t2 + downButtonDrop, floor2DownCall, floor2DownCallLamp},
        {"call-up-1", "▲", t1, floor1UpCall, floor1UpCallLamp},
        {"call-down-1", "▼", t1 + downButtonDrop, floor1DownCall, floor1DownCallLamp},
    }};
    std::vector<SceneWidget> buttons;
    for (const Call& call : calls) buttons.push_back(callButton(call));
    return buttons;
}

}  // namespace corvane

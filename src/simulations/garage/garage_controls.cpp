#include "simulations/garage/garage_controls.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <initializer_list>

#include "core/l10n/app_localizations.h"
#include "simulations/garage/garage_slots.h"
#include "simulations/kit/controls/command_button.h"

namespace corvane {
namespace {

constexpr int columnGap = 14;
constexpr int buttonGap = 4;

struct Command {
    QString label;
    garage::Slot slot;
    int value;
};

// Buttons stack top down; the column is as wide as its widest button and the others
// stretch to it (CommandButton's horizontal policy is Minimum).
QVBoxLayout* column(std::initializer_list<Command> commands) {
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(buttonGap);
    for (const Command& c : commands) layout->addWidget(new CommandButton(c.label, c.slot, c.value));
    layout->addStretch();
    return layout;
}

int value(garage::DoorCommand command) { return static_cast<int>(command); }

}  // namespace

GarageControls::GarageControls(QWidget* parent) : QWidget(parent) {
    const AppLocalizations& t = AppLocalizations::current();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(columnGap);
    row->addLayout(column({{t.garageLightOn, garage::lamp, 1}, {t.garageLightOff, garage::lamp, 0}}));
    row->addLayout(column({{t.garageDoorUp, garage::doorMotor, value(garage::DoorCommand::open)},
                           {t.garageDoorStop, garage::doorMotor, value(garage::DoorCommand::stop)},
                           {t.garageDoorDown, garage::doorMotor, value(garage::DoorCommand::close)}}));
    row->addStretch();
}

}  // namespace corvane

/*
 * Builds the garage's manual panel as two command columns side by side, first the lamp and then
 * the door motor. The labels come from the localization that is current when the panel is made.
 */
#include "simulations/garage/garage_controls.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <initializer_list>

#include "core/l10n/app_localizations.h"
#include "simulations/garage/garage_slots.h"
#include "simulations/kit/controls/command_column.h"

namespace corvane {
namespace {

constexpr int columnGap = 14;

// Passes the enum's underlying number, which is the value the door motor slot receives.
int value(garage::DoorCommand command) { return static_cast<int>(command); }

}  // namespace

GarageControls::GarageControls(QWidget* parent) : QWidget(parent) {
    const AppLocalizations& t = AppLocalizations::current();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(columnGap);
    row->addLayout(commandColumn({{t.garageLightOn, garage::lamp, 1}, {t.garageLightOff, garage::lamp, 0}}));
    row->addLayout(commandColumn({{t.garageDoorUp, garage::doorMotor, value(garage::DoorCommand::open)},
                           {t.garageDoorStop, garage::doorMotor, value(garage::DoorCommand::stop)},
                           {t.garageDoorDown, garage::doorMotor, value(garage::DoorCommand::close)}}));
    // Keeps both columns at their natural width on the left when the panel is wider than they
    // need.
    row->addStretch();
}

}  // namespace corvane

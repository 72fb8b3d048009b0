#pragma once

#include <QString>
#include <initializer_list>

class QVBoxLayout;

namespace corvane {

// One button of a manual panel's column: the value it writes into its slot.
struct PanelCommand {
    QString label;
    int slot;
    int value;
};

// A column of CommandButtons stacked top down, 4 apart; the column is as wide as its widest
// button and the others stretch to it (CommandButton's horizontal policy is Minimum).
QVBoxLayout* commandColumn(std::initializer_list<PanelCommand> commands);

}  // namespace corvane

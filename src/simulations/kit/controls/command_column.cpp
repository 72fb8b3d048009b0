/*
 * Builds an unparented vertical layout of command buttons with no margins. The closing stretch
 * keeps the buttons at the top when the column is taller than they need.
 */
#include "simulations/kit/controls/command_column.h"

#include <QVBoxLayout>

#include "simulations/kit/controls/command_button.h"

namespace corvane {

QVBoxLayout* commandColumn(std::initializer_list<PanelCommand> commands) {
    constexpr int buttonGap = 4;
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(buttonGap);
    for (const PanelCommand& c : commands) layout->addWidget(new CommandButton(c.label, c.slot, c.value));
    layout->addStretch();
    return layout;
}

}  // namespace corvane

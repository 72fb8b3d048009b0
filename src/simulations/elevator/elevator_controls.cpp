/*
 * Builds the elevator's manual controls: a cabin motor section whose three buttons wrap onto new
 * runs in a narrow panel, then one row per floor door. Every button is a CommandButton bound to a
 * slot and given the integer value of its command enum. The widget reports the width it was
 * constructed with as its preferred width.
 */
#include "simulations/elevator/elevator_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <vector>

#include "core/l10n/app_localizations.h"
#include "simulations/elevator/elevator_slots.h"
#include "simulations/kit/controls/command_button.h"

namespace corvane {
namespace {

constexpr int buttonGap = 4;
constexpr int runGap = 4;
constexpr int rowGap = 4;
constexpr int sectionGap = 10;
constexpr int floorLabelWidth = 22;

// Lays its items out left to right and starts a new run below when the next one does not
// fit, so the cabin motor's buttons stay whole however narrow the panel gets.
class WrapLayout final : public QLayout {
public:
    WrapLayout() { setContentsMargins(0, 0, 0, 0); }
    // The layout owns its items and deletes them. Taking index 0 until takeAt returns null empties
    // the list.
    ~WrapLayout() override {
        while (QLayoutItem* item = takeAt(0)) delete item;
    }

    void addItem(QLayoutItem* item) override { m_items.push_back(item); }
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < count() ? m_items[static_cast<std::size_t>(index)] : nullptr;
    }
    QLayoutItem* takeAt(int index) override {
        if (index < 0 || index >= count()) return nullptr;
        QLayoutItem* item = m_items[static_cast<std::size_t>(index)];
        m_items.erase(m_items.begin() + index);
        return item;
    }
    // Claims no expansion, so the column gives the motor row no more space than it asks for.
    Qt::Orientations expandingDirections() const override { return {}; }
    // Height depends on width, so the parent asks heightForWidth and reserves room for every
    // wrapped run.
    bool hasHeightForWidth() const override { return true; }
    // A dry run of arrange at the given width; no item is moved.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }
    // One run, as wide as all items side by side.
    QSize sizeHint() const override {
        int width = 0;
        int height = 0;
        for (const QLayoutItem* item : m_items) {
            // The gap is added before every item but the first: three 80-wide buttons give 80,
            // then 164, then 248.
            width += item->sizeHint().width() + (width > 0 ? buttonGap : 0);
            height = std::max(height, item->sizeHint().height());
        }
        return {width, height};
    }
    // The widest item alone in its run.
    QSize minimumSize() const override {
        QSize size;
        // Each item can always sit alone on a run, so the widest single item sets the minimum.
        for (const QLayoutItem* item : m_items) size = size.expandedTo(item->minimumSize());
        return size;
    }

private:
    // Places the items (when `apply`) and returns the height they take.
    int arrange(const QRect& rect, bool apply) const {
        int x = rect.x();
        int y = rect.y();
        int runHeight = 0;
        for (QLayoutItem* item : m_items) {
            const QSize hint = item->sizeHint();
            // The first item of a run never wraps, so a single item wider than the rect overflows
            // instead. rect.right() + 1 is the exclusive right edge. At width 200 with 80-wide
            // items, the second ends at 164 and fits, while the third would end at 248 and starts
            // a new run.
            if (x > rect.x() && x + hint.width() > rect.right() + 1) {
                x = rect.x();
                y += runHeight + runGap;
                runHeight = 0;
            }
            if (apply) item->setGeometry(QRect(QPoint(x, y), hint));
            x += hint.width() + buttonGap;
            runHeight = std::max(runHeight, hint.height());
        }
        // Total height from the rect's top: two runs of 30-high buttons give 30 + 4 + 30 = 64.
        return y + runHeight - rect.y();
    }

    std::vector<QLayoutItem*> m_items;
};

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// Command enums reach the buttons as plain ints, the value each button is given for its motor
// slot.
int value(elevator::CabinCommand command) { return static_cast<int>(command); }
int value(elevator::DoorCommand command) { return static_cast<int>(command); }

// "3." and the floor door's close, stop and open buttons, which share the rest of the row.
QHBoxLayout* doorRow(int floor, const AppLocalizations& t) {
    // floor counts from 1 and floorSlots from 0, so floor must lie between 1 and the array's size.
    const elevator::Slot motor = elevator::floorSlots[static_cast<std::size_t>(floor - 1)].doorMotor;
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(buttonGap);
    auto* label = new QLabel(QString::number(floor) + QLatin1Char('.'));
    label->setFixedWidth(floorLabelWidth);
    row->addWidget(label);
    const std::array<std::pair<QString, elevator::DoorCommand>, 3> commands{{
        {t.elevatorDoorClose, elevator::DoorCommand::close},
        {t.elevatorStop, elevator::DoorCommand::stop},
        {t.elevatorDoorOpen, elevator::DoorCommand::open},
    }};
    for (const auto& [text, command] : commands) {
        auto* button = new CommandButton(text, motor, value(command));
        // Equal shares whatever the labels' lengths; a label too long for its share shrinks.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Stretch 1 on each button and none on the label, so the fixed-width label keeps its 22
        // and the buttons split the rest.
        row->addWidget(button, 1);
    }
    return row;
}

}  // namespace

ElevatorControls::ElevatorControls(int preferredWidth, QWidget* parent)
    : QWidget(parent), m_preferredWidth(preferredWidth) {
    const AppLocalizations& t = AppLocalizations::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);

    column->addWidget(heading(t.elevatorCabinMotor));
    auto* motorRow = new WrapLayout;
    motorRow->addWidget(new CommandButton(t.elevatorUp, elevator::cabinMotor, value(elevator::CabinCommand::up)));
    motorRow->addWidget(new CommandButton(t.elevatorStop, elevator::cabinMotor, value(elevator::CabinCommand::stop)));
    motorRow->addWidget(new CommandButton(t.elevatorDown, elevator::cabinMotor, value(elevator::CabinCommand::down)));
    column->addLayout(motorRow);

    column->addSpacing(sectionGap);
    column->addWidget(heading(t.elevatorFloorDoors));
    // Counts down from floorCount, so the rows list the top floor first, as on the cabin panel.
    for (int floor = elevator::floorCount; floor >= 1; --floor) column->addLayout(doorRow(floor, t));
}

// Only the width is overridden; the height stays what QWidget reports from the layout.
QSize ElevatorControls::sizeHint() const { return {m_preferredWidth, QWidget::sizeHint().height()}; }

}  // namespace corvane

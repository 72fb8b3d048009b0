#include "simulations/room/room_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <initializer_list>

#include "core/l10n/app_localizations.h"
#include "simulations/kit/controls/command_column.h"
#include "simulations/kit/controls/sim_slider.h"
#include "simulations/room/room_model.h"
#include "simulations/room/room_slots.h"

namespace corvane {
namespace {

constexpr int columnGap = 14;
constexpr double sliderWidth = 180;
constexpr int sliderLabelLines = 2;

// A slider's text ("Gün Işığını Değiştir: 1000 Lux") can be wider than the slider. It wraps
// instead of being cut off, the value and its unit staying together on one line, and always
// takes two lines so the track does not jump as the daylight's digits come and go.
void wrapLabel(SimSlider* slider) {
    QLabel* label = slider->label();
    label->setWordWrap(true);
    // The whole width before wrapping; a wrapping label would otherwise pick a narrower one.
    label->setFixedWidth(slider->width());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFixedHeight(sliderLabelLines * label->fontMetrics().lineSpacing());
}

// The unit joined to its value by a no-break space, which looks the same as the blank.
QString unitOnValuesLine(QString unit) { return unit.replace(QLatin1Char(' '), QChar::Nbsp); }

}  // namespace

RoomControls::RoomControls(RoomModel& model, QWidget* parent) : QWidget(parent) {
    const AppLocalizations& t = AppLocalizations::current();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    RoomModel* room = &model;
    auto* temperature = new SimSlider(
        QStringLiteral("room-temp"), t.roomChangeTemperature, static_cast<int>(RoomModel::minTemperature),
        static_cast<int>(RoomModel::maxTemperature), [room] { return static_cast<int>(room->temperature()); },
        [room](int value) { room->setTemperature(value); }, sliderWidth, unitOnValuesLine(t.roomTemperatureUnit));
    auto* daylight = new SimSlider(
        QStringLiteral("room-lux"), t.roomChangeDaylight, static_cast<int>(RoomModel::minLux),
        static_cast<int>(RoomModel::maxLux), [room] { return static_cast<int>(room->lux()); },
        [room](int value) { room->setLux(value); }, sliderWidth, unitOnValuesLine(t.roomLuxUnit));
    for (SimSlider* slider : {temperature, daylight}) wrapLabel(slider);
    row->addWidget(temperature, 0, Qt::AlignTop);
    // Apart like the button columns, so the two sliders' texts never read as one line.
    row->addSpacing(columnGap);
    row->addWidget(daylight, 0, Qt::AlignTop);

    row->addSpacing(columnGap);
    row->addLayout(commandColumn({{t.roomLightOn, room::lampSlot, room::switchOn}, {t.roomLightOff, room::lampSlot, 0}}));
    row->addSpacing(columnGap);
    row->addLayout(commandColumn({{t.roomAcOn, room::airConditionerSlot, room::switchOn},
                           {t.roomAcOff, room::airConditionerSlot, 0}}));
    row->addSpacing(columnGap);
    row->addLayout(commandColumn({{t.roomCurtainUp, room::curtainMotorSlot, room::curtainUp},
                           {t.roomCurtainStop, room::curtainMotorSlot, room::curtainStop},
                           {t.roomCurtainDown, room::curtainMotorSlot, room::curtainDown}}));
    row->addStretch();
}

}  // namespace corvane

#include "simulations/self_driving/self_driving_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/l10n/app_localizations.h"
#include "simulations/kit/controls/command_button.h"
#include "simulations/kit/sim_scope.h"
#include "simulations/self_driving/self_driving_slots.h"

namespace corvane {
namespace {

using namespace self_driving;

constexpr int columnGap = 18;
constexpr int itemGap = 4;
constexpr int sliderWidth = 220;
constexpr int valueWidth = 44;
// Slider positions per degree: fine enough for the thumb to glide instead of snapping.
constexpr int positionsPerDegree = 100;

QLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

CommandButton* commandButton(const QString& label, const char* id, int slot, int value, QWidget* parent) {
    auto* button = new CommandButton(label, slot, value, parent);
    button->setObjectName(QString::fromLatin1(id));
    return button;
}

// Heading above, content below, both at the column's start.
QVBoxLayout* column(QLabel* title, QLayout* content) {
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(itemGap);
    layout->addWidget(title, 0, Qt::AlignLeft);
    layout->addLayout(content);
    layout->addStretch();
    return layout;
}

// The steering wheel of the panel: a slider whose right side steers right, the angle the
// car is told to take, and a button that straightens the wheels. The slot holds positive
// angles for left turns, so the slider stands at the negative of the slot.
class SteeringControl final : public QWidget {
public:
    explicit SteeringControl(QWidget* parent) : QWidget(parent) {
        m_slider = new QSlider(Qt::Horizontal, this);
        m_slider->setObjectName(QStringLiteral("steer-slider"));
        m_slider->setFixedWidth(sliderWidth);
        m_slider->setRange(steeringMin * positionsPerDegree, steeringMax * positionsPerDegree);
        m_slider->setSingleStep(positionsPerDegree);
        m_slider->setPageStep(10 * positionsPerDegree);
        connect(m_slider, &QSlider::valueChanged, this, [this](int position) { steerTo(position); });
        // While the thumb is held it stays under the pointer; on release it settles on the slot.
        connect(m_slider, &QSlider::sliderReleased, this, [this] { refresh(); });

        m_value = new QLabel(this);
        m_value->setObjectName(QStringLiteral("steer-value"));
        m_value->setFixedWidth(valueWidth);
        m_value->setAlignment(Qt::AlignCenter);

        const AppLocalizations& t = AppLocalizations::current();
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(itemGap);
        row->addWidget(m_slider);
        row->addWidget(m_value);
        row->addWidget(commandButton(t.selfDrivingSteerStraight, "steer-zero", steeringSlot, 0, this));
        refresh();
        SimScope::followWhenShown(this, [this] { refresh(); });
    }

private:
    // The steering slot clamped to the car's limits, as the car itself takes it.
    int angle() const {
        const SimScope* scope = SimScope::find(this);
        const int wanted = scope != nullptr ? scope->model().memory().read(steeringSlot) : 0;
        return std::clamp(wanted, steeringMin, steeringMax);
    }

    void refresh() {
        const int degrees = angle();
        m_value->setText(QString::number(degrees) + AppLocalizations::current().selfDrivingDegreeUnit);
        if (!m_slider->isSliderDown()) {
            const QSignalBlocker quiet(m_slider);
            m_slider->setValue(-degrees * positionsPerDegree);
        }
    }

    void steerTo(int position) {
        const long degrees = std::lround(static_cast<double>(position) / positionsPerDegree);
        SimScope::read(this).memory().write(steeringSlot, -degrees);
    }

    QSlider* m_slider = nullptr;
    QLabel* m_value = nullptr;
};

}  // namespace

SelfDrivingControls::SelfDrivingControls(QWidget* parent) : QWidget(parent) {
    const AppLocalizations& t = AppLocalizations::current();

    auto* driveButtons = new QHBoxLayout;
    driveButtons->setContentsMargins(0, 0, 0, 0);
    driveButtons->setSpacing(itemGap);
    driveButtons->addWidget(commandButton(t.selfDrivingForward, "drive-forward", driveSlot, driveForward, this));
    driveButtons->addWidget(commandButton(t.selfDrivingStop, "drive-stop", driveSlot, driveStop, this));
    driveButtons->addWidget(commandButton(t.selfDrivingBackward, "drive-backward", driveSlot, driveBackward, this));

    auto* steering = new QHBoxLayout;
    steering->setContentsMargins(0, 0, 0, 0);
    steering->addWidget(new SteeringControl(this));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(columnGap);
    row->addLayout(column(heading(t.selfDrivingDirection, this), driveButtons));
    row->addLayout(column(heading(t.selfDrivingSteeringAngle, this), steering));
    row->addStretch();
}

}  // namespace corvane

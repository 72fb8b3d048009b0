/*
 * Builds a labelled slider whose QSlider works in hundredths of a unit. Moves are rounded to whole
 * units and handed to the setter. Refresh pulls the getter's value, clamps it, and updates the
 * label and, unless the thumb is held, the position; it runs at construction and through
 * SimScope::followWhenShown.
 */
#include "simulations/kit/controls/sim_slider.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "simulations/kit/sim_scope.h"

namespace corvane {

SimSlider::SimSlider(const QString& objectName, QString label, int minimum, int maximum,
                     std::function<int()> getter, std::function<void(int)> setter, double width, QString unit,
                     QWidget* parent)
    : QWidget(parent),
      m_label(std::move(label)),
      m_minimum(minimum),
      m_maximum(maximum),
      m_getter(std::move(getter)),
      m_setter(std::move(setter)),
      m_unit(std::move(unit)),
      m_text(new QLabel(this)),
      m_slider(new QSlider(Qt::Horizontal, this)) {
    setObjectName(objectName);
    setFixedWidth(static_cast<int>(std::lround(width)));

    QFont font = m_text->font();
    font.setPixelSize(12);
    m_text->setFont(font);

    // Example: a range of 16 to 30 becomes slider positions 1600 to 3000.
    m_slider->setRange(m_minimum * resolution, m_maximum * resolution);
    m_slider->setSingleStep(resolution);
    m_slider->setPageStep(resolution);
    connect(m_slider, &QSlider::valueChanged, this, &SimSlider::onSliderMoved);
    // While the thumb is held it stays under the pointer; on release it settles on the
    // model's value.
    connect(m_slider, &QSlider::sliderReleased, this, &SimSlider::refresh);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_text, 0, Qt::AlignLeft);
    layout->addWidget(m_slider);
    refresh();
    SimScope::followWhenShown(this, [this] { refresh(); });
}

void SimSlider::refresh() {
    m_shown = std::clamp(m_getter(), m_minimum, m_maximum);
    m_text->setText(m_label + QStringLiteral(": ") + QString::number(m_shown) + m_unit);
    if (!m_slider->isSliderDown()) {
        // Setting the position quietly keeps a refresh from calling the setter back with the value
        // it just read.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(m_shown * resolution);
    }
}

void SimSlider::onSliderMoved(int position) {
    // Example: position 2349 gives 23.49, which rounds to 23; 2350 rounds half away from zero to
    // 24.
    m_setter(static_cast<int>(std::lround(double(position) / resolution)));
}

}  // namespace corvane

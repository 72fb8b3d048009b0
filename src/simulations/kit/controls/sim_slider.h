#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QSlider;

namespace corvane {

// A labelled continuous slider for a quantity of the model ("Hedef: 24 C"). It shows the
// model's value and hands the nearest whole number to the model while it is dragged; the
// shown value follows the model at its next notification.
class SimSlider final : public QWidget {
    Q_OBJECT

public:
    SimSlider(const QString& objectName, QString label, int minimum, int maximum,
              std::function<int()> getter, std::function<void(int)> setter, double width = 180,
              QString unit = QString(), QWidget* parent = nullptr);

    // The value shown: the getter's value clamped to the range.
    int shownValue() const { return m_shown; }
    QSlider* slider() const { return m_slider; }
    QLabel* label() const { return m_text; }

    // Slider positions per whole unit: fine enough to feel continuous.
    static constexpr int resolution = 100;

private:
    void refresh();
    void onSliderMoved(int position);

    QString m_label;
    int m_minimum;
    int m_maximum;
    std::function<int()> m_getter;
    std::function<void(int)> m_setter;
    QString m_unit;
    QLabel* m_text;
    QSlider* m_slider;
    int m_shown = 0;
};

}  // namespace corvane

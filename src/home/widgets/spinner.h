#pragma once

#include <QTimer>
#include <QWidget>

namespace corvane {

// A spinning arc that says "loading". It turns only while it is visible, so a hidden one
// costs nothing.
class Spinner : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(int diameter, QColor color, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_diameter;
    QColor m_color;
    int m_angle = 0;
    QTimer m_timer;
};

}  // namespace corvane

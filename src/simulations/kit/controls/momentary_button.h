#pragma once

#include <QSizeF>
#include <QString>
#include <QWidget>
#include <optional>

namespace corvane {

enum class MomentaryButtonStyle { flat, panel };

// A device button that is on while held: it writes 1 into its slot on press and 0 on
// release or when the press is cancelled. The label is laid out at the button's logical
// size and the whole look scales uniformly with the widget, so the same button serves on
// the scene (placed and scaled by the scene view) and in a panel (at its own size).
class MomentaryButton final : public QWidget {
    Q_OBJECT

public:
    MomentaryButton(QString label, int slot, std::optional<int> lampSlot, QSizeF size, double fontSize,
                    MomentaryButtonStyle style, QWidget* parent = nullptr);

    bool isPressed() const { return m_pressed; }
    // Lit while the lamp slot reads exactly 1.
    bool isLit() const;
    // Ends a press in progress as a release would; does nothing when not pressed.
    void cancel();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void press();
    void followLamp();

    QString m_label;
    int m_slot;
    std::optional<int> m_lampSlot;
    QSizeF m_size;
    double m_fontSize;
    MomentaryButtonStyle m_style;
    bool m_pressed = false;
    // The lamp as the last paint showed it.
    bool m_shownLit = false;
};

}  // namespace corvane

#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace corvane {

// A button of the simulation's menu bar: an icon and a label, or in compact form the icon
// alone with the label as tooltip and accessible name. Square corners; a light yellow
// background marks a button whose mode is on (manual controls shown, always on top).
class MenuButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr QRgb highlightColor = 0xFFFFFFE0;
    static constexpr int iconExtent = 16;
    static constexpr int barHeight = 34;

    MenuButton(const QPixmap& icon, const QString& label, QWidget* parent = nullptr);

    void setIconPixmap(const QPixmap& icon);
    void setLabel(const QString& label);
    QString label() const { return text(); }

    void setHighlighted(bool on);
    bool isHighlighted() const { return m_highlighted; }

    void setCompact(bool on);
    bool isCompact() const { return m_compact; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void applyForm();

    QPixmap m_icon;
    bool m_highlighted = false;
    bool m_compact = false;
    bool m_hovered = false;
};

}  // namespace corvane

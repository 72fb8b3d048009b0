#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QString>
#include <functional>

#include "home/widgets/launcher_palette.h"

namespace corvane {

// A font of `points` size on top of the widget's own, optionally bold.
QFont launcherFont(const QWidget& widget, qreal points, bool bold = false);
// Sets a label's text colour through its palette (the launcher draws on dark panels).
void setTextColor(QWidget& widget, QColor color);
// A label in the launcher's style: size in points, colour, weight.
QLabel* launcherLabel(const QString& text, qreal points, QColor color, QWidget* parent, bool bold = false);

// The picture at `path` fitted into a square `side` logical pixels wide, its proportions kept,
// at the device's pixel ratio so it stays sharp; null when the file cannot be read.
QPixmap squarePixmap(const QString& path, int side, qreal devicePixelRatio);

// A left click as the launcher's clickable texts, tiles and panels take it: pressed with the left
// button and released with it inside the widget, so a press dragged off and let go elsewhere
// does nothing.
class LeftClick {
public:
    void press(const QMouseEvent& event);
    // True when this release ends a click on `widget`.
    bool release(const QMouseEvent& event, const QWidget& widget);
    bool pressed() const { return m_pressed; }

private:
    bool m_pressed = false;
};

// A piece of text that acts as a link: underlined in its own colour, the hand pointer over
// it, and a click (press and release on it with the left button) runs the action.
class LinkText : public QLabel {
    Q_OBJECT

public:
    LinkText(const QString& text, std::function<void()> action, QWidget* parent = nullptr, qreal points = 13,
             QColor color = QColor::fromRgba(launcher_palette::accent));

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_action;
    LeftClick m_click;
};

// A titled panel: the panel colour, corners rounded by 6, an inner margin of 10, the title
// (13 points, muted), a gap of 6, then the child. It is only as tall as its content.
class DarkPanel : public QFrame {
    Q_OBJECT

public:
    DarkPanel(const QString& title, QWidget* child, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A vertically scrolling area without a frame or a background of its own, so the dark panel
// it stands on shows through; `content` fills its width.
QScrollArea* transparentScroller(QWidget* content, QWidget* parent);

// Paints the rounded panel background shared by the launcher's boxes.
void paintPanelBackground(QWidget& widget, QColor color, qreal radius = 6);

}  // namespace corvane

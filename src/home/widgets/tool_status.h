#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include "home/home_scope.h"
#include "home/widgets/common.h"

namespace corvane {

// One tool's line in the workspace panel ("tool-cpp", "tool-python"): an icon and one line
// of text for checking, installed (green, the version and path as tooltip) or missing
// (amber and underlined; a click opens the installation instructions). Follows the
// toolchain controller.
class ToolStatus : public QWidget {
    Q_OBJECT

public:
    ToolStatus(const HomeScope& scope, ToolKind kind, QWidget* parent = nullptr);

    // What the line shows now, and in which colour.
    const QString& text() const { return m_text; }
    QColor color() const { return m_color; }

    // The click on a missing tool's line; completes when its message, if any, has closed.
    QCoro::Task<> openGuide();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();

    const HomeScope& m_scope;
    ToolKind m_kind;
    ToolState m_state = ToolState::missing;
    QString m_text;
    QColor m_color;
    LeftClick m_click;
};

}  // namespace corvane

#pragma once

#include <QWidget>

#include "home/home_scope.h"

namespace corvane {

// The strip along the bottom: the maker's logo and web address, a separator, the state of
// the connection to the service host (redrawn alone when it changes), and at the right end
// the place of the update status.
class StatusBar : public QWidget {
    Q_OBJECT

public:
    StatusBar(const HomeScope& scope, const QString& assetRoot, QWidget* parent = nullptr);

    // The right end, holding the update status.
    QWidget* rightEnd() const { return m_rightEnd; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_rightEnd = nullptr;
};

}  // namespace corvane

#pragma once

#include <QImage>
#include <QUrl>
#include <QWidget>

#include "home/home_scope.h"

namespace corvane {

// The selected simulation's showcase picture, loaded over the network and scaled to fit
// the box with its proportions kept, centred. Empty while it loads, when it cannot be
// loaded, and without an address that has a scheme.
class ShowcasePanel : public QWidget {
    Q_OBJECT

public:
    ShowcasePanel(const HomeScope& scope, const QString& language, QWidget* parent = nullptr);

    // The picture shown now; null while empty.
    const QImage& picture() const { return m_picture; }

Q_SIGNALS:
    // A picture arrived (or the box was emptied); tests wait for it.
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    QCoro::Task<> load(QUrl address);

    const HomeScope& m_scope;
    QString m_language;
    QUrl m_address;
    QImage m_picture;
};

}  // namespace corvane

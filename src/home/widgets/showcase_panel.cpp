/*
 * Shows the selected simulation's showcase picture. refresh runs on every catalog change and
 * accepts only an address with a scheme, then starts an asynchronous load. load keeps its result
 * only if the panel still exists and still wants that address. paintEvent fills the rounded panel
 * and draws the picture fitted and centred.
 */
#include "home/widgets/showcase_panel.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "home/widgets/common.h"
#include "home/widgets/launcher_palette.h"

namespace corvane {

ShowcasePanel::ShowcasePanel(const HomeScope& scope, const QString& language, QWidget* parent)
    : QWidget(parent), m_scope(scope), m_language(language) {
    setObjectName(QStringLiteral("showcase-panel"));
    connect(&m_scope.catalog, &CatalogController::changed, this, &ShowcasePanel::refresh);
    refresh();
}

void ShowcasePanel::refresh() {
    const std::optional<DocVidContent>& content = m_scope.catalog.content();
    QUrl address;
    if (content) {
        if (const std::optional<QString>& text = content->showcase(m_language)) {
            const QUrl parsed(*text);
            if (parsed.isValid() && !parsed.scheme().isEmpty()) address = parsed;
        }
    }
    // Nothing happens when the address is unchanged and its picture has arrived, or when there is
    // no address. An unchanged address whose picture has not arrived starts another load.
    if (address == m_address && (!m_picture.isNull() || address.isEmpty())) return;
    m_address = address;
    m_picture = QImage();
    update();
    Q_EMIT pictureChanged();
    if (!address.isEmpty()) load(address);
}

QCoro::Task<> ShowcasePanel::load(QUrl address) {
    QPointer<ShowcasePanel> self(this);
    std::optional<QImage> image = co_await m_scope.services.pictures->load(address);
    // Another simulation may have been chosen while this one loaded.
    if (!self || m_address != address || !image) co_return;
    m_picture = std::move(*image);
    update();
    Q_EMIT pictureChanged();
}

void ShowcasePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(shape, QColor::fromRgba(launcher_palette::panel));
    if (m_picture.isNull()) return;
    painter.setClipPath(shape);
    // For example, an 800 by 400 picture in a 300 by 300 box becomes 300 by 150 and sits 75 pixels
    // down.
    const QSizeF fitted = QSizeF(m_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.drawImage(target, m_picture);
}

}  // namespace corvane

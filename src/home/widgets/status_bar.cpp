/*
 * Builds the bottom strip from left to right: the logo image, a link showing the service host, a
 * separator and a connection indicator, then a stretch and a right-end container holding an
 * UpdateStatus. The private ConnectionState widget listens to the client's status object and
 * relabels and repaints itself on each change, so only it is redrawn. The strip itself only fills
 * its background.
 */
#include "home/widgets/status_bar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "core/l10n/app_localizations.h"
#include "home/widgets/common.h"
#include "home/widgets/launcher_palette.h"
#include "home/widgets/update_dialog.h"

namespace corvane {
namespace {

constexpr int barHeight = 26;
constexpr int logoHeight = 16;

// A filled circle 8 across, a gap of 4 and "Bağlantı: <state>"; follows the client's status.
class ConnectionState : public QWidget {
public:
    // Keeps a reference to the status object, which must outlive this widget. The constructor
    // calls refresh once so the first text and colour appear before any change arrives.
    ConnectionState(ConnectionStatus& status, QWidget* parent) : QWidget(parent), m_status(status) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 0, 0, 0);  // the circle is painted in this margin
        row->setSpacing(0);
        m_text = launcherLabel(QString(), 11, QColor::fromRgba(launcher_palette::mutedText), this);
        m_text->setObjectName(QStringLiteral("connection-status"));
        row->addWidget(m_text);
        connect(&m_status, &ConnectionStatus::changed, this, &ConnectionState::refresh);
        refresh();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(circleColor());
        // The circle sits in the 12-pixel left margin, 8 wide, leaving the 4-pixel gap before the
        // text. Its top is half the height less 4, which centres it vertically: at a height of 26
        // the top is 9.
        painter.drawEllipse(QRectF(0, height() / 2.0 - 4, 8, 8));
    }

private:
    QColor circleColor() const {
        switch (m_status.value()) {
        case ConnectionStatus::Value::ok:
            return QColor::fromRgba(launcher_palette::connectionOk);
        case ConnectionStatus::Value::error:
            return QColor::fromRgba(launcher_palette::connectionError);
        case ConnectionStatus::Value::unknown:
            break;
        }
        // Unknown, and any value outside the three cases, ends here with the muted colour.
        return QColor::fromRgba(launcher_palette::mutedText);
    }

    QString word() const {
        const AppLocalizations& texts = AppLocalizations::current();
        switch (m_status.value()) {
        case ConnectionStatus::Value::ok:
            return texts.connectionOk;
        case ConnectionStatus::Value::error:
            return texts.connectionError;
        case ConnectionStatus::Value::unknown:
            break;
        }
        return texts.connectionUnknown;
    }

    void refresh() {
        m_text->setText(AppLocalizations::current().connectionStatus + word());
        // Setting the label's text does not repaint the painted circle, so update() schedules that
        // for the new colour.
        update();
    }

    ConnectionStatus& m_status;
    QLabel* m_text = nullptr;
};

}  // namespace

StatusBar::StatusBar(const HomeScope& scope, const QString& assetRoot, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("status-bar"));
    setFixedHeight(barHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(0);

    auto* logo = new QLabel(this);
    const QImage picture(assetRoot + QStringLiteral("/assets/images/common/torvel_logo.png"));
    if (!picture.isNull()) {
        // The image is scaled to 16 times the screen ratio and then tagged with that ratio. At
        // ratio 2, for example, a 32-pixel-high bitmap shows 16 logical pixels high yet sharp. If
        // the file does not load, the label stays empty but still takes its place in the row.
        const qreal ratio = devicePixelRatioF();
        QPixmap pixmap = QPixmap::fromImage(
            picture.scaledToHeight(qRound(logoHeight * ratio), Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(ratio);
        logo->setPixmap(pixmap);
    }
    row->addWidget(logo);
    row->addSpacing(8);

    // The maker's address is the service host's own: a school that hosts its own shows its own.
    const QUrl base = scope.services.endpoints.baseUrl();
    // QUrl::port() is -1 when the URL names no port, so a port appears only when given, as
    // host:8443.
    const QString address = base.port() > 0 ? base.host() + QLatin1Char(':') + QString::number(base.port()) : base.host();
    // The click handler holds a copy of the URL but refers to the scope, which must outlive the
    // bar.
    auto* link = new LinkText(address, [&scope, base] { scope.services.openUrl(base); }, this, 11);
    link->setObjectName(QStringLiteral("maker-link"));
    row->addWidget(link);

    auto* separator = launcherLabel(QStringLiteral("|"), 11, QColor::fromRgba(launcher_palette::mutedText), this);
    row->addSpacing(10);
    row->addWidget(separator);
    row->addSpacing(10);
    row->addWidget(new ConnectionState(scope.services.api->status(), this));
    row->addStretch(1);

    m_rightEnd = new QWidget(this);
    m_rightEnd->setObjectName(QStringLiteral("status-right-end"));
    auto* end = new QHBoxLayout(m_rightEnd);
    end->setContentsMargins(0, 0, 0, 0);
    end->addWidget(new UpdateStatus(scope.update, m_rightEnd));
    row->addWidget(m_rightEnd);
}

void StatusBar::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor::fromRgba(launcher_palette::sidebarBackground));
}

}  // namespace corvane

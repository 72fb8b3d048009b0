#include "app/frame/app_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>

#include "core/storage/settings_keys.h"

namespace corvane {
namespace {

constexpr int titleStripHeight = 40;
constexpr int minimumVisibleWidth = 120;
constexpr int minimumVisibleHeight = 30;
constexpr int minimumStoredExtent = 100;

QPoint centredTopLeft(const QSize& size) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {0, 0};
    const QRect area = screen->availableGeometry();
    return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2};
}

}  // namespace

AppWindow::AppWindow(QString name, std::shared_ptr<SettingsStore> settings)
    : m_name(std::move(name)), m_settings(std::move(settings)) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QCoro::Task<AppWindow*> AppWindow::init(QSize defaultSize, QString name, QSize minimumSize,
                                        std::shared_ptr<SettingsStore> settings, QString title,
                                        ScreenLister screens) {
    const QString key = SettingsKeys::window(name);
    const std::optional<QRect> saved = parseBounds(co_await settings->getString(key));

    auto* window = new AppWindow(std::move(name), std::move(settings));
    if (saved && !isOnScreen(*saved, screens())) window->m_centred = true;

    const QSize size = (saved ? saved->size() : defaultSize).expandedTo(minimumSize);
    window->setMinimumSize(minimumSize);
    window->resize(size);
    window->setWindowTitle(title);
    window->move(saved && !window->m_centred ? saved->topLeft() : centredTopLeft(size));
    window->show();
    window->raise();
    window->activateWindow();
    co_return window;
}

void AppWindow::setContent(QWidget* content) {
    if (m_content) {
        layout()->removeWidget(m_content);
        delete m_content;
    }
    m_content = content;
    if (!content) return;
    layout()->addWidget(content);
    // A child added to a shown window would otherwise only appear at the next turn of the
    // event loop.
    content->show();
}

void AppWindow::addCloseHook(CloseHook hook) {
    m_closeHooks.push_back([hook = std::move(hook)]() -> QCoro::Task<> {
        hook();
        co_return;
    });
}

void AppWindow::addAsyncCloseHook(AsyncCloseHook hook) { m_closeHooks.push_back(std::move(hook)); }

QCoro::Task<> AppWindow::setAlwaysOnTop(bool on) {
    const Qt::WindowFlags flags = on ? windowFlags() | Qt::WindowStaysOnTopHint
                                     : windowFlags() & ~Qt::WindowStaysOnTopHint;
    // QWidget::setWindowFlags() on a shown window recreates and hides it; telling the native
    // window directly keeps it in place, and the override keeps the widget's view in step.
    overrideWindowFlags(flags);
    if (QWindow* native = windowHandle()) native->setFlags(flags);
    co_return;
}

bool AppWindow::isAlwaysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

QRect AppWindow::currentBounds() const { return {pos(), size()}; }

std::optional<QRect> AppWindow::parseBounds(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QStringList parts = text->split(QLatin1Char(','));
    if (parts.size() != 4) return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok) return std::nullopt;
    }
    if (values[2] < minimumStoredExtent || values[3] < minimumStoredExtent) return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

QString AppWindow::formatBounds(const QRectF& bounds) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(std::lround(bounds.left()))
        .arg(std::lround(bounds.top()))
        .arg(std::lround(bounds.width()))
        .arg(std::lround(bounds.height()));
}

bool AppWindow::isOnScreen(const QRect& bounds, const std::vector<QRect>& areas) {
    if (areas.empty()) return true;
    const QRect strip(bounds.left(), bounds.top(), bounds.width(), titleStripHeight);
    for (const QRect& area : areas) {
        const QRect overlap = strip.intersected(area);
        if (overlap.width() >= minimumVisibleWidth && overlap.height() >= minimumVisibleHeight) return true;
    }
    return false;
}

std::vector<QRect> AppWindow::visibleScreens() {
    std::vector<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect available = screen->availableGeometry();
        areas.push_back(available.isValid() ? available : screen->geometry());
    }
    return areas;
}

void AppWindow::closeEvent(QCloseEvent* event) {
    if (m_closeApproved) {
        event->accept();
        return;
    }
    event->ignore();
    if (m_closing) return;
    m_closing = true;
    onWindowClose();
}

QCoro::Task<> AppWindow::onWindowClose() {
    QPointer<AppWindow> self(this);
    if (m_boundsSaving) {
        try {
            co_await m_settings->setString(SettingsKeys::window(m_name), formatBounds(currentBounds()));
        } catch (...) {
            // A store that cannot save must never keep the user from closing the window.
        }
    }
    // Index loop: the hooks stay in the window, which lives until the last of them is done.
    for (std::size_t i = 0; self && i < m_closeHooks.size(); ++i) {
        try {
            co_await m_closeHooks[i]();
        } catch (...) {
            // A failing clean-up step must not keep the later ones from running.
        }
    }
    if (!self) co_return;
    Q_EMIT closed();
    m_closeApproved = true;
    // Queued: when nothing above had to wait, we are still inside the close request that
    // started all this, and Qt ignores a close from within its own close handling.
    QMetaObject::invokeMethod(this, [this] { QWidget::close(); }, Qt::QueuedConnection);
}

}  // namespace corvane

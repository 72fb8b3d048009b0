#pragma once

#include <QCoro/QCoroTask>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/storage/settings_store.h"

namespace corvane {

// The one native window of a process. It opens at the bounds saved under its name (or
// centred at its default size), and it intercepts close requests so that the bounds are
// saved and the owner's clean-up steps run, once and in order, before the window goes.
//
// Bounds are the frame's top-left corner (what move() and pos() use) and the client size
// (what resize() and size() use): both can be read and applied the same way on every
// platform, before and after the window manager has decorated the window, so a saved
// window comes back exactly where and as large as it was.
class AppWindow : public QWidget {
    Q_OBJECT

public:
    // The areas of the displays not covered by task bars, in logical pixels.
    using ScreenLister = std::function<std::vector<QRect>()>;
    using CloseHook = std::function<void()>;
    using AsyncCloseHook = std::function<QCoro::Task<>()>;

    // Creates, places and shows the window. The window deletes itself once it has closed.
    static QCoro::Task<AppWindow*> init(QSize defaultSize, QString name, QSize minimumSize,
                                        std::shared_ptr<SettingsStore> settings, QString title,
                                        ScreenLister screens = visibleScreens);

    const QString& name() const { return m_name; }
    SettingsStore& settings() const { return *m_settings; }

    // The screen shown in the window, filling it; replaces (and deletes) the previous one.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // Clean-up steps run in order of addition when the window closes, each awaited.
    void addCloseHook(CloseHook hook);
    void addAsyncCloseHook(AsyncCloseHook hook);

    // When off, closing leaves the saved bounds as they were.
    void setBoundsSaving(bool on) { m_boundsSaving = on; }
    bool boundsSaving() const { return m_boundsSaving; }
    // Saved bounds existed but no display showed enough of them, so the window was centred.
    bool isCentred() const { return m_centred; }
    bool isClosing() const { return m_closing; }

    QCoro::Task<> setAlwaysOnTop(bool on);
    bool isAlwaysOnTop() const;

    // The bounds as stored: frame position and client size.
    QRect currentBounds() const;

    // "left,top,width,height"; nothing for anything else, or a width or height below 100.
    static std::optional<QRect> parseBounds(const std::optional<QString>& text);
    // Each value to the nearest integer, halves away from zero.
    static QString formatBounds(const QRectF& bounds);
    // Whether the window's title strip (its top 40 rows) shows at least 120 by 30 on one of
    // the areas; true when no area is known.
    static bool isOnScreen(const QRect& bounds, const std::vector<QRect>& areas);
    static std::vector<QRect> visibleScreens();

Q_SIGNALS:
    // The close hooks have run and the window is about to go.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppWindow(QString name, std::shared_ptr<SettingsStore> settings);
    QCoro::Task<> onWindowClose();

    QString m_name;
    std::shared_ptr<SettingsStore> m_settings;
    std::vector<AsyncCloseHook> m_closeHooks;
    QWidget* m_content = nullptr;
    bool m_centred = false;
    bool m_boundsSaving = true;
    bool m_closing = false;
    // Set once the hooks have run, so the final close goes through.
    bool m_closeApproved = false;
};

}  // namespace corvane

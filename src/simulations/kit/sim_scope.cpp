/*
 * Lets widgets reach the shell's model by walking up their parents to a SimScope child. The scope
 * relays each model notification as changed(), and of() ties a widget's repaint or callback to
 * that signal. Widgets built before they are placed use a one-shot event filter that subscribes on
 * first show.
 */
#include "simulations/kit/sim_scope.h"

#include <QEvent>
#include <QWidget>
#include <stdexcept>

namespace corvane {
namespace {

// Waits on its widget for the first show, subscribes there and then goes away.
class FirstShowSubscriber final : public QObject {
public:
    FirstShowSubscriber(QWidget* widget, std::function<void()> onChange)
        : QObject(widget), m_widget(widget), m_onChange(std::move(onChange)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter is removed before subscribing, so a later show finds no filter and adds no
        // second subscription.
        if (watched == m_widget && event->type() == QEvent::Show) {
            m_widget->removeEventFilter(this);
            SimScope::of(m_widget, m_onChange);
            // Run once here so the control shows the model's present state without waiting for the
            // next notification.
            m_onChange();
            // deleteLater rather than delete, because this object is still inside its own
            // eventFilter call.
            deleteLater();
        }
        // Returning false lets the show event reach the widget as usual.
        return false;
    }

private:
    QWidget* m_widget;
    std::function<void()> m_onChange;
};

}  // namespace

SimScope::SimScope(SimulationModel& model, QObject* parent)
    : QObject(parent), m_model(model), m_listener(model.addListener([this] { Q_EMIT changed(); })) {}

SimScope::~SimScope() { m_model.removeListener(m_listener); }

SimScope* SimScope::find(const QWidget* widget) {
    // Only each ancestor's direct children are searched, so the nearest ancestor holding a scope
    // wins and scopes in sibling branches are never found.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (auto* scope = w->findChild<SimScope*>(QString(), Qt::FindDirectChildrenOnly)) return scope;
    return nullptr;
}

SimScope& SimScope::require(const QWidget* widget) {
    SimScope* scope = find(widget);
    if (scope == nullptr)
        throw std::logic_error("a simulation control was used outside a simulation shell: " +
                               (widget ? widget->objectName().toStdString() : std::string("null")));
    return *scope;
}

SimulationModel& SimScope::of(QWidget* widget) {
    SimScope& scope = require(widget);
    connect(&scope, &SimScope::changed, widget, static_cast<void (QWidget::*)()>(&QWidget::update),
            Qt::UniqueConnection);
    return scope.m_model;
}

SimulationModel& SimScope::of(QWidget* widget, std::function<void()> onChange) {
    SimScope& scope = require(widget);
    connect(&scope, &SimScope::changed, widget, std::move(onChange));
    return scope.m_model;
}

SimulationModel& SimScope::read(const QWidget* widget) { return require(widget).m_model; }

void SimScope::followWhenShown(QWidget* widget, std::function<void()> onChange) {
    new FirstShowSubscriber(widget, std::move(onChange));
}

}  // namespace corvane

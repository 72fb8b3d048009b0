#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace corvane {

// A modal message over `parent`'s window; completes when it has closed. Buttons, left to
// right: the optional action (a filled button that closes the message and then runs
// `onAction`, if given), then "Kapat"/"Close". A click beside the message closes it too.
QCoro::Task<> showMessage(QWidget* parent, QString message, std::optional<QString> actionLabel = std::nullopt,
                          std::function<void()> onAction = {});

}  // namespace corvane

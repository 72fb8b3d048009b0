#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace corvane {

// The whole window's content when a simulation cannot start: the message, centred, and a
// filled "Kapat"/"Close" button that runs the close action (the window's close).
class MessageScreen : public QWidget {
    Q_OBJECT

public:
    MessageScreen(QString message, std::function<void()> closeAction, QWidget* parent = nullptr);

    const QString& message() const { return m_message; }

private:
    QString m_message;
    std::function<void()> m_closeAction;
};

}  // namespace corvane

#pragma once

#include <QAbstractButton>

namespace corvane {

// An outlined panel button that sends one command: every click writes its value into its
// slot. It reads nothing back, so it does not follow the model.
class CommandButton final : public QAbstractButton {
    Q_OBJECT

public:
    CommandButton(const QString& label, int slot, int value, QWidget* parent = nullptr);

    int slot() const { return m_slot; }
    int value() const { return m_value; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void send();

    int m_slot;
    int m_value;
    bool m_hovered = false;
};

}  // namespace corvane

#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QWidget>

#include "home/update_controller.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace corvane {

// The modal dialog that announces a required update and follows its installation: the two
// versions, the download's progress, the last download failure, "Later" and "Update Now".
// It keeps no state of its own and refreshes whenever the controller changes. A click beside
// it does not close it, and nothing closes it while the update is busy.
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    UpdateDialog(UpdateController& update, QWidget* parent);

    // Opens the dialog over `parent`'s window and completes when it has closed. When one is
    // open there already, that one is raised and this completes at once.
    static QCoro::Task<> show(QWidget* parent, UpdateController& update);
    // QWidget's own show() stays reachable beside it.
    using QDialog::show;

public Q_SLOTS:
    void reject() override;

private:
    void refresh();

    UpdateController& m_update;
    QLabel* m_message = nullptr;
    QWidget* m_progressArea = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_progressText = nullptr;
    QWidget* m_failureArea = nullptr;
    QLabel* m_failure = nullptr;
    QPushButton* m_later = nullptr;
    QPushButton* m_now = nullptr;
};

// The status bar's update part: "Sürüm 2.1.5", the red "Güncelleme gerekli" marker while a
// newer version is known (a click opens the dialog), and the check button.
class UpdateStatus : public QWidget {
    Q_OBJECT
public:
    UpdateStatus(UpdateController& update, QWidget* parent = nullptr);

    // The check button's action: checks, then says how it went (a short notice, or the
    // dialog when an update turned up). Completes when any dialog it opened has closed.
    QCoro::Task<> checkNow();

private:
    void refresh();

    UpdateController& m_update;
    QLabel* m_badge = nullptr;
    QToolButton* m_check = nullptr;
};

// A short notice at the bottom of `anyWidget`'s window that goes by itself after a moment.
void showTransientNotice(QWidget* anyWidget, const QString& text);

}  // namespace corvane

#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>

#include "core/l10n/app_localizations.h"
#include "home/home_scope.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace corvane {

class Spinner;

// The message that tells how a creation ended: one line, or the heading, the number of
// failed files and up to ten of their paths, or the server's own words after a refusal.
QString workspaceOutcomeMessage(const WorkspaceOutcome& outcome, const AppLocalizations& texts);

// One language choice: a checkbox and its label on a row 32 high; a press anywhere on the
// row flips the choice. Disabled (while a creation runs), neither reacts.
class LanguageCheck : public QWidget {
    Q_OBJECT

public:
    LanguageCheck(const QString& label, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    void setValue(bool value);
    bool value() const { return m_value; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(bool)> m_onChanged;
    QCheckBox* m_box = nullptr;
    bool m_value = false;
};

// The workspace section of the home screen: the language choice with the tools' status on
// the left, the project folder with the buttons that open it on the right, and below them
// the button that creates the project folder, with the download's progress while it runs.
// Follows the workspace and the toolchain controllers.
class WorkspacePanel : public QWidget {
    Q_OBJECT

public:
    explicit WorkspacePanel(const HomeScope& scope, QWidget* parent = nullptr);

    // The create button's flow: pick a folder, create, tell the outcome. Completes when the
    // message has closed.
    QCoro::Task<> create();
    // Opens the folder in the code editor, or says why it could not.
    QCoro::Task<> openInVsCode(QString folder);

private:
    QWidget* buildLanguages();
    QWidget* buildFolder();
    QWidget* buildCreateRow();
    void refresh();

    const HomeScope& m_scope;
    LanguageCheck* m_cpp = nullptr;
    LanguageCheck* m_python = nullptr;
    QToolButton* m_recheck = nullptr;
    QLabel* m_path = nullptr;
    QToolButton* m_openFolder = nullptr;
    QPushButton* m_openEditor = nullptr;
    QPushButton* m_create = nullptr;
    Spinner* m_spinner = nullptr;
    QLabel* m_progress = nullptr;
};

}  // namespace corvane

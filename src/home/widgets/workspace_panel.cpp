/*
 * Builds the workspace area from three parts. The languages panel holds the two language checks,
 * the two tool lines and a recheck button. The folder panel holds the path and its open buttons,
 * and a final row holds the create button, spinner and progress. All state lives in the workspace
 * and toolchain controllers; each changed signal reruns refresh, which copies language values,
 * path, busy flag and counts into the widgets. User actions only call the controllers. The
 * coroutines create and openInVsCode wait for them and then show a message for the outcome, whose
 * text workspaceOutcomeMessage builds for a creation.
 */
#include "home/widgets/workspace_panel.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/frame/show_message.h"
#include "home/widgets/common.h"
#include "home/widgets/launcher_icons.h"
#include "home/widgets/launcher_palette.h"
#include "home/widgets/spinner.h"
#include "home/widgets/tool_status.h"

namespace corvane {
namespace {

constexpr int rowHeight = 32;
// At most this many failed file names are listed under a download failure.
constexpr int listedFailures = 10;
constexpr QRgb editorBlue = 0xFF007EF9;

QColor secondary() { return QColor::fromRgba(launcher_palette::mutedText); }
QColor primary() { return QColor::fromRgba(launcher_palette::lightText); }

QString manifestMessage(const WorkspaceManifestFailed& failure, const AppLocalizations& texts) {
    switch (failure.error) {
        case ManifestError::rejected: {
            // A rejection gives the fixed text first. When the server sent a message that is not
            // blank, it follows on a second line, trimmed and in the current locale.
            QStringList lines{texts.manifestRejected};
            const QString server =
                failure.serverMessage ? failure.serverMessage->of(texts.localeName).trimmed() : QString();
            if (!server.isEmpty()) lines << server;
            return lines.join(QLatin1Char('\n'));
        }
        case ManifestError::network: return texts.manifestNetwork;
        case ManifestError::clock: return texts.manifestClock;
        case ManifestError::mismatch:
        // Mismatch and signature share one text.
        case ManifestError::signature: return texts.manifestSignature;
    }
    // Reached only for a value outside the listed errors.
    return texts.manifestNetwork;
}

QString downloadMessage(const WorkspaceDownloadFailed& failure, const AppLocalizations& texts) {
    QStringList lines{texts.workspaceFailed};
    const auto& failed = failure.report.failed;
    if (!failed.empty()) {
        // The count covers every failed file, while the list stops after ten. With 14 failures,
        // for example, the count line reads 14 and ten names follow. listed++ compares before it
        // increments, so entries 0 to 9 pass and the eleventh check breaks.
        lines << QString::number(failed.size()) + texts.filesNotDownloaded;
        int listed = 0;
        for (const auto& entry : failed) {
            if (listed++ == listedFailures) break;
            // Each failed entry's first member is listed after a bullet.
            lines << QStringLiteral("• ") + entry.first;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QToolButton* iconButton(LauncherIcon icon, const QString& tooltip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    // Each icon is drawn at 18 pixels in the muted colour, and the hover tint is dropped while the
    // button is disabled.
    button->setIcon(QIcon(launcherIcon(icon, secondary(), 18)));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 4px; padding: 4px; }"
                                         "QToolButton:hover { background: rgba(255, 255, 255, 24); }"
                                         "QToolButton:disabled { background: transparent; }"));
    return button;
}

}  // namespace

QString workspaceOutcomeMessage(const WorkspaceOutcome& outcome, const AppLocalizations& texts) {
    if (std::holds_alternative<WorkspaceCreated>(outcome)) return texts.workspaceCreated;
    if (const auto* manifest = std::get_if<WorkspaceManifestFailed>(&outcome)) return manifestMessage(*manifest, texts);
    // Any outcome that is neither created nor a manifest failure is taken as
    // WorkspaceDownloadFailed.
    return downloadMessage(std::get<WorkspaceDownloadFailed>(outcome), texts);
}

LanguageCheck::LanguageCheck(const QString& label, std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)) {
    setFixedHeight(rowHeight);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_box = new QCheckBox(this);
    // The indicator's border takes the muted colour, and when checked the accent fills it.
    m_box->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 14px; height: 14px; border: 1px solid %1;"
                                        " border-radius: 3px; background: transparent; }"
                                        "QCheckBox::indicator:checked { background: %2; border-color: %2; }"
                                        "QCheckBox::indicator:disabled { border-color: #5a5e70; }")
                             .arg(secondary().name(), QColor::fromRgba(launcher_palette::accent).name()));
    row->addWidget(m_box);
    auto* text = launcherLabel(label, 13, primary(), this);
    row->addWidget(text);
    row->addStretch(1);
    // A box that is only ever set from the controller: its own click asks, and the
    // controller's answer sets it.
    connect(m_box, &QCheckBox::clicked, this, [this](bool checked) {
        // Undoes the toggle the QCheckBox made by itself, so if the controller refuses the request
        // the box keeps its old mark.
        m_box->setChecked(m_value);
        if (m_onChanged) m_onChanged(checked);
    });
}

void LanguageCheck::setValue(bool value) {
    m_value = value;
    m_box->setChecked(value);
}

void LanguageCheck::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A release that ends inside the enabled row asks for the opposite of the last value from the
    // controller. This makes a click on the label toggle just like a click on the box.
    if (isEnabled() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onChanged) {
        m_onChanged(!m_value);
    }
}

WorkspacePanel::WorkspacePanel(const HomeScope& scope, QWidget* parent) : QWidget(parent), m_scope(scope) {
    setObjectName(QStringLiteral("workspace-panel"));
    const AppLocalizations& texts = AppLocalizations::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* panels = new QHBoxLayout;
    panels->setSpacing(10);
    auto* languages = new DarkPanel(texts.selectLanguages, buildLanguages(), this);
    auto* folder = new DarkPanel(texts.selectedWorkspace, buildFolder(), this);
    // Side by side the two panels take the height of the taller one.
    for (DarkPanel* panel : {languages, folder}) panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Extra width is shared two to three between the languages panel and the folder panel.
    panels->addWidget(languages, 2);
    panels->addWidget(folder, 3);
    column->addLayout(panels);
    column->addWidget(buildCreateRow());

    // A change in either controller reruns refresh, and the first call fills the widgets before
    // any change arrives.
    connect(&scope.workspace, &WorkspaceController::changed, this, &WorkspacePanel::refresh);
    connect(&scope.toolchain, &ToolchainController::changed, this, &WorkspacePanel::refresh);
    refresh();
}

QWidget* WorkspacePanel::buildLanguages() {
    const AppLocalizations& texts = AppLocalizations::current();
    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    auto* checks = new QVBoxLayout;
    checks->setSpacing(0);
    WorkspaceController& workspace = m_scope.workspace;
    // The lambdas hold the workspace controller by reference, so it must outlive the checks.
    m_cpp = new LanguageCheck(texts.languageCpp, [&workspace](bool value) { workspace.setCpp(value); }, content);
    m_cpp->setObjectName(QStringLiteral("ws-cpp"));
    m_python = new LanguageCheck(texts.languagePython, [&workspace](bool value) { workspace.setPython(value); }, content);
    m_python->setObjectName(QStringLiteral("ws-python"));
    checks->addWidget(m_cpp);
    checks->addWidget(m_python);
    row->addLayout(checks);

    auto* tools = new QVBoxLayout;
    tools->setSpacing(0);
    tools->addWidget(new ToolStatus(m_scope, ToolKind::cpp, content));
    tools->addWidget(new ToolStatus(m_scope, ToolKind::python, content));
    row->addLayout(tools, 1);

    m_recheck = iconButton(LauncherIcon::refresh, texts.checkAgain, content);
    m_recheck->setObjectName(QStringLiteral("tool-recheck"));
    ToolchainController& toolchain = m_scope.toolchain;
    // Recheck only asks the toolchain controller. The tool lines update through its changed
    // signal, and refresh disables this button while a check runs.
    connect(m_recheck, &QToolButton::clicked, this, [&toolchain] { toolchain.check(); });
    row->addWidget(m_recheck, 0, Qt::AlignVCenter);
    return content;
}

QWidget* WorkspacePanel::buildFolder() {
    const AppLocalizations& texts = AppLocalizations::current();
    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    m_path = new QLabel(content);
    m_path->setObjectName(QStringLiteral("ws-path"));
    m_path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_path->setMinimumWidth(40);
    // An ignored width lets a long path shrink rather than widen the panel. The label keeps at
    // least 40 pixels, and its tooltip shows the whole path.
    m_path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_path, 1);

    m_openFolder = iconButton(LauncherIcon::folder, texts.openFolder, content);
    m_openFolder->setObjectName(QStringLiteral("ws-open-folder"));
    connect(m_openFolder, &QToolButton::clicked, this, [this] {
        // Does nothing while no folder is chosen.
        if (!m_scope.workspace.path()) return;
        // A file URL the system's file browser opens: "C:\x" becomes file:///C:/x on Windows.
        m_scope.services.openUrl(QUrl::fromLocalFile(QDir::fromNativeSeparators(*m_scope.workspace.path())));
    });
    row->addWidget(m_openFolder);

    m_openEditor = new QPushButton(QIcon(launcherIcon(LauncherIcon::code, QColor::fromRgba(editorBlue), 16)),
                                   texts.openInVsCode, content);
    m_openEditor->setObjectName(QStringLiteral("ws-open-vscode"));
    m_openEditor->setCursor(Qt::PointingHandCursor);
    m_openEditor->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 4px;"
                                               " padding: 4px 10px; background: transparent; }"
                                               "QPushButton:hover { background: rgba(0, 126, 249, 40); }")
                                    .arg(QColor::fromRgba(editorBlue).name()));
    m_openEditor->setFont(launcherFont(*m_openEditor, 12));
    connect(m_openEditor, &QPushButton::clicked, this, [this] {
        // openInVsCode takes the path by value, so the coroutine keeps its own copy even if the
        // controller's path changes.
        if (m_scope.workspace.path()) openInVsCode(*m_scope.workspace.path());
    });
    row->addWidget(m_openEditor);
    return content;
}

QWidget* WorkspacePanel::buildCreateRow() {
    const AppLocalizations& texts = AppLocalizations::current();
    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_create = new QPushButton(texts.createProjectFolder, content);
    m_create->setObjectName(QStringLiteral("ws-create"));
    m_create->setCursor(Qt::PointingHandCursor);
    m_create->setFont(launcherFont(*m_create, 13, true));
    m_create->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 5px;"
                                           " padding: 7px 16px; }"
                                           "QPushButton:hover { background: #2a93ff; }"
                                           "QPushButton:disabled { color: #8c90a0; background: #3a3f57; }")
                                .arg(QColor::fromRgba(launcher_palette::accent).name()));
    connect(m_create, &QPushButton::clicked, this, [this] { create(); });
    row->addWidget(m_create);
    // The spinner and the progress text are shown only while the workspace is busy, through
    // refresh.
    m_spinner = new Spinner(16, secondary(), content);
    m_spinner->setObjectName(QStringLiteral("ws-spinner"));
    row->addWidget(m_spinner);
    m_progress = launcherLabel(QString(), 11, secondary(), content);
    m_progress->setObjectName(QStringLiteral("ws-progress"));
    row->addWidget(m_progress);
    row->addStretch(1);
    return content;
}

void WorkspacePanel::refresh() {
    const AppLocalizations& texts = AppLocalizations::current();
    const WorkspaceController& workspace = m_scope.workspace;
    const bool busy = workspace.busy();

    m_cpp->setValue(workspace.cpp());
    m_python->setValue(workspace.python());
    m_cpp->setEnabled(!busy);
    m_python->setEnabled(!busy);
    // Recheck depends on the toolchain being busy, not the workspace.
    m_recheck->setEnabled(!m_scope.toolchain.running());

    const std::optional<QString>& path = workspace.path();
    // There are three cases. No path shows the not-selected text small and muted. An empty path
    // shows at 13 points but muted. Any other path shows in the light colour, with the path itself
    // as tooltip.
    if (!path) {
        m_path->setText(texts.notSelectedYet);
        m_path->setFont(launcherFont(*m_path, 11));
        setTextColor(*m_path, secondary());
        m_path->setToolTip(QString());
    } else {
        m_path->setText(*path);
        m_path->setFont(launcherFont(*m_path, 13));
        setTextColor(*m_path, path->isEmpty() ? secondary() : primary());
        m_path->setToolTip(*path);
    }
    // The folder and editor buttons appear only once the workspace reports it is ready.
    m_openFolder->setVisible(workspace.isReady());
    m_openEditor->setVisible(workspace.isReady());

    // Create needs at least one language and no work in progress.
    m_create->setEnabled((workspace.cpp() || workspace.python()) && !busy);
    m_spinner->setVisible(busy);
    m_progress->setVisible(busy);
    // The count text is set even while hidden. With done 3 and total 12 it ends in 3/12.
    m_progress->setText(texts.downloadingLibraries + QString::number(workspace.done()) + QLatin1Char('/') +
                        QString::number(workspace.total()));
}

QCoro::Task<> WorkspacePanel::create() {
    QPointer<WorkspacePanel> self(this);
    const HomeScope& scope = m_scope;
    // A cancelled picker gives no folder, and the task ends without showing anything.
    const std::optional<QString> folder =
        co_await scope.services.pickFolder(AppLocalizations::current().pickLibraryFolder);
    // The QPointer checks after each wait keep the task from touching a panel destroyed meanwhile.
    // The scope reference was copied into a local before the first wait.
    if (!self || !folder) co_return;
    const WorkspaceOutcome outcome = co_await scope.workspace.create(*folder);
    if (!self) co_return;
    co_await showMessage(this, workspaceOutcomeMessage(outcome, AppLocalizations::current()));
}

QCoro::Task<> WorkspacePanel::openInVsCode(QString folder) {
    QPointer<WorkspacePanel> self(this);
    const HomeScope& scope = m_scope;
    const VsCodeOpenOutcome outcome = co_await scope.services.openInEditor(std::move(folder));
    if (!self) co_return;
    const AppLocalizations& texts = AppLocalizations::current();
    switch (outcome.result) {
        case VsCodeOpenResult::opened: break;
        case VsCodeOpenResult::notInstalled:
            // The missing-editor message offers a button that opens the editor's download page.
            co_await showMessage(this, texts.vsCodeNotInstalled, texts.downloadVsCode,
                                 [&scope] { scope.services.openUrl(Endpoints::vsCodeDownload()); });
            break;
        case VsCodeOpenResult::failed:
            // A failure adds the outcome's own message when it has one, and nothing otherwise.
            co_await showMessage(this, texts.vsCodeOpenFailed + outcome.message.value_or(QString()));
            break;
    }
}

}  // namespace corvane

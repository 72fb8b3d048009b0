#pragma once

#include <QString>

namespace corvane {

// Every key the program stores. Keys are dotted lower-case names.
struct SettingsKeys {
    // "tr" or "en"; written only by the launcher's language switch.
    static QString language() { return QStringLiteral("language"); }
    // The bounds of the window named `name` ("main", a simulation id, "unknown").
    static QString window(const QString& name) { return QStringLiteral("window.") + name; }
    // Whether the slot inspector of the simulation `id` is open.
    static QString slotInspector(const QString& id) { return QStringLiteral("inspector.") + id; }
    static QString workspacePath() { return QStringLiteral("workspace.path"); }
    static QString workspaceCpp() { return QStringLiteral("workspace.cpp"); }
    static QString workspacePython() { return QStringLiteral("workspace.python"); }
};

}  // namespace corvane

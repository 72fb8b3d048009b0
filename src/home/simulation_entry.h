#pragma once

#include <QString>

namespace corvane {

// One simulation as the launcher offers it: what the sidebar shows, what the catalog asks
// the service host for, and the id a started simulation process gets.
struct SimulationEntry {
    QString id;
    int catalogIndex = 0;
    // Relative to the asset root.
    QString menuIcon;
    QString nameTr;
    QString nameEn;

    const QString& name(const QString& language) const {
        return language == QLatin1String("tr") ? nameTr : nameEn;
    }
    bool operator==(const SimulationEntry&) const = default;
};

}  // namespace corvane

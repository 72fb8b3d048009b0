#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <functional>
#include <optional>

#include "core/net/docvid_content.h"
#include "home/simulation_entry.h"

namespace corvane {

// The simulation chosen in the sidebar and its loaded documents, videos, header and
// showcase. Loads may overlap when the user clicks quickly from tile to tile: each load has
// a number, and only the newest may change the state, whichever reply arrives first.
class CatalogController : public QObject {
    Q_OBJECT

public:
    // Fetches the documents list of a catalog index; fails with NetworkException.
    using Fetch = std::function<QCoro::Task<DocVidContent>(int catalogIndex)>;

    explicit CatalogController(Fetch fetch, QObject* parent = nullptr);

    // Makes `entry` the selection and loads its content (again, when it was selected).
    QCoro::Task<> select(SimulationEntry entry);

    const std::optional<SimulationEntry>& selected() const { return m_selected; }
    const std::optional<DocVidContent>& content() const { return m_content; }
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }

Q_SIGNALS:
    void changed();

private:
    Fetch m_fetch;
    std::optional<SimulationEntry> m_selected;
    std::optional<DocVidContent> m_content;
    bool m_loading = false;
    bool m_failed = false;
    quint64 m_requestNumber = 0;
};

}  // namespace corvane

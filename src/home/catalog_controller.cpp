#include "home/catalog_controller.h"

#include <QPointer>

#include "core/net/api_client.h"

namespace corvane {

CatalogController::CatalogController(Fetch fetch, QObject* parent) : QObject(parent), m_fetch(std::move(fetch)) {}

QCoro::Task<> CatalogController::select(SimulationEntry entry) {
    const int index = entry.catalogIndex;
    m_selected = std::move(entry);
    m_content.reset();
    m_failed = false;
    m_loading = true;
    const quint64 thisLoad = ++m_requestNumber;
    Q_EMIT changed();

    QPointer<CatalogController> self(this);
    std::optional<DocVidContent> content;
    bool failed = false;
    try {
        content = co_await m_fetch(index);
    } catch (const NetworkException&) {
        failed = true;
    }
    // The launcher may have closed, or a newer selection taken over, while the reply was on its way.
    if (!self || m_requestNumber != thisLoad) co_return;
    m_content = std::move(content);
    m_failed = failed;
    m_loading = false;
    Q_EMIT changed();
}

}  // namespace corvane

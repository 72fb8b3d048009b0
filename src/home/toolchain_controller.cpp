#include "home/toolchain_controller.h"

#include <QPointer>
#include <exception>

#include "core/net/api_client.h"

namespace corvane {

ToolchainController::ToolchainController(FindTool findTool, FetchList fetchList, QObject* parent)
    : QObject(parent), m_findTool(std::move(findTool)), m_fetchList(std::move(fetchList)) {}

QString ToolchainController::guideKey(ToolKind kind) {
    return kind == ToolKind::python ? QStringLiteral("genel_pyh") : QStringLiteral("genel_c");
}

QCoro::Task<> ToolchainController::check() {
    if (m_running) co_return;
    m_running = true;
    Q_EMIT changed();

    QPointer<ToolchainController> self(this);
    // Both searches start before either is awaited, so they run at the same time; the
    // second is awaited even when the first failed, so that neither outlives the check.
    QCoro::Task<std::optional<ToolInfo>> python = m_findTool(ToolKind::python);
    QCoro::Task<std::optional<ToolInfo>> cpp = m_findTool(ToolKind::cpp);
    std::exception_ptr failure;
    std::optional<ToolInfo> pythonInfo;
    std::optional<ToolInfo> cppInfo;
    try {
        pythonInfo = co_await std::move(python);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        cppInfo = co_await std::move(cpp);
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (!self) co_return;
    if (!failure) {
        m_results[ToolKind::python] = std::move(pythonInfo);
        m_results[ToolKind::cpp] = std::move(cppInfo);
    }
    m_running = false;
    Q_EMIT changed();
    if (failure) std::rethrow_exception(failure);
}

ToolState ToolchainController::state(ToolKind kind) const {
    if (m_running) return ToolState::checking;
    return info(kind) ? ToolState::installed : ToolState::missing;
}

std::optional<ToolInfo> ToolchainController::info(ToolKind kind) const {
    const auto found = m_results.find(kind);
    return found == m_results.end() ? std::nullopt : found->second;
}

QCoro::Task<std::optional<DocVidItem>> ToolchainController::setupGuide(ToolKind kind) {
    if (!m_guides) {
        QPointer<ToolchainController> self(this);
        std::optional<DocVidContent> fetched;
        try {
            fetched = co_await m_fetchList(guidesIndex);
        } catch (const NetworkException&) {
            co_return std::nullopt;
        }
        if (!self) co_return std::nullopt;
        m_guides = std::move(fetched);
    }
    const auto entry = m_guides->entries.find(guideKey(kind));
    if (entry != m_guides->entries.end() && !entry->second.link.isEmpty()) {
        // A copy: QCoro moves from whatever co_return names, and the list stays cached.
        co_return std::optional<DocVidItem>(entry->second);
    }
    // A list without the entry may be a server being updated: ask again next time.
    m_guides.reset();
    co_return std::nullopt;
}

}  // namespace corvane

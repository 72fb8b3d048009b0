#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <functional>
#include <map>
#include <optional>

#include "core/net/docvid_content.h"
#include "core/platform/toolchain.h"

namespace corvane {

enum class ToolState { checking, installed, missing };

// Whether Python and the C/C++ compiler are installed, and where their installation
// instructions are. The instructions come from the service host's documents list 15000,
// fetched at the first need and kept while it holds a usable entry.
class ToolchainController : public QObject {
    Q_OBJECT

public:
    using FindTool = std::function<QCoro::Task<std::optional<ToolInfo>>(ToolKind kind)>;
    // Fetches a documents list by index; fails with NetworkException.
    using FetchList = std::function<QCoro::Task<DocVidContent>(int index)>;

    static constexpr int guidesIndex = 15000;

    ToolchainController(FindTool findTool, FetchList fetchList, QObject* parent = nullptr);

    // Searches both tools side by side; does nothing while a check runs. A failure of the
    // search itself ends the check and passes on.
    QCoro::Task<> check();

    ToolState state(ToolKind kind) const;
    std::optional<ToolInfo> info(ToolKind kind) const;
    bool running() const { return m_running; }

    // The installation instructions' entry ("genel_pyh", "genel_c"), or absent when the
    // list cannot be fetched or lacks a usable entry; never fails for transport reasons.
    QCoro::Task<std::optional<DocVidItem>> setupGuide(ToolKind kind);

    // The key of a kind's entry in the documents list.
    static QString guideKey(ToolKind kind);

Q_SIGNALS:
    void changed();

private:
    FindTool m_findTool;
    FetchList m_fetchList;
    std::map<ToolKind, std::optional<ToolInfo>> m_results;
    bool m_running = false;
    std::optional<DocVidContent> m_guides;
};

}  // namespace corvane

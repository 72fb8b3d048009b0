#include "core/net/docvid_service.h"

namespace corvane {

QCoro::Task<DocVidContent> DocVidService::fetch(int index) {
    // Built before the co_await: GCC 12 miscompiles braced lists inside coroutine awaits.
    FormFields fields;
    fields.emplace_back(QStringLiteral("ind"), QString::number(index));
    const QString text = co_await m_api.postForm(m_endpoints.docVid(), std::move(fields));
    co_return DocVidContent::parse(text);
}

}  // namespace corvane

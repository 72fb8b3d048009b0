#pragma once

#include <QCoro/QCoroTask>

#include "core/config/endpoints.h"
#include "core/net/api_client.h"
#include "core/net/docvid_content.h"

namespace corvane {

// Fetches a simulation's documents list (catalog index 0..3) or the setup guides (15000).
class DocVidService {
public:
    explicit DocVidService(ApiClient& api, Endpoints endpoints = Endpoints::configured())
        : m_api(api), m_endpoints(std::move(endpoints)) {}

    // Fails with NetworkException as ApiClient::postForm does; parsing never fails.
    QCoro::Task<DocVidContent> fetch(int index);

private:
    ApiClient& m_api;
    Endpoints m_endpoints;
};

}  // namespace corvane

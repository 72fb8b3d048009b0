/*
 * Starts a host with a certificate from a throwaway CA and checks that a client refuses it until
 * that CA is trusted. Once trusted, the same host serves its docs page and answers a manifest
 * request over HTTPS.
 */
#include <gtest/gtest.h>

#include "core/net/api_client.h"
#include "support/host_process.h"
#include "support/throwaway_ca.h"

namespace corvane {
namespace {

using testing::runTask;
using testing::ThrowAwayCa;
using testing::TrustedCa;

TEST(HostOverTls, ClientTalksHttpsToAHostItsCaVouchesFor) {
    const ThrowAwayCa ca;
    testing::HostProcess host({"--tls-cert", ca.hostCertificate(), "--tls-key", ca.hostKey()});
    ASSERT_EQ(host.baseUrl().scheme(), QStringLiteral("https"));

    {
        // This client is built before TrustedCa exists, so the handshake fails, the request throws
        // NetworkException and the client's status records an error.
        ApiClient untrusting;
        EXPECT_THROW(runTask(untrusting.getBytes(host.endpoints().webDocs())), NetworkException);
        EXPECT_EQ(untrusting.status().value(), ConnectionStatus::Value::error);
    }

    const TrustedCa trust(ca.caCertificate());
    ApiClient api;
    EXPECT_TRUE(runTask(api.getBytes(host.endpoints().webDocs())).contains("<html"));
    const nlohmann::ordered_json manifest = runTask(api.postJson(
        host.endpoints().getLibs(),
        {{QStringLiteral("kod"), QStringLiteral("12345678")}, {QStringLiteral("urun_id"), QStringLiteral("1")},
         {QStringLiteral("surumID"), QStringLiteral("arm64")}}));
    // The manifest's installer folder must itself point back at the TLS host on the loopback
    // address.
    EXPECT_TRUE(stringField(manifest, "setupdizin").value_or(QString()).startsWith(QStringLiteral("https://127.0.0.1:")));
    EXPECT_EQ(api.status().value(), ConnectionStatus::Value::ok);
}

}  // namespace
}  // namespace corvane

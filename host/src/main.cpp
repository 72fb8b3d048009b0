// corvane-host: the service host of Corvane's launcher. See hostUsage() for its switches.

#include <httplib.h>

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "guarded_server.h"
#include "host_options.h"
#include "manifest_signer.h"
#include "request_log.h"
#include "request_rules.h"
#include "routes.h"

#ifndef CORVANE_HOST_DEFAULT_CONTENT
#error "CORVANE_HOST_DEFAULT_CONTENT is set by host/CMakeLists.txt"
#endif

namespace {

using namespace corvane::host;

bool isWildcard(const std::string& address) {
    return address == "0.0.0.0" || address == "::" || address == "[::]";
}

std::string defaultPublicUrl(const HostOptions& options, int port) {
    const std::string scheme = options.tlsCertificate ? "https://" : "http://";
    const bool ipv6 = options.bind.find(':') != std::string::npos && !options.bind.starts_with('[');
    const std::string host = ipv6 ? "[" + options.bind + "]" : options.bind;
    return scheme + host + ":" + std::to_string(port) + "/";
}

// The longest request body read (the manifest request is a few dozen bytes).
constexpr std::size_t payloadLimit = 1024 * 1024;

RequestRules requestRules(const HostOptions& options) {
    RequestRules rules;
    rules.methods = {"GET", "HEAD", "POST"};
    if (options.testApi) rules.methods.push_back("DELETE");
    rules.payloadLimit = payloadLimit;
    return rules;
}

std::optional<TlsFiles> tlsFiles(const HostOptions& options) {
    if (!options.tlsCertificate) return std::nullopt;
    return TlsFiles{*options.tlsCertificate, *options.tlsKey};
}

std::optional<ManifestSigner> loadSigner(const HostOptions& options) {
    if (!options.key) {
        std::fprintf(stderr, "corvane-host: no --key given; manifest requests will be answered \"o\": false\n");
        return std::nullopt;
    }
    for (const auto& file : {options.key, options.keyPassphraseFile}) {
        if (!file) continue;
        if (const std::optional<std::string> warning = exposureWarning(*file)) {
            std::fprintf(stderr, "corvane-host: warning: %s\n", warning->c_str());
        }
    }
    return ManifestSigner::fromPemFile(*options.key, options.keyPassphraseFile);
}

// An exception while answering becomes a bare 500: its text may name files of this machine,
// which are no business of the client. The host's own log keeps it.
void answerFailure(const httplib::Request& request, httplib::Response& response, std::exception_ptr failure) {
    std::string what = "unknown failure";
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        what = exception.what();
    } catch (...) {
    }
    std::fprintf(stderr, "corvane-host: failure while answering \"%s %s\": %s\n", printable(request.method).c_str(),
                 printable(request.target).c_str(), printable(what).c_str());
    response = httplib::Response();
    response.status = 500;
}

int run(const HostOptions& options) {
    // SIGINT and SIGTERM are taken by one thread with sigwait; every other thread, the
    // server's workers included, inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that goes away mid-reply must not end the host.
    signal(SIGPIPE, SIG_IGN);

    const ContentFolder contentFolder(options.content);
    const ContentFolder publicFolder(options.content / "public");
    // A broken configuration is reported now, not at the first request.
    ManifestConfig::load(contentFolder.root(), publicFolder.root());

    LibraryManifest manifest(contentFolder.root(), publicFolder.root(), loadSigner(options));
    FaultState faults(options.faults);
    StopSignal stop;

    const RequestRules rules = requestRules(options);
    std::unique_ptr<httplib::Server> server = makeGuardedServer(options.limits, rules, tlsFiles(options));
    const int threads = options.threads;
    server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    server->set_tcp_nodelay(true);
    server->set_payload_max_length(payloadLimit);
    server->set_logger(logRequest);
    server->set_exception_handler(answerFailure);

    const int port = bindGuardedServer(*server, options.bind, options.port);
    if (port <= 0) {
        std::fprintf(stderr, "corvane-host: cannot listen on %s port %d\n", options.bind.c_str(), options.port);
        return 1;
    }
    if (!options.publicUrl && isWildcard(options.bind)) {
        std::fprintf(stderr, "corvane-host: with --bind %s, give --public-url (the address clients use)\n",
                     options.bind.c_str());
        return 2;
    }
    HostContext context{contentFolder,
                        publicFolder,
                        manifest,
                        faults,
                        stop,
                        options.publicUrl.value_or(defaultPublicUrl(options, port)),
                        rules,
                        options.testApi};
    installRoutes(*server, context);

    std::thread signalWaiter([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        stop.stop();
        server->stop();
    });

    std::printf("listening on %s\n", defaultPublicUrl(options, port).c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "corvane-host: serving %s as %s\n", contentFolder.root().c_str(), context.publicUrl.c_str());

    const bool listened = server->listen_after_bind();
    if (!stop.stopped()) pthread_kill(signalWaiter.native_handle(), SIGTERM);  // wake it to end
    signalWaiter.join();
    return listened ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    try {
        options = parseHostOptions(argc, argv, CORVANE_HOST_DEFAULT_CONTENT);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "corvane-host: %s\n\n%s", failure.what(), hostUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(hostUsage().c_str(), stdout);
        return 0;
    }
    try {
        return run(options);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "corvane-host: %s\n", failure.what());
        return 1;
    }
}

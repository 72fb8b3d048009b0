// corvane-host: the service host of Corvane's launcher. See hostUsage() for its switches.

#include <httplib.h>

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "host_options.h"
#include "routes.h"

#ifndef CORVANE_HOST_DEFAULT_CONTENT
#error "CORVANE_HOST_DEFAULT_CONTENT is set by host/CMakeLists.txt"
#endif

namespace {

using namespace corvane::host;

std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Request targets are outside input: keep the log one line per request, whatever they hold.
std::string printable(const std::string& text) {
    std::string result;
    for (const unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            result += escape;
        } else {
            result += static_cast<char>(c);
        }
    }
    return result;
}

void logRequest(const httplib::Request& request, const httplib::Response& response) {
    static std::mutex mutex;
    std::string length = response.get_header_value("Content-Length");
    if (length.empty()) length = response.content_provider_ ? "-" : std::to_string(response.body.size());
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "%s %s \"%s %s\" %d %s\n", utcNow().c_str(), request.remote_addr.c_str(),
                 printable(request.method).c_str(), printable(request.target).c_str(), response.status,
                 length.c_str());
    std::fflush(stderr);
}

bool isWildcard(const std::string& address) {
    return address == "0.0.0.0" || address == "::" || address == "[::]";
}

std::string defaultPublicUrl(const HostOptions& options, int port) {
    const std::string scheme = options.tlsCertificate ? "https://" : "http://";
    const bool ipv6 = options.bind.find(':') != std::string::npos && !options.bind.starts_with('[');
    const std::string host = ipv6 ? "[" + options.bind + "]" : options.bind;
    return scheme + host + ":" + std::to_string(port) + "/";
}

std::unique_ptr<httplib::Server> makeServer(const HostOptions& options) {
    if (!options.tlsCertificate) return std::make_unique<httplib::Server>();
    return std::make_unique<httplib::SSLServer>(options.tlsCertificate->c_str(), options.tlsKey->c_str());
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

    std::optional<ManifestSigner> signer;
    if (options.key) {
        signer = ManifestSigner::fromPemFile(*options.key);
    } else {
        std::fprintf(stderr, "corvane-host: no --key given; manifest requests will be refused\n");
    }
    LibraryManifest manifest(contentFolder.root(), publicFolder.root(), std::move(signer));
    FaultState faults(options.faults);
    StopSignal stop;

    std::unique_ptr<httplib::Server> server = makeServer(options);
    if (!server->is_valid()) {
        std::fprintf(stderr, "corvane-host: the TLS certificate or key cannot be used\n");
        return 1;
    }
    const int threads = options.threads;
    server->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    server->set_tcp_nodelay(true);
    server->set_payload_max_length(1024 * 1024);
    server->set_logger(logRequest);

    const int port = options.port == 0 ? server->bind_to_any_port(options.bind)
                                       : (server->bind_to_port(options.bind, options.port) ? options.port : -1);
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

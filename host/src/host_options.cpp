/*
 * Turns the command line into HostOptions and supplies the usage text. Each argument is matched in
 * turn; an option that wants a value takes it after "=" in the same argument or from the next
 * argument, and numbers are checked against a closed range. Fault switches fill FaultPlan entries
 * keyed by URL path, so several switches naming one path add up in one BodyShape. Pairings between
 * options are checked once the whole line is read, and every error is a std::invalid_argument
 * naming the option.
 */
#include "host_options.h"

#include <charconv>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace corvane::host {
namespace {

// Accepts only a text that is wholly a decimal integer within [minimum, maximum]: "250ms" stops at
// "m" and fails, an empty text or one overflowing int64 fails, and "-1" against a minimum of 0
// fails the range check.
std::int64_t number(std::string_view text, std::string_view option, std::int64_t minimum,
                    std::int64_t maximum = std::numeric_limits<std::int64_t>::max()) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < minimum || value > maximum) {
        throw std::invalid_argument(std::string(option) + ": not a number from " + std::to_string(minimum) +
                                    " to " + std::to_string(maximum) + ": " + std::string(text));
    }
    return value;
}

// "PATH=VALUE" of the per-path fault switches.
std::pair<std::string, std::string> pathAndValue(std::string_view text, std::string_view option) {
    // Splitting at the last "=" lets a path contain "=" itself: "/a=b=300" gives path "/a=b" and
    // value "300". A leading "=" leaves an empty path and is refused; an empty value is left for
    // number() to refuse.
    const auto equals = text.rfind('=');
    if (equals == std::string_view::npos || equals == 0) {
        throw std::invalid_argument(std::string(option) + " expects PATH=VALUE, got " + std::string(text));
    }
    std::string path(text.substr(0, equals));
    if (path != "*" && !path.starts_with('/')) {
        throw std::invalid_argument(std::string(option) + ": a path starts with \"/\" (or is \"*\")");
    }
    return {path, std::string(text.substr(equals + 1))};
}

}  // namespace

HostOptions parseHostOptions(int argc, char** argv, std::filesystem::path defaultContent) {
    HostOptions options;
    options.content = std::move(defaultContent);
    // argv[0], the program name, is skipped.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view inlineValue;
        bool hasInlineValue = false;
        // Only arguments starting with "--" are split, at their first "=": "--delay=/x=200"
        // becomes option "--delay" with inline value "/x=200", which pathAndValue splits again.
        // "-h=1" is not split and ends as an unknown option.
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
            inlineValue = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            hasInlineValue = true;
        }
        // Without an inline value this consumes the next argument by advancing i, so that argument
        // is never matched as an option; a value-taking option last on the line throws.
        const auto value = [&]() -> std::string {
            if (hasInlineValue) return std::string(inlineValue);
            if (i + 1 >= args.size()) throw std::invalid_argument(std::string(arg) + " needs a value");
            return std::string(args[++i]);
        };
        const auto noValue = [&] {
            if (hasInlineValue) throw std::invalid_argument(std::string(arg) + " takes no value");
        };

        if (arg == "--help" || arg == "-h") {
            noValue();
            options.help = true;
        } else if (arg == "--bind") {
            options.bind = value();
        } else if (arg == "--port") {
            // 0 passes the range check; bindGuardedServer then binds to any free port.
            options.port = static_cast<int>(number(value(), arg, 0, 65535));
        } else if (arg == "--content") {
            options.content = value();
        } else if (arg == "--key") {
            options.key = value();
        } else if (arg == "--key-passphrase-file") {
            options.keyPassphraseFile = value();
        } else if (arg == "--head-timeout") {
            options.limits.head = std::chrono::seconds(number(value(), arg, 1, 3600));
        } else if (arg == "--body-timeout") {
            options.limits.body = std::chrono::seconds(number(value(), arg, 1, 3600));
        } else if (arg == "--per-address") {
            // 0 is allowed and lifts the per-address limit.
            options.limits.perAddress = static_cast<int>(number(value(), arg, 0, 100000));
        } else if (arg == "--tls-cert") {
            options.tlsCertificate = value();
        } else if (arg == "--tls-key") {
            options.tlsKey = value();
        } else if (arg == "--public-url") {
            std::string url = value();
            if (!url.starts_with("http://") && !url.starts_with("https://")) {
                throw std::invalid_argument("--public-url must begin with http:// or https://");
            }
            // The stored URL always ends in "/".
            if (!url.ends_with('/')) url += '/';
            options.publicUrl = url;
        } else if (arg == "--test-api") {
            noValue();
            options.testApi = true;
        } else if (arg == "--threads") {
            options.threads = static_cast<int>(number(value(), arg, 1, 1024));
        } else if (arg == "--delay") {
            const auto [path, ms] = pathAndValue(value(), arg);
            // paths[path] creates the entry on first use and reuses it after, so "--delay /x=100
            // --status /x=503" give one shape with both.
            options.faults.paths[path].delay = std::chrono::milliseconds(number(ms, arg, 0));
        } else if (arg == "--stall") {
            const auto [path, spec] = pathAndValue(value(), arg);
            // The first colon splits BYTES from MS: "/f=4096:500" gives stallAfter 4096 and a 500
            // ms stall; an empty or non-numeric part fails in number().
            const auto colon = spec.find(':');
            if (colon == std::string::npos) throw std::invalid_argument("--stall expects PATH=BYTES:MS");
            options.faults.paths[path].stallAfter = number(spec.substr(0, colon), arg, 0);
            options.faults.paths[path].stall = std::chrono::milliseconds(number(spec.substr(colon + 1), arg, 0));
        } else if (arg == "--status") {
            const auto [path, code] = pathAndValue(value(), arg);
            options.faults.paths[path].status = static_cast<int>(number(code, arg, 100, 999));
        } else if (arg == "--no-length") {
            // This switch takes a bare path, not PATH=VALUE, so it repeats pathAndValue's path
            // check here.
            const std::string path = value();
            if (path != "*" && !path.starts_with('/')) {
                throw std::invalid_argument("--no-length: a path starts with \"/\" (or is \"*\")");
            }
            options.faults.paths[path].noLength = true;
        } else if (arg == "--clock-skew") {
            options.faults.manifest.clockSkew = number(value(), arg, -1'000'000'000, 1'000'000'000);
        } else if (arg == "--bad-signature") {
            noValue();
            options.faults.manifest.badSignature = true;
        } else if (arg == "--bad-hash") {
            noValue();
            options.faults.manifest.badHash = true;
        } else if (arg == "--message-blank") {
            noValue();
            options.faults.manifest.messageBlank = true;
        } else if (arg == "--reject") {
            // Only an inline value is read: bare "--reject" means texts, and "--reject silent"
            // leaves "silent" to fail as an unknown option.
            const std::string kind = hasInlineValue ? std::string(inlineValue) : "texts";
            if (kind == "texts") {
                options.faults.manifest.reject = ManifestFaults::Rejection::withTexts;
            } else if (kind == "silent") {
                options.faults.manifest.reject = ManifestFaults::Rejection::withoutTexts;
            } else {
                throw std::invalid_argument("--reject takes \"texts\" or \"silent\"");
            }
        } else if (arg == "--setup-version") {
            options.faults.manifest.setupVersion = value();
        } else if (arg == "--setup-url") {
            options.faults.manifest.setupUrl = value();
        } else {
            // args[i] shows the argument as given, with any "=value" still attached.
            throw std::invalid_argument("unknown option: " + std::string(args[i]));
        }
    }
    // Checked after the loop so these options may come in any order.
    if (options.keyPassphraseFile && !options.key) {
        throw std::invalid_argument("--key-passphrase-file goes with --key");
    }
    if (options.tlsCertificate.has_value() != options.tlsKey.has_value()) {
        throw std::invalid_argument("--tls-cert and --tls-key go together");
    }
    return options;
}

std::string hostUsage() {
    // A default-constructed ConnectionLimits supplies the head, body and per-address defaults
    // printed below (5, 10 and 8 with its initialisers), so the text follows them; the other
    // defaults are fixed text.
    const ConnectionLimits limits;
    return R"(Usage: corvane-host [options]

Serves Corvane's launcher: the signed library manifest, the documents lists, the link
redirects, the web documents, the library files and the installer, from a content folder.
On a school network, run it behind a reverse proxy (host/deploy/nginx.conf).

  --bind ADDR            address to listen on (default 127.0.0.1)
  --port N               port (default 8765); 0 takes a free port
  --content DIR          content folder (default: the host/content folder of the sources)
  --key FILE             PEM RSA private key that signs the manifests; without it every
                         manifest request is answered "o": false (no signing key). Keep it
                         readable by this host's user alone (chmod 600)
  --key-passphrase-file FILE
                         pass phrase of an encrypted --key, from the first line of FILE
                         (the host never asks on a terminal)
  --tls-cert FILE        PEM certificate (chain) for HTTPS; needs --tls-key
  --tls-key FILE         PEM private key of the certificate
  --public-url URL       address the clients use to reach this host (default: the scheme,
                         address and port it listens on; required with a wildcard --bind)
  --threads N            worker threads (default 32)
  --head-timeout S       seconds a request's line and headers may take to arrive, counted
                         from when the connection is ready for it (default )" +
           std::to_string(limits.head.count()) + R"()
  --body-timeout S       seconds a request body may take after its headers (default )" +
           std::to_string(limits.body.count()) + R"()
  --per-address N        open connections one client address may hold; more are answered
                         503 (default )" +
           std::to_string(limits.perAddress) + R"(; 0: no limit, for use behind a reverse proxy)
  --test-api             serve /_test/faults, /_test/reply, /_test/echo and /_test/throw
  -h, --help             this text

Requests: GET, HEAD and POST (DELETE with --test-api); other methods are answered 405. A
body must come with a Content-Length of at most 1 MiB and without Transfer-Encoding or
Content-Encoding (411, 413 and 415 otherwise), and such requests are answered before
any of their body is read, with the connection closed.

Faults, for testing clients (PATH is a URL path such as /userapi/getlibs, or * for all):
  --delay PATH=MS        wait MS milliseconds before the reply's head
  --stall PATH=BYTES:MS  stop for MS milliseconds after BYTES bytes of the body
  --status PATH=CODE     answer with the HTTP status CODE
  --no-length PATH       send the body chunked, without a Content-Length
  --clock-skew SECONDS   move the manifest's timestamp by SECONDS
  --bad-signature        sign another message than the one sent
  --bad-hash             announce the hash of another file as the installer's
  --message-blank        add a trailing blank to the manifest's "message"
  --reject[=texts|silent]  answer manifests with "o": false, with or without texts
  --setup-version V      announce V as the installer's version
  --setup-url URL        announce URL as the installer's address

The first line on standard output is "listening on URL" once the port is open; every
request is logged as one line on standard error.
)";
}

}  // namespace corvane::host

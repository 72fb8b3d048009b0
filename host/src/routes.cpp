/*
 * Installs the host's HTTP handlers, which share one Routes object holding the HostContext. Every
 * request first passes beforeRouting: it refuses by RequestRules, answers unsafe paths with 404
 * and applies the path's fault shape (a delay and an injected status). Only requests left
 * unhandled there reach the manifest, documents list, link redirect, test API or the catch-all
 * file handler. Handlers read the fault plan afresh through shapeFor, so a plan posted to
 * /_test/faults applies from the next request. Errors get a bilingual HTML page, and the error
 * handler adds that page to bodiless error replies other than 500.
 */
#include "routes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "guarded_server.h"
#include "reply_body.h"

namespace corvane::host {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using httplib::Request;
using httplib::Response;

constexpr const char* htmlType = "text/html; charset=utf-8";
constexpr const char* textType = "text/plain; charset=utf-8";
constexpr const char* jsonType = "application/json";

bool statusHasBody(int status) {
    // Statuses below 200, 204 and 304 carry no body in HTTP, so no page or text is attached to
    // them anywhere in this file.
    return status >= 200 && status != 204 && status != 304;
}

std::string errorPage(int status) {
    const std::string code = std::to_string(status);
    // Only 404 gets its own message; every other status shares the generic one.
    const bool notFound = status == 404;
    return "<!DOCTYPE html>\n<html lang=\"tr\"><head><meta charset=\"utf-8\"><title>" + code +
           "</title></head><body><h1>" + code + "</h1><p>" +
           (notFound ? "Sayfa bulunamadı." : "İstek yerine getirilemedi.") + "</p><p lang=\"en\">" +
           (notFound ? "Page not found." : "The request could not be served.") + "</p></body></html>\n";
}

void sendError(Response& response, int status) {
    response.status = status;
    response.set_content(errorPage(status), htmlType);
}

// A request answered from its head alone; its body is never read, so the connection ends.
void sendRefusal(Response& response, const Refusal& refusal) {
    sendError(response, refusal.status);
    // Only the 405 refusal fills allow, so only that answer gets an Allow header.
    if (!refusal.allow.empty()) response.set_header("Allow", refusal.allow);
    response.set_header("Connection", "close");
}

bool isDirectory(const fs::path& path) {
    std::error_code error;
    // The error_code overload makes a missing or unreadable path read as false instead of
    // throwing.
    return fs::is_directory(path, error);
}

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string dumpJson(const OrderedJson& json) {
    return json.dump(-1, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

std::optional<std::string> readWholeFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    // A file that cannot be opened gives nullopt, which is distinct from an empty file, which
    // gives an empty string.
    if (!stream) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

std::int64_t secondsSinceEpoch() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The next search starts after the inserted text, so a replacement that itself contains `from`
    // is not expanded again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

bool isDigits(const std::string& text) {
    // Empty text is rejected, and only ASCII digits count, so signs, spaces and other characters
    // fail.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isTestPath(const std::string& path) {
    // shapeFor skips these paths, so a plan's delays and injected statuses never reach the
    // endpoints that set and clear the plan.
    return path.starts_with("/_test/");
}

class Routes {
public:
    explicit Routes(HostContext& context) : m_context(context) {}

    std::optional<BodyShape> shapeFor(const Request& request) const {
        if (isTestPath(request.path)) return std::nullopt;
        // The plan is held by value and the shape is copied out before it goes out of scope, so
        // the result does not follow later changes to the shared plan.
        const FaultPlan plan = m_context.faults.get();
        const BodyShape* shape = plan.shapeFor(request.path);
        return shape ? std::optional<BodyShape>(*shape) : std::nullopt;
    }

    // Runs before any route: refuses traversal in any form, then applies the path's delay and
    // injected status.
    httplib::Server::HandlerResponse beforeRouting(const Request& request, Response& response) {
        const httplib::Server::HandlerResponse handled = answerBeforeRouting(request, response);
        // These answers come before the library reads the body: the connection must not go on.
        if (handled == httplib::Server::HandlerResponse::Handled && hasBody(request)) {
            response.set_header("Connection", "close");
            answeredBeforeBody();
        }
        return handled;
    }

    static bool hasBody(const Request& request) {
        // Any Transfer-Encoding counts as a body whatever its value; a missing Content-Length
        // reads as 0.
        return request.has_header("Transfer-Encoding") || request.get_header_value<uint64_t>("Content-Length") > 0;
    }

    httplib::Server::HandlerResponse answerBeforeRouting(const Request& request, Response& response) {
        // Refusals come before the path and fault checks, so method and body-size rules hold for
        // every path, test paths included.
        if (const std::optional<Refusal> refusal = m_context.rules.refusalFor(request)) {
            sendRefusal(response, *refusal);
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!isSafeRequestPath(request.target, request.path)) {
            sendError(response, 404);
            return httplib::Server::HandlerResponse::Handled;
        }
        const std::optional<BodyShape> shape = shapeFor(request);
        if (!shape) return httplib::Server::HandlerResponse::Unhandled;
        // sleepFor returns false when shutdown cuts the delay short; the request then gets 503
        // instead of its normal answer.
        if (shape->delay.count() > 0 && !m_context.stop.sleepFor(shape->delay)) {
            sendError(response, 503);
            return httplib::Server::HandlerResponse::Handled;
        }
        // A shape with a delay but no status lets the request go on to its route after sleeping.
        if (!shape->status) return httplib::Server::HandlerResponse::Unhandled;
        response.status = *shape->status;
        if (statusHasBody(*shape->status)) {
            // The injected status's short text, e.g. "HTTP 502\n", also goes through sendText with
            // the shape, so stalls and pacing apply to it too.
            sendText(response, "HTTP " + std::to_string(*shape->status) + "\n", textType, &*shape, m_context.stop);
        }
        return httplib::Server::HandlerResponse::Handled;
    }

    void manifest(const Request& request, Response& response) {
        const ManifestRequest fields{request.get_param_value("kod"), request.get_param_value("urun_id"),
                                     request.get_param_value("surumID")};
        try {
            // The plan's manifest faults and the current time are passed in on each call, so every
            // answer reflects the plan and the clock at that moment.
            const OrderedJson reply = m_context.manifest.reply(fields, m_context.faults.get().manifest,
                                                               m_context.publicUrl, secondsSinceEpoch());
            const std::optional<BodyShape> shape = shapeFor(request);
            sendText(response, dumpJson(reply), jsonType, shape ? &*shape : nullptr, m_context.stop);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "corvane-host: cannot answer the manifest: %s\n", failure.what());
            sendError(response, 500);
        }
    }

    void docVid(const Request& request, Response& response) {
        std::string index = request.get_param_value("ind");
        // At most nine digits keeps the value below 10^9, within any unsigned long, so std::stoul
        // below cannot overflow.
        if (!isDigits(index) || index.size() > 9) {
            response.status = 400;
            response.set_content("ind: a decimal index is expected\n", textType);
            return;
        }
        index = std::to_string(std::stoul(index));  // "007" is the list of 7
        std::string text;
        if (const auto file = m_context.contentFolder.resolve("docvid/" + index + ".txt")) {
            // A missing or unreadable list is sent as an empty body with the normal status, not as
            // a 404.
            text = readWholeFile(*file).value_or(std::string());
        }
        // Lists name pictures by absolute address; "{base}" is this host's.
        replaceAll(text, "{base}", m_context.publicUrl);
        const std::optional<BodyShape> shape = shapeFor(request);
        sendText(response, std::move(text), textType, shape ? &*shape : nullptr, m_context.stop);
    }

    void link(const Request& request, Response& response) {
        const std::string code = request.get_param_value("l");
        // Any lang other than "tr", including none, selects English.
        const std::string language = request.get_param_value("lang") == "tr" ? "tr" : "en";
        const auto file = m_context.contentFolder.resolve("links.json");
        const std::optional<std::string> text = file ? readWholeFile(*file) : std::nullopt;
        // The third argument false makes parse return a discarded value instead of throwing, and
        // the fourth allows comments; a discarded value is not an object, so a broken file leads
        // to 500.
        const Json links = text ? Json::parse(*text, nullptr, false, true) : Json();
        if (!links.is_object()) {
            std::fprintf(stderr, "corvane-host: links.json is missing or not a JSON object\n");
            sendError(response, 500);
            return;
        }
        if (!links.contains(code)) {
            sendError(response, 404);
            return;
        }
        const Json& entry = links.at(code);
        // An entry is either one string for both languages or an object keyed by language; a
        // missing language key yields null and so a 404.
        const Json target = entry.is_object() ? entry.value(language, Json()) : entry;
        if (!target.is_string()) {
            sendError(response, 404);
            return;
        }
        const std::string location = target.get<std::string>();
        const bool absolute = location.starts_with("http://") || location.starts_with("https://");
        response.set_redirect(absolute ? location : m_context.publicUrl + encodeUrlPath(location), 302);
    }

    void file(const Request& request, Response& response) {
        // substr(1) drops the leading '/', so the path resolves relative to each folder's root.
        const std::string relative = request.path.substr(1);
        // A library file wins over a public file with the same relative path.
        std::optional<fs::path> found = libraryFile(relative);
        if (!found) found = m_context.publicFolder.resolve(relative);
        if (found && isDirectory(*found)) {
            // A directory requested without its trailing slash is sent to the slashed address with
            // 301, so relative links in its index page resolve inside the directory.
            if (!request.path.ends_with('/')) {
                response.set_redirect(m_context.publicUrl + encodeUrlPath(relative) + "/", 301);
                return;
            }
            // libraryFile returns only regular files, so a directory found here always comes from
            // the public folder.
            found = m_context.publicFolder.resolve(relative + "index.html");
        }
        // A directory without index.html, or a path that is neither a file nor a directory, gives
        // 404.
        if (!found || !isRegularFile(*found)) {
            sendError(response, 404);
            return;
        }
        const std::optional<BodyShape> shape = shapeFor(request);
        sendFile(response, *found, shape ? &*shape : nullptr, m_context.stop);
    }

    void installTestApi(httplib::Server& server) {
        server.Get("/_test/faults", [this](const Request&, Response& response) {
            response.set_content(dumpJson(m_context.faults.get().toJson()), jsonType);
        });
        server.Post("/_test/faults", [this](const Request& request, Response& response) {
            try {
                // A malformed body makes parse throw, and the thrown error skips set, so the
                // stored plan stays as it was and the client gets 400 with the message.
                m_context.faults.set(FaultPlan::fromJson(Json::parse(request.body)));
                // The plan is read back after set, so the log and the reply both show the plan as
                // stored.
                std::fprintf(stderr, "corvane-host: faults now %s\n", dumpJson(m_context.faults.get().toJson()).c_str());
                response.set_content(dumpJson(m_context.faults.get().toJson()), jsonType);
            } catch (const std::exception& failure) {
                response.status = 400;
                response.set_content(std::string(failure.what()) + "\n", textType);
            }
        });
        server.Delete("/_test/faults", [this](const Request&, Response& response) {
            // Setting a default-constructed plan is how the faults are reset.
            m_context.faults.set(FaultPlan());
            response.set_content(dumpJson(m_context.faults.get().toJson()), jsonType);
        });
        const auto reply = [this](const Request& request, Response& response) { testReply(request, response); };
        server.Get("/_test/reply", reply);
        server.Post("/_test/reply", reply);
        // Echo returns the method, Content-Type and body as received. RequestRules has already
        // run, so the body is within payloadLimit.
        const auto echo = [](const Request& request, Response& response) {
            OrderedJson json;
            json["method"] = request.method;
            json["content_type"] = request.get_header_value("Content-Type");
            json["body"] = request.body;
            response.set_content(dumpJson(json), jsonType);
        };
        server.Get("/_test/echo", echo);
        server.Post("/_test/echo", echo);
        // A failure while answering, as a file system error names files of this machine.
        server.Get("/_test/throw", [this](const Request&, Response&) {
            throw fs::filesystem_error("cannot read", m_context.contentFolder.root() / "manifest.json",
                                       std::make_error_code(std::errc::permission_denied));
        });
    }

private:
    // A library file lies under the manifest's folder; its files come from the configured
    // library source, checked as strictly as the public folder.
    std::optional<fs::path> libraryFile(const std::string& relative) const {
        try {
            // ManifestConfig::load runs on every lookup rather than once at start, and any failure
            // it throws means no library file for this request.
            const ManifestConfig config =
                ManifestConfig::load(m_context.contentFolder.root(), m_context.publicFolder.root());
            const std::string prefix = config.fileFolder + "/";
            // An empty fileFolder turns library files off. Matching on the prefix with its slash
            // keeps a folder "libs" from matching a path such as "libsX/a.bin".
            if (config.fileFolder.empty() || !relative.starts_with(prefix)) return std::nullopt;
            // Only the remainder after the prefix is resolved under librarySource, through the
            // same ContentFolder resolver the public folder uses.
            const auto found = ContentFolder(config.librarySource).resolve(relative.substr(prefix.size()));
            return found && isRegularFile(*found) ? found : std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // /_test/reply?status=&body=&type=&size= plus any body fault (delay_ms, stall_after,
    // stall_ms, pace_ms, chunk, no_length): a reply made to order.
    void testReply(const Request& request, Response& response) {
        try {
            Json shapeJson = Json::object();
            for (const char* key : {"delay_ms", "stall_after", "stall_ms", "pace_ms", "chunk"}) {
                // std::stoll throws on a non-numeric value, which ends in the 400 answer below.
                if (request.has_param(key)) shapeJson[key] = std::stoll(request.get_param_value(key));
            }
            if (request.has_param("no_length")) {
                // Any value other than "0", including an empty one, turns no_length on.
                shapeJson["no_length"] = request.get_param_value("no_length") != "0";
            }
            const BodyShape shape = BodyShape::fromJson(shapeJson);
            const int status = request.has_param("status") ? std::stoi(request.get_param_value("status")) : 200;
            // Worked: status=42 and status=1000 are refused, while any value from 100 through 999
            // passes, including codes HTTP does not define.
            if (status < 100 || status > 999) throw std::invalid_argument("status must have three digits");
            // Test paths skip the faults applied in beforeRouting, so the requested delay is
            // applied here instead.
            if (shape.delay.count() > 0 && !m_context.stop.sleepFor(shape.delay)) {
                sendError(response, 503);
                return;
            }
            response.status = status;
            // A status without a body returns after the delay with nothing written.
            if (!statusHasBody(status)) return;
            if (request.has_param("size")) {
                // size takes precedence, so body and type are ignored whenever size is given.
                sendPattern(response, std::stoull(request.get_param_value("size")), &shape, m_context.stop);
            } else {
                // Without a type parameter, the body is sent as UTF-8 plain text.
                const std::string type = request.has_param("type") ? request.get_param_value("type") : textType;
                sendText(response, request.get_param_value("body"), type, &shape, m_context.stop);
            }
        } catch (const std::exception& failure) {
            response.status = 400;
            response.set_content(std::string("bad test reply: ") + failure.what() + "\n", textType);
        }
    }

    HostContext& m_context;
};

}  // namespace

void installRoutes(httplib::Server& server, HostContext& context) {
    // Each registered lambda holds a copy of this shared pointer, so Routes lives as long as the
    // server keeps its handlers.
    auto routes = std::make_shared<Routes>(context);
    server.set_pre_routing_handler(
        [routes](const Request& request, Response& response) { return routes->beforeRouting(request, response); });
    server.Post("/userapi/getlibs",
                [routes](const Request& request, Response& response) { routes->manifest(request, response); });
    server.Post("/user/desktop_bin/docvid.php",
                [routes](const Request& request, Response& response) { routes->docVid(request, response); });
    server.Get("/user/desktop_bin/link.php",
               [routes](const Request& request, Response& response) { routes->link(request, response); });
    // The test routes are registered before the ".*" catch-all, so their GET paths are matched
    // before the file handler.
    if (context.testApi) routes->installTestApi(server);
    server.Get(".*", [routes](const Request& request, Response& response) { routes->file(request, response); });
    // Unknown addresses and methods get a readable page rather than an empty body. A bare 500
    // is the answer to a failure while answering, and stays bare.
    server.set_error_handler([](const Request&, Response& response) {
        // Only an empty, non-streamed body is filled in, so pages already set by sendError and
        // streamed replies stay as they are.
        if (response.body.empty() && !response.content_provider_ && statusHasBody(response.status) &&
            response.status != 500) {
            response.set_content(errorPage(response.status), htmlType);
        }
    });
}

}  // namespace corvane::host

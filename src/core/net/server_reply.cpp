#include "core/net/server_reply.h"

#include <cstdint>
#include <string>

namespace corvane {
namespace {

using Json = nlohmann::ordered_json;

// Thrown by the parser callback to stop at the first value nested too deep, before the rest
// of the text is read.
struct TooDeep {};

}  // namespace

std::optional<Json> parseReplyObject(std::string_view text) {
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
        const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        // `depth` counts the values around this one: the reply object itself is at 0.
        if (opens && depth >= replyDepthLimit) throw TooDeep{};
        return true;
    };
    try {
        Json value = Json::parse(text, limitDepth, /*allow_exceptions=*/false);
        if (value.is_object()) return value;
    } catch (const TooDeep&) {
    }
    return std::nullopt;
}

ServerMessage ServerMessage::fromReply(const Json& reply) {
    return ServerMessage{stringField(reply, "e_tr").value_or(QString()),
                         stringField(reply, "e_en").value_or(QString())};
}

const QString& ServerMessage::of(const QString& language) const {
    return language == QLatin1String("tr") ? tr : en;
}

bool isServerOk(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) return value.get<std::int64_t>() == 1;
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>());
        return text == QLatin1String("1") || text.toLower() == QLatin1String("true");
    }
    return false;
}

std::optional<QString> stringField(const Json& reply, std::string_view key) {
    if (!reply.is_object()) return std::nullopt;
    const auto it = reply.find(key);
    if (it == reply.end() || it->is_null() || it->is_structured()) return std::nullopt;
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

}  // namespace corvane

#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace corvane {

// The deepest nesting of arrays and objects a JSON reply of the service host may have. Its
// replies are flat; anything deeper is refused while it is parsed, because every later walk
// over a value (writing it out, destroying it) is recursive, and a reply of a few hundred
// kilobytes of "[" would otherwise overflow the stack.
inline constexpr int replyDepthLimit = 64;

// The JSON object a reply body holds, or absent: for a text that is not JSON, holds another
// kind of value, or nests arrays and objects deeper than replyDepthLimit.
std::optional<nlohmann::ordered_json> parseReplyObject(std::string_view text);

// A refusal text of the service host in both languages (never absent: missing is empty).
struct ServerMessage {
    QString tr;
    QString en;

    // From the reply keys "e_tr" and "e_en".
    static ServerMessage fromReply(const nlohmann::ordered_json& reply);
    // The Turkish text for the language code "tr", the English one for any other code.
    const QString& of(const QString& language) const;
};

// Whether a reply's success flag means success: true, 1, "1", or a text equal to "true" when
// lower-cased. Everything else, null (an absent key) included, is false.
bool isServerOk(const nlohmann::ordered_json& value);

// One field of a reply as text: absent when `reply` is not an object, lacks the key or holds
// null, an array or an object there; a text unchanged; a number or boolean in its JSON text
// form (7, true, 1.5). Arrays and objects are never written out: a reply is outside input,
// and no field that should be a text or a number has any use for their text.
std::optional<QString> stringField(const nlohmann::ordered_json& reply, std::string_view key);

}  // namespace corvane

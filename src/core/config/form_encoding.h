#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace corvane {

// Form fields, sent in the order given.
using FormFields = std::vector<std::pair<QString, QString>>;

// HTML form encoding of one name or value: UTF-8 percent-encoding, a space written as "+".
QByteArray formEncode(const QString& text);

// The body of an application/x-www-form-urlencoded request: name=value pairs joined by "&".
QByteArray formBody(const FormFields& fields);

}  // namespace corvane

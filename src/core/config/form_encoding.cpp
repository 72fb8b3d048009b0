#include "core/config/form_encoding.h"

namespace corvane {

QByteArray formEncode(const QString& text) {
    // Letters, digits and "-._~" stay; the space stays for a moment so it can become "+",
    // which is unambiguous because a literal "+" has already been encoded as %2B.
    QByteArray encoded = text.toUtf8().toPercentEncoding(QByteArrayLiteral(" "));
    encoded.replace(' ', '+');
    return encoded;
}

QByteArray formBody(const FormFields& fields) {
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += formEncode(name) + '=' + formEncode(value);
    }
    return body;
}

}  // namespace corvane

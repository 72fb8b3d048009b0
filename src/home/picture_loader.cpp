/*
 * Fetches showcase pictures over HTTP or HTTPS, optionally through a disk cache, and turns each
 * reply into a QImage or nothing. `load` looks first in a short in-memory list of this run's
 * pictures. Only then does it send a request bounded by a transfer time-out, a byte limit and a
 * redirect policy. It rejects any failed, non-2xx or oversized reply, decodes the body, and
 * records each decoded picture with `remember`.
 */
#include "home/picture_loader.h"

#include <QBuffer>
#include <QCoroNetworkReply>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>

namespace corvane {
namespace {

// A showcase is a screenshot a few hundred pixels across; anything far beyond this is not one.
constexpr int maximumSide = 8192;
// At most eight decoded pictures stay in memory; the ninth distinct one pushes out the oldest.
constexpr std::size_t recentCount = 8;
constexpr qint64 diskCacheBytes = 64 * 1024 * 1024;

// The header's size is read before any pixels, so a picture declaring more than 8192 on a side is
// refused without decoding it; a header the reader cannot parse gives an invalid size and also
// nothing.
std::optional<QImage> decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maximumSide || size.height() > maximumSide) return std::nullopt;
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

}  // namespace

PictureLoader::PictureLoader(QString cacheFolder, std::chrono::milliseconds timeLimit, qint64 maximumBytes)
    : m_manager(std::make_unique<QNetworkAccessManager>()), m_timeLimit(timeLimit), m_maximumBytes(maximumBytes) {
    // The cache is created with the manager as its parent, so it lives and dies with the manager.
    if (!cacheFolder.isEmpty()) {
        auto* cache = new QNetworkDiskCache(m_manager.get());
        cache->setCacheDirectory(cacheFolder);
        cache->setMaximumCacheSize(diskCacheBytes);
        m_manager->setCache(cache);
    }
}

PictureLoader::~PictureLoader() = default;

QString PictureLoader::defaultCacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures");
}

std::optional<QImage> PictureLoader::loaded(const QUrl& url) const {
    for (const auto& [known, image] : m_recent)
        if (known == url) return image;
    return std::nullopt;
}

void PictureLoader::remember(const QUrl& url, const QImage& image) {
    // A URL is kept at most once: an earlier entry is dropped before the new one goes to the
    // front.
    m_recent.remove_if([&url](const auto& entry) { return entry.first == url; });
    m_recent.emplace_front(url, image);
    if (m_recent.size() > recentCount) m_recent.pop_back();
}

QCoro::Task<std::optional<QImage>> PictureLoader::load(QUrl url) {
    if (auto known = loaded(url)) co_return known;
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) co_return std::nullopt;

    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(m_timeLimit.count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    // Redirects are followed, except from HTTPS to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_manager->get(request);
    // A body larger than any picture is cut off as it arrives: the reply holds at most one
    // byte past the limit, and a declared or received length beyond it ends the exchange.
    const qint64 limit = m_maximumBytes;
    // One byte past the limit lets an oversized body show as `bytesAvailable() > limit`. With the
    // default 8 MiB limit, a body of 8 MiB + 1 byte trips the check.
    reply->setReadBufferSize(limit + 1);
    const auto tooLarge = [reply, limit] {
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        // Aborting finishes the reply with an error, so the checks after the wait reject it.
        if (reply->bytesAvailable() > limit || (declared.isValid() && declared.toLongLong() > limit)) reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, tooLarge);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, tooLarge);
    co_await reply;
    // Deferred deletion, because the reply is still read below.
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299 || reply->bytesAvailable() > limit)
        co_return std::nullopt;
    std::optional<QImage> image = decode(reply->readAll());
    if (image) remember(url, *image);
    co_return image;
}

}  // namespace corvane

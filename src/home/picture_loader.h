#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>
#include <QUrl>
#include <chrono>
#include <list>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace corvane {

// Loads pictures from the network for the launcher's showcase, through a disk cache in the
// user's cache folder, so a picture seen once shows at once and also without a connection.
// A reply that is not a picture (an error page, a body far too large, a time-out) gives
// nothing; it never stalls the caller beyond the time limit. The loader lives as long as the
// launcher, so it outlives every load it started.
class PictureLoader {
public:
    // `cacheFolder` empty: no disk cache.
    explicit PictureLoader(QString cacheFolder, std::chrono::milliseconds timeLimit = std::chrono::seconds(15),
                           qint64 maximumBytes = 8 * 1024 * 1024);
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    QCoro::Task<std::optional<QImage>> load(QUrl url);
    // A picture loaded before in this run, without a wait.
    std::optional<QImage> loaded(const QUrl& url) const;

    // The launcher's cache folder for pictures, under the user's cache location.
    static QString defaultCacheFolder();

private:
    void remember(const QUrl& url, const QImage& image);

    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::chrono::milliseconds m_timeLimit;
    qint64 m_maximumBytes;
    // The few pictures of this run, newest first: switching tiles back and forth repaints at once.
    std::list<std::pair<QUrl, QImage>> m_recent;
};

}  // namespace corvane

#include "reply_body.h"

#include <algorithm>
#include <fstream>

#include "content_folder.h"

namespace corvane::host {
namespace {

constexpr std::size_t fileChunkSize = 64 * 1024;

class BodySource {
public:
    virtual ~BodySource() = default;
    virtual std::size_t size() const = 0;
    virtual bool read(std::size_t offset, char* out, std::size_t count) = 0;
};

class TextSource final : public BodySource {
public:
    explicit TextSource(std::string text) : m_text(std::move(text)) {}
    std::size_t size() const override { return m_text.size(); }
    bool read(std::size_t offset, char* out, std::size_t count) override {
        std::copy_n(m_text.data() + offset, count, out);
        return true;
    }

private:
    std::string m_text;
};

class FileSource final : public BodySource {
public:
    FileSource(const std::filesystem::path& file, std::size_t size)
        : m_stream(file, std::ios::binary), m_size(size) {}
    std::size_t size() const override { return m_size; }
    bool read(std::size_t offset, char* out, std::size_t count) override {
        m_stream.seekg(static_cast<std::streamoff>(offset));
        m_stream.read(out, static_cast<std::streamsize>(count));
        return m_stream.gcount() == static_cast<std::streamsize>(count);
    }

private:
    std::ifstream m_stream;
    std::size_t m_size;
};

class PatternSource final : public BodySource {
public:
    explicit PatternSource(std::size_t size) : m_size(size) {}
    std::size_t size() const override { return m_size; }
    bool read(std::size_t offset, char* out, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i) out[i] = patternByte(offset + i);
        return true;
    }

private:
    std::size_t m_size;
};

// One reply's body on its way out. httplib calls the provider again and again, always from
// the connection's one thread, until the body is written or the client is gone.
struct Transfer {
    std::unique_ptr<BodySource> source;
    BodyShape shape;
    StopSignal* stop = nullptr;
    bool stalled = false;

    bool writeNext(std::size_t offset, httplib::DataSink& sink) {
        if (offset > 0 && shape.pace.count() > 0 && !stop->sleepFor(shape.pace)) return false;
        if (shape.stallAfter && !stalled && offset >= *shape.stallAfter) {
            stalled = true;
            if (!stop->sleepFor(shape.stall)) return false;
        }
        std::size_t count = std::min(shape.chunkSize, source->size() - offset);
        if (shape.stallAfter && !stalled) count = std::min(count, *shape.stallAfter - offset);
        std::string buffer(count, '\0');
        if (!source->read(offset, buffer.data(), count)) return false;
        return sink.write(buffer.data(), count);
    }
};

void send(httplib::Response& response, std::unique_ptr<BodySource> source, const std::string& contentType,
          const BodyShape& shape, StopSignal& stop) {
    const std::size_t size = source->size();
    auto transfer = std::make_shared<Transfer>(Transfer{std::move(source), shape, &stop});
    if (shape.noLength) {
        response.set_chunked_content_provider(contentType, [transfer, size](std::size_t offset,
                                                                            httplib::DataSink& sink) {
            if (offset >= size) {
                sink.done();
                return true;
            }
            return transfer->writeNext(offset, sink);
        });
    } else {
        response.set_content_provider(size, contentType,
                                      [transfer](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          return transfer->writeNext(offset, sink);
                                      });
    }
}

BodyShape streamingShape(const BodyShape* shape, std::size_t defaultChunk) {
    if (shape) return *shape;
    BodyShape plain;
    plain.chunkSize = defaultChunk;
    return plain;
}

}  // namespace

char patternByte(std::size_t offset) {
    return static_cast<char>(offset % 251);
}

void sendText(httplib::Response& response, std::string text, const std::string& contentType,
              const BodyShape* shape, StopSignal& stop) {
    if (!shape || !shape->shapesBody()) {
        response.set_content(std::move(text), contentType);
        return;
    }
    send(response, std::make_unique<TextSource>(std::move(text)), contentType, *shape, stop);
}

void sendFile(httplib::Response& response, const std::filesystem::path& file, const BodyShape* shape,
              StopSignal& stop) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        response.status = 404;
        return;
    }
    send(response, std::make_unique<FileSource>(file, size), mimeTypeFor(file),
         streamingShape(shape, fileChunkSize), stop);
}

void sendPattern(httplib::Response& response, std::size_t size, const BodyShape* shape, StopSignal& stop) {
    send(response, std::make_unique<PatternSource>(size), "application/octet-stream",
         streamingShape(shape, fileChunkSize), stop);
}

}  // namespace corvane::host

// corvane-doc-pages <docs2-folder>: writes the generated parts of the web documents (slot
// tables and stated facts) afresh from the slot descriptions, in every page under tr/ and en/.
// Its output is committed; the docs tests fail while a page is out of step.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "docs/doc_pages.h"

namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvane-doc-pages <docs2-folder>\n");
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    // Every page is rendered before any is written, so a fault leaves all of them as they were.
    std::vector<std::pair<std::filesystem::path, std::string>> changed;
    for (const char* language : {"tr", "en"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(root / language, error)) {
            if (entry.path().extension() != ".html") continue;
            const std::string page = readAll(entry.path());
            try {
                std::string rendered = corvane::docs::renderPage(page);
                if (rendered != page) changed.emplace_back(entry.path(), std::move(rendered));
            } catch (const corvane::docs::DocPageError& failure) {
                std::fprintf(stderr, "%s: %s\n", entry.path().string().c_str(), failure.what());
                return 1;
            }
        }
        if (error) {
            std::fprintf(stderr, "%s: %s\n", (root / language).string().c_str(), error.message().c_str());
            return 1;
        }
    }
    for (const auto& [path, text] : changed) {
        std::ofstream(path, std::ios::binary) << text;
        std::printf("written: %s\n", path.string().c_str());
    }
    std::printf("%zu page(s) written\n", changed.size());
    return 0;
}

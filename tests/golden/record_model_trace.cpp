// Writes the models' golden trace: record_model_trace <file>. Run on Linux after a
// deliberate change of a model's behaviour, then commit the file; the test replays it on
// every platform.
#include <cstdio>

#include "model_trace.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: record_model_trace <file>\n");
        return 2;
    }
    const std::string trace = corvane::testing::recordModelTrace();
    std::FILE* file = std::fopen(argv[1], "wb");
    if (file == nullptr || std::fwrite(trace.data(), 1, trace.size(), file) != trace.size() || std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model_trace.h"

namespace {

std::string readFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The first line where the two texts part, with the model it belongs to.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream left(expected);
    std::istringstream right(actual);
    std::string a;
    std::string b;
    std::string model;
    for (int line = 1;; ++line) {
        const bool moreLeft = static_cast<bool>(std::getline(left, a));
        const bool moreRight = static_cast<bool>(std::getline(right, b));
        if (!moreLeft && !moreRight) return "none";
        if (a.starts_with("# ")) model = a;
        if (moreLeft != moreRight || a != b)
            return "line " + std::to_string(line) + " (" + model + "): recorded \"" + (moreLeft ? a : "<end>") +
                   "\", now \"" + (moreRight ? b : "<end>") + "\"";
    }
}

}  // namespace

// Recorded on Linux; the same scripted learner writes must give the same block bytes,
// frame by frame, wherever the models run.
TEST(ModelTrace, MatchesTheRecordedTrace) {
    const std::string recorded = readFile(CORVANE_MODEL_TRACE_FILE);
    ASSERT_FALSE(recorded.empty()) << "cannot read " << CORVANE_MODEL_TRACE_FILE;
    const std::string now = corvane::testing::recordModelTrace();
    EXPECT_TRUE(now == recorded) << "first difference: " << firstDifference(recorded, now);
}

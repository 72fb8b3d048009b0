/*
 * Records a text trace of every registered simulation model that has a model factory, so the
 * result can be compared byte for byte across platforms. For each such model, traceModel builds a
 * fresh block, a ring-shaped mask and a SimClock. It then drives the model for 20 segments of 25
 * frames, writing one line per frame with the clock's step count and a digest of the block. A
 * fresh Script per model chooses, with fixed arithmetic, which slots get written, with what
 * values, the clock speed and each frame's length. Because of this, a model's lines do not depend
 * on which models ran before it.
 */
#include "model_trace.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "core/shared_memory/shared_memory.h"
#include "simulations/kit/sim_clock.h"
#include "simulations/registry.h"

namespace corvane::testing {
namespace {

// 20 segments of 25 frames give frames 1 to 500 per model, plus the frame 0 line written before
// the first segment.
constexpr int segments = 20;
constexpr int framesPerSegment = 25;
// The run restarts once, as the restart button does, at the start of this segment.
constexpr int restartSegment = 13;

// A fixed-formula generator: the standard library's distributions may differ between
// implementations, this may not.
class Script {
public:
    std::uint32_t next() {
        // One linear congruential step on the 64-bit state; shifting right by 33 keeps the top 31
        // bits, so every result is below 2^31.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_state >> 33);
    }
    // The modulo gives a value in [0, bound); bound must not be zero.
    std::uint32_t below(std::uint32_t bound) { return next() % bound; }

    // Mostly the commands the models react to, sometimes anything at all.
    std::int64_t slotValue() {
        static constexpr std::int64_t commands[] = {0, 0, 0, 1, 1, 1, 2, 2, -1, 3};
        // Draws 0 to 9 (ten of fourteen) pick from the command table, which leans toward 0 and 1.
        // Draw 10 gives -100 to 100, draw 11 an arbitrary 32-bit value, and draws 12 and 13 the
        // int32 extremes.
        switch (below(14)) {
            case 10: return static_cast<std::int64_t>(below(201)) - 100;
            case 11: return static_cast<std::int32_t>(next() ^ (next() << 16));
            case 12: return INT32_MIN;
            case 13: return INT32_MAX;
            default: return commands[below(10)];
        }
    }
    std::int64_t frameMicros() {
        // Six of the eleven entries are the same 16667 µs, so most frames have that length. The
        // table also includes a zero-length frame and a one-second frame.
        static constexpr std::int64_t frames[] = {16667, 16667, 16667, 16667, 16667, 16667,
                                                  33333, 8000,  0,     120000, 1000000};
        return frames[below(std::size(frames))];
    }
    double speed() {
        static constexpr double speeds[] = {0.25, 0.5, 1.0, 1.0, 1.0, 2.0, 3.5, 4.0};
        return speeds[below(std::size(speeds))];
    }

private:
    std::uint64_t m_state = 0x2545F4914F6CDD1DULL;
};

// FNV-1a over the slots as little-endian bytes, the block's wire format.
std::uint64_t digest(const SharedMemory& block) {
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (int i = 0; i < SharedMemory::slotCount; ++i) {
        // Each slot is taken as 32 bits and fed low byte first, so the digest follows the wire
        // format whatever the host's byte order.
        const auto value = static_cast<std::uint32_t>(block.read(i));
        for (int byte = 0; byte < 4; ++byte) {
            hash ^= (value >> (8 * byte)) & 0xFF;
            hash *= 0x100000001B3ULL;
        }
    }
    return hash;
}

// A round track for the car: a ring of set pixels across the logical area.
ImageMask ringMask(const SizeI& size) {
    ImageMask mask(size.width, size.height);
    const int cx = size.width / 2;
    const int cy = size.height / 2;
    // For example, a 1000 by 650 area gives cx 500, cy 325, outer 305 and inner 215. Squared
    // distances are compared, so no square roots are needed.
    const int outer = std::min(cx, cy) - 20;
    const int inner = outer - 90;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d2 <= outer * outer && d2 >= inner * inner) mask.set(x, y);
        }
    return mask;
}

void appendLine(std::string& trace, int frame, int steps, std::uint64_t hash) {
    char line[64];
    // %016llx pads the hash to 16 hex digits, giving lines such as "0 0 " followed by 16 digits.
    std::snprintf(line, sizeof line, "%d %d %016llx\n", frame, steps, static_cast<unsigned long long>(hash));
    trace += line;
}

void traceModel(const ModuleDescriptor& module, std::string& trace) {
    trace += "# " + module.id + "\n";
    LocalSharedMemory block;
    const ImageMask mask = ringMask(module.logicalSize);
    auto model = module.createModel(block, ModelInputs{&mask});
    SimClock clock(model->tickers());
    Script script;
    int frame = 0;
    // Frame 0 records the block as the model left it on creation, before any write or clock step.
    appendLine(trace, frame, 0, digest(block));
    for (int segment = 0; segment < segments; ++segment) {
        // The reset comes before that segment's writes and speed change, so the restarted model
        // starts under new script values.
        if (segment == restartSegment) {
            model->reset();
            clock.resetPhase();
        }
        for (int slot = 0; slot < SharedMemory::slotCount; ++slot)
            if (script.below(2) == 0) block.write(slot, script.slotValue());
        clock.setSpeed(script.speed());
        for (int i = 0; i < framesPerSegment; ++i) {
            // The step count the clock returns for this frame goes into the line, so a change in
            // timing shows even when the block bytes stay the same.
            const int steps = clock.advance(Micros{script.frameMicros()});
            appendLine(trace, ++frame, steps, digest(block));
        }
    }
}

}  // namespace

std::string recordModelTrace() {
    std::string trace;
    for (const ModuleDescriptor& module : simulationRegistry())
        if (module.createModel) traceModel(module, trace);
    return trace;
}

}  // namespace corvane::testing

#include "simulations/self_driving/lidar.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "simulations/kit/round_even.h"
#include "simulations/self_driving/degrees.h"
#include "simulations/self_driving/self_driving_slots.h"

namespace corvane {
namespace {

using self_driving::lidarRange;

// One probe of a ray: the offset of the j-th cell from the car's centre, rounded exactly
// as the probe itself is. |offset| ≤ lidarRange, so a byte holds it.
struct Probe {
    std::int8_t dx;
    std::int8_t dy;
};
using Ray = std::array<Probe, lidarRange>;

// A ray's direction is roundEven(heading) + i with the heading within ±360, so every ray
// the car can cast has a whole angle in −360..720. The table is keyed by that angle, not
// by the angle modulo 360: cos 420° and cos 60° differ in their last bits, and at exact
// halves that moves a probe by a cell.
constexpr int firstTableAngle = -360;
constexpr int lastTableAngle = 720;

Ray traceRay(std::int64_t angle) {
    const double cosine = std::cos(radians(static_cast<double>(angle)));
    const double sine = std::sin(radians(static_cast<double>(angle)));
    Ray ray{};
    for (int j = 1; j <= lidarRange; ++j) {
        ray[j - 1].dx = static_cast<std::int8_t>(roundEven(j * cosine));
        // The screen's y grows downwards.
        ray[j - 1].dy = static_cast<std::int8_t>(-roundEven(j * sine));
    }
    return ray;
}

const std::vector<Ray>& rayTable() {
    static const std::vector<Ray> table = [] {
        std::vector<Ray> rays;
        rays.reserve(lastTableAngle - firstTableAngle + 1);
        for (int angle = firstTableAngle; angle <= lastTableAngle; ++angle) rays.push_back(traceRay(angle));
        return rays;
    }();
    return table;
}

bool inside(std::int64_t x, std::int64_t y) {
    return x >= 0 && y >= 0 && x < Lidar::maskWidth && y < Lidar::maskHeight;
}

// The 1-based index of the first set cell along the ray, or 0 when none within range.
int firstHit(const std::uint8_t* cells, const Ray& ray, std::int64_t pivotX, std::int64_t pivotY) {
    constexpr std::int64_t width = Lidar::maskWidth;
    const Probe first = ray.front();
    const Probe last = ray.back();
    if (inside(pivotX + first.dx, pivotY + first.dy) && inside(pivotX + last.dx, pivotY + last.dy)) {
        // Both coordinates move monotonically along a ray, so a ray whose first and last
        // probes lie on the mask stays on it throughout: no bounds test per probe.
        const std::int64_t origin = pivotY * width + pivotX;
        for (int j = 0; j < lidarRange; ++j)
            if (cells[origin + ray[j].dy * width + ray[j].dx] == 1) return j + 1;
        return 0;
    }
    // Probes off the mask are skipped, not hits: the ray may come back onto it.
    for (int j = 0; j < lidarRange; ++j) {
        const std::int64_t x = pivotX + ray[j].dx;
        const std::int64_t y = pivotY + ray[j].dy;
        if (inside(x, y) && cells[y * width + x] == 1) return j + 1;
    }
    return 0;
}

bool guardStops(int rayDegrees, int distance, std::int32_t drive) {
    if (drive == self_driving::driveForward)
        return distance < Lidar::guardAheadDistance && rayDegrees >= Lidar::guardAheadFirstRay &&
               rayDegrees <= Lidar::guardAheadLastRay;
    if (drive == self_driving::driveBackward)
        return distance < Lidar::guardBehindDistance && rayDegrees >= Lidar::guardBehindFirstRay &&
               rayDegrees <= Lidar::guardBehindLastRay;
    return false;
}

}  // namespace

Lidar::Lidar(ImageMask mask) : m_mask(std::move(mask)) {
    if (m_mask.width != maskWidth || m_mask.height != maskHeight ||
        m_mask.bytes.size() != static_cast<std::size_t>(maskWidth) * maskHeight)
        throw std::invalid_argument("the track mask must be 681 x 807 cells");
}

void Lidar::scan(SharedMemory& memory, std::int64_t pivotX, std::int64_t pivotY, double heading,
                 std::int32_t drive, std::vector<LidarLine>& lines) const {
    lines.clear();
    const std::vector<Ray>& table = rayTable();
    const std::uint8_t* cells = m_mask.bytes.data();
    const std::int64_t base = roundEven(heading);
    Ray offTable{};
    for (int i = 0; i <= lastRayDegrees; i += 2) {
        const std::int64_t angle = base + i;
        const bool tabled = angle >= firstTableAngle && angle <= lastTableAngle;
        if (!tabled) offTable = traceRay(angle);
        const Ray& ray = tabled ? table[static_cast<std::size_t>(angle - firstTableAngle)] : offTable;

        const int distance = firstHit(cells, ray, pivotX, pivotY);
        if (distance != 0) {
            if (guardStops(i, distance, drive)) {
                memory.write(self_driving::driveSlot, self_driving::driveStop);
                memory.write(self_driving::collisionSlot, 1);
            }
            if (i % drawnRayDegrees == 0) {
                const Probe hit = ray[static_cast<std::size_t>(distance - 1)];
                lines.push_back({pivotX, pivotY, pivotX + hit.dx, pivotY + hit.dy});
            }
        }
        memory.write(self_driving::lidarFirstSlot + i / 2, distance);
    }
}

}  // namespace corvane

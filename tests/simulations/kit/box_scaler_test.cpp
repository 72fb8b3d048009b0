#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <cstdlib>

#include "simulations/kit/scene/box_scaler.h"
#include "simulations/kit/scene/scene_images.h"
#include "simulations/registry.h"
#include "support/run_task.h"

namespace corvane {
namespace {

// The largest difference in any channel between the box and the same pixels of `whole`, and
// whether `whole` has anything visible outside the box.
struct Comparison {
    int largest = 0;
    bool visibleOutside = false;
};

Comparison compare(const QImage& whole, const ScaledBox& box) {
    Comparison result;
    const QRect inside(box.offset, box.image.size());
    for (int y = 0; y < whole.height(); ++y) {
        const auto* expected = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
        for (int x = 0; x < whole.width(); ++x) {
            if (!inside.contains(x, y)) {
                result.visibleOutside |= qAlpha(expected[x]) != 0;
                continue;
            }
            const QRgb got = box.image.pixel(x - box.offset.x(), y - box.offset.y());
            for (const int shift : {0, 8, 16, 24})
                result.largest =
                    std::max(result.largest, std::abs(int((expected[x] >> shift) & 0xff) - int((got >> shift) & 0xff)));
        }
    }
    return result;
}

// Every shipped picture, at the window's own size and at a smaller one, against Qt's smooth
// scaling of its whole canvas: the same pixels up to one step of rounding, nothing visible left out.
TEST(BoxScaler, EveryShippedPictureMatchesScalingItsWholeCanvasUpToRounding) {
    for (const ModuleDescriptor& simulation : simulationRegistry()) {
        const QStringList paths = SceneImages::assetPaths(simulation);
        const auto images = testing::runTask(SceneImages::load(simulation, QCoreApplication::applicationDirPath()));
        for (const double share : {1.0, 0.61}) {
            const QSize size(static_cast<int>(std::lround(simulation.logicalSize.width * share)),
                             static_cast<int>(std::lround(simulation.logicalSize.height * share)));
            for (const QString& path : paths) {
                SCOPED_TRACE(path.toStdString() + " at " + std::to_string(size.width()));
                const ScenePicture& picture = *images->find(path);
                const QImage whole = picture.whole().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                const Comparison c = compare(whole, scaleDown(picture, size));
                EXPECT_LE(c.largest, 1);
                EXPECT_FALSE(c.visibleOutside);
            }
        }
    }
}

}  // namespace
}  // namespace corvane

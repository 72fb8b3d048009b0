// The elevator's pictures fit the rectangles the scene cuts from them: the building front is
// open exactly at the three landing doors, each door half fills its half of the doorway and
// nothing else, the cabin fills the doorway it is cut at, and every lamp lights inside its own
// window only.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace corvane {
namespace {

const QSize imageSize(1765, 3875);

struct FloorCut {
    int number;
    QRect door;
    QRect indicator;
    QRect arrows;
};

// Image-space rectangles (pixels of the 1765 × 3875 pictures), corners inclusive-exclusive.
QRect cut(int x0, int y0, int x1, int y1) { return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)); }

const std::array<FloorCut, 3> floors{{
    {1, cut(260, 2810, 716, 3625), cut(613, 2685, 736, 2734), cut(404, 2659, 552, 2754)},
    {2, cut(260, 1520, 716, 2335), cut(613, 1395, 736, 1444), cut(404, 1370, 552, 1465)},
    {3, cut(260, 230, 716, 1045), cut(613, 100, 736, 149), cut(404, 76, 552, 171)},
}};

QRect leftHalf(const QRect& r) { return QRect(r.left(), r.top(), r.width() / 2, r.height()); }
QRect rightHalf(const QRect& r) { return QRect(r.left() + r.width() / 2, r.top(), r.width() - r.width() / 2, r.height()); }

QImage picture(const QString& name) {
    const QString file = QDir(QStringLiteral(CORVANE_SOURCE_ROOT))
                             .filePath(QStringLiteral("assets/images/elevator/%1.png").arg(name));
    return QImage(file).convertToFormat(QImage::Format_ARGB32);
}

// Pixels of the picture where `wrong` holds, with the first one found, for a readable failure.
struct Misfits {
    long count = 0;
    QPoint first;
};

Misfits misfits(const QImage& image, const std::function<bool(QPoint, int alpha)>& wrong) {
    Misfits found;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!wrong(QPoint(x, y), qAlpha(line[x]))) continue;
            if (found.count++ == 0) found.first = QPoint(x, y);
        }
    }
    return found;
}

bool inAny(const std::vector<QRect>& rects, QPoint p) {
    for (const QRect& r : rects)
        if (r.contains(p)) return true;
    return false;
}

// Opaque exactly inside `shown`, fully transparent everywhere else.
void expectOpaqueExactlyIn(const QString& name, const std::vector<QRect>& shown) {
    SCOPED_TRACE(name.toStdString());
    const QImage image = picture(name);
    ASSERT_EQ(image.size(), imageSize);
    const Misfits m = misfits(image, [&](QPoint p, int alpha) { return inAny(shown, p) ? alpha != 255 : alpha != 0; });
    EXPECT_EQ(m.count, 0) << "first at (" << m.first.x() << ", " << m.first.y() << ")";
}

double meanLightness(const QImage& image, const QRect& area) {
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) sum += QColor(image.pixel(x, y)).lightnessF();
    return sum / (area.width() * area.height());
}

TEST(ElevatorPicturesTest, TheFrontIsOpenExactlyAtTheThreeLandingDoors) {
    const QImage front = picture(QStringLiteral("binav4"));
    ASSERT_EQ(front.size(), imageSize);
    std::vector<QRect> doors;
    for (const FloorCut& f : floors) doors.push_back(f.door);
    // Opaque everywhere else, so door halves sliding out of the doorway vanish behind the wall.
    const Misfits m = misfits(front, [&](QPoint p, int alpha) { return inAny(doors, p) ? alpha != 0 : alpha != 255; });
    EXPECT_EQ(m.count, 0) << "first at (" << m.first.x() << ", " << m.first.y() << ")";
}

TEST(ElevatorPicturesTest, EachDoorHalfFillsItsHalfOfItsDoorwayAndNothingElse) {
    for (const FloorCut& f : floors) {
        expectOpaqueExactlyIn(QStringLiteral("kapi%1sol").arg(f.number), {leftHalf(f.door)});
        expectOpaqueExactlyIn(QStringLiteral("kapi%1sag").arg(f.number), {rightHalf(f.door)});
    }
}

TEST(ElevatorPicturesTest, TheCabinAndTheShaftFillTheDoorways) {
    // The cabin is cut at the top door and moved down; the shaft wall shows wherever it is not.
    const QImage cabin = picture(QStringLiteral("kabinv4"));
    const QImage wall = picture(QStringLiteral("duvarv4"));
    ASSERT_EQ(cabin.size(), imageSize);
    ASSERT_EQ(wall.size(), imageSize);
    const QRect top = floors[2].door;
    EXPECT_EQ(misfits(cabin, [&](QPoint p, int alpha) { return top.contains(p) && alpha != 255; }).count, 0);
    EXPECT_EQ(misfits(wall, [](QPoint, int alpha) { return alpha != 255; }).count, 0);
}

TEST(ElevatorPicturesTest, EveryLampLightsInsideItsOwnWindowAndBrighterThanUnlit) {
    const QImage front = picture(QStringLiteral("binav4"));
    struct Lamp {
        QString name;
        std::vector<QRect> lit;
    };
    std::vector<Lamp> lamps;
    std::vector<QRect> ups;
    std::vector<QRect> downs;
    for (const FloorCut& f : floors) {
        // The door lamp and the floor lamp share the indicator window, one half each, so
        // both can be lit at once; the arrows share the direction window likewise.
        lamps.push_back({QStringLiteral("%1kapislight").arg(f.number), {leftHalf(f.indicator)}});
        lamps.push_back({QStringLiteral("%1katslight").arg(f.number), {rightHalf(f.indicator)}});
        ups.push_back(leftHalf(f.arrows));
        downs.push_back(rightHalf(f.arrows));
    }
    lamps.push_back({QStringLiteral("uplights"), ups});
    lamps.push_back({QStringLiteral("downlight"), downs});
    for (const Lamp& lamp : lamps) {
        expectOpaqueExactlyIn(lamp.name, lamp.lit);
        const QImage lit = picture(lamp.name);
        for (const QRect& window : lamp.lit) {
            SCOPED_TRACE(lamp.name.toStdString());
            EXPECT_GT(meanLightness(lit, window), meanLightness(front, window) + 0.05);
        }
    }
}

TEST(ElevatorPicturesTest, TheCabinPanelStretchesWithoutDistortion) {
    const QImage panel = picture(QStringLiteral("dugme"));
    ASSERT_FALSE(panel.isNull());
    // Shown over 172 × 330 units: the same proportions, and sharp at twice that.
    EXPECT_NEAR(double(panel.width()) / panel.height(), 172.0 / 330.0, 0.005);
    EXPECT_GE(panel.width(), 2 * 172);
}

}  // namespace
}  // namespace corvane

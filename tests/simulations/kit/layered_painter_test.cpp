#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "simulations/kit/scene/layered_painter.h"

namespace corvane {
namespace {

constexpr QRgb red = 0xFFFF0000;
constexpr QRgb green = 0xFF00FF00;
constexpr QRgb blue = 0xFF0000FF;
constexpr QRgb clear = 0x00000000;

// Image space 200 × 100 over a logical scene of 100 × 50: image-to-logical factor 0.5.
const QSize imageSize(200, 100);
const QSizeF logicalSize(100, 50);

QImage solid(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

QImage withPatch(QSize size, QRgb ground, QRect patch, QRgb colour) {
    QImage image = solid(size, ground);
    QPainter(&image).fillRect(patch, QColor::fromRgba(colour));
    return image;
}

QImage render(const SceneLayers& layers, std::shared_ptr<const SceneImages> images, QSize view) {
    QImage canvas(view, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(clear);
    QPainter painter(&canvas);
    LayeredPainter([layers] { return layers; }, std::move(images), logicalSize).paint(painter, view);
    return canvas;
}

std::shared_ptr<const SceneImages> imagesOf(QHash<QString, QImage> images) {
    return std::make_shared<const SceneImages>(imageSize, std::move(images));
}

TEST(LayeredPainter, MapsLogicalUnitsOntoAViewTwiceTheLogicalSize) {
    // Image rect (20,40)+(20×20) is logical (10,20)+(10×10), which a 200 × 100 view shows at (20,40)+(20×20).
    const auto images = imagesOf({{"a", withPatch(imageSize, blue, QRect(20, 40, 20, 20), red)}});
    const QImage view = render({ImageLayer{"a", QRectF(20, 40, 20, 20), {}}}, images, QSize(200, 100));
    EXPECT_EQ(view.pixel(21, 41), red);
    EXPECT_EQ(view.pixel(38, 58), red);
    EXPECT_EQ(view.pixel(18, 38), clear);
    EXPECT_EQ(view.pixel(42, 62), clear);

    // A rectangle at logical (10,20) lands at view (20,40) too.
    const QImage outline = render({RectLayer{QRectF(10, 20, 30, 10), QColor(red), 1, false}}, images, QSize(200, 100));
    EXPECT_EQ(outline.pixel(20, 60), red);   // left edge, 2 view pixels wide around x = 20
    EXPECT_EQ(outline.pixel(40, 40), red);   // top edge around y = 40
    EXPECT_EQ(outline.pixel(40, 50), clear); // outline only
}

TEST(LayeredPainter, AnImageWithoutSourceCoversTheWholeScene) {
    QImage picture = solid(imageSize, green);
    QPainter(&picture).fillRect(QRect(100, 0, 100, 100), QColor::fromRgba(blue));
    const QImage view = render({ImageLayer{"a", std::nullopt, {}}}, imagesOf({{"a", picture}}), QSize(300, 150));
    EXPECT_EQ(view.pixel(0, 0), green);
    EXPECT_EQ(view.pixel(140, 75), green);
    EXPECT_EQ(view.pixel(160, 75), blue);
    EXPECT_EQ(view.pixel(299, 149), blue);
}

TEST(LayeredPainter, CutsTheSourceFromTheDecodedPixelsAndAddsTheOffset) {
    // Decoded at half the image width: image rect (20,40)+(20×20) is decoded (10,20)+(10×10).
    const auto images = imagesOf({{"a", withPatch(QSize(100, 50), blue, QRect(10, 20, 10, 10), red)}});
    const QImage view = render({ImageLayer{"a", QRectF(20, 40, 20, 20), QPointF(30, -15)}}, images, QSize(100, 50));
    // Logical (10,20)+(10×10) moved by (30,-15): (40,5)+(10×10).
    EXPECT_EQ(view.pixel(41, 6), red);
    EXPECT_EQ(view.pixel(48, 13), red);
    EXPECT_EQ(view.pixel(45, 17), clear);
    EXPECT_EQ(view.pixel(15, 25), clear);
}

TEST(LayeredPainter, SkipsAnImageThatWasNotLoadedAndPaintsTheRest) {
    const auto images = imagesOf({{"a", solid(imageSize, green)}});
    const QImage view = render({ImageLayer{"a", std::nullopt, {}}, ImageLayer{"missing", std::nullopt, {}},
                                RectLayer{QRectF(10, 10, 20, 20), QColor(red), 2, false}},
                               images, QSize(100, 50));
    EXPECT_EQ(view.pixel(50, 40), green);
    EXPECT_EQ(view.pixel(10, 20), red);
}

TEST(LayeredPainter, RotatesAQuarterTurnClockwiseAboutTheDestinationCentre) {
    // Source: left half red, right half blue; destination logical (40,20)+(20×10), centre (50,25).
    QImage picture = solid(imageSize, blue);
    QPainter(&picture).fillRect(QRect(0, 0, 20, 20), QColor::fromRgba(red));
    const auto images = imagesOf({{"a", picture}});
    const auto layer = [](double rotation) {
        return ImageLayer{"a", QRectF(0, 0, 40, 20), QPointF(40, 20), 1.0, rotation};
    };

    const QImage upright = render({layer(0)}, images, QSize(100, 50));
    EXPECT_EQ(upright.pixel(43, 25), red);
    EXPECT_EQ(upright.pixel(57, 25), blue);
    EXPECT_EQ(upright.pixel(50, 17), clear);

    // Turned clockwise the left half goes up: (45,15)+(10×20), red above blue.
    const QImage turned = render({layer(90)}, images, QSize(100, 50));
    EXPECT_EQ(turned.pixel(50, 17), red);
    EXPECT_EQ(turned.pixel(50, 33), blue);
    EXPECT_EQ(turned.pixel(42, 25), clear);
    EXPECT_EQ(turned.pixel(58, 25), clear);
}

// A small object on a large transparent canvas is held as its visible box; painted, it must
// give the pixels of the whole picture, whether copied upright or turned and scaled.
TEST(LayeredPainter, ACroppedPicturePaintsTheSamePixelsAsTheWholeOne) {
    QImage canvas = solid(imageSize, clear);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(red));
        painter.drawEllipse(QRectF(61.5, 23.25, 37, 29));
        painter.fillRect(QRect(120, 70, 9, 11), QColor(blue));
    }
    const ScenePicture cropped = ScenePicture::cropped(canvas);
    ASSERT_LT(cropped.pixels.width(), imageSize.width() / 2) << "the transparent margins were kept";
    EXPECT_EQ(cropped.decodedSize, imageSize);
    EXPECT_EQ(cropped.whole(), canvas);

    const auto croppedImages = std::make_shared<const SceneImages>(imageSize, QHash<QString, ScenePicture>{{"a", cropped}});
    const auto wholeImages = std::make_shared<const SceneImages>(
        imageSize, QHash<QString, ScenePicture>{{"a", ScenePicture{canvas, QPoint(0, 0), imageSize, nullptr}}});
    // Upright layers are copied from pictures scaled once for the view: the cropped one is
    // averaged around its box, the whole one by Qt's smooth scaling, which round differently by
    // at most one level of 255. A turned one is filtered from a source rectangle that starts
    // elsewhere, which may round a filter weight the other way: a few levels on the edge pixels
    // of this hard-edged test picture (3 on the car of the shipped pictures). Never a moved edge.
    struct Case {
        const char* name;
        ImageLayer layer;
        int tolerance;
    };
    const Case cases[] = {
        {"whole", ImageLayer{"a", std::nullopt, {}}, 1},
        {"cut and moved", ImageLayer{"a", QRectF(50, 10, 70, 60), QPointF(-7.3, 4.6)}, 1},
        {"half transparent", ImageLayer{"a", std::nullopt, {}, 0.4}, 1},
        {"turned", ImageLayer{"a", QRectF(55, 15, 80, 70), {}, 1.0, 33}, 10},
    };
    for (const QSize view : {QSize(100, 50), QSize(173, 87)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const QImage fromCropped = render({c.layer}, croppedImages, view);
            const QImage fromWhole = render({c.layer}, wholeImages, view);
            int largest = 0;
            for (int y = 0; y < view.height(); ++y)
                for (int x = 0; x < view.width(); ++x) {
                    const QRgb a = fromCropped.pixel(x, y);
                    const QRgb b = fromWhole.pixel(x, y);
                    for (const int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b), qAlpha(a) - qAlpha(b)})
                        largest = std::max(largest, std::abs(d));
                }
            EXPECT_LE(largest, c.tolerance) << "view " << view.width() << "×" << view.height();
            EXPECT_NE(fromWhole, solid(view, clear)) << "nothing painted: the case shows nothing";
        }
    }

    // Nothing visible: nothing kept, nothing painted.
    const ScenePicture empty = ScenePicture::cropped(solid(imageSize, clear));
    EXPECT_TRUE(empty.pixels.isNull());
    const auto emptyImages = std::make_shared<const SceneImages>(imageSize, QHash<QString, ScenePicture>{{"a", empty}});
    EXPECT_EQ(render({ImageLayer{"a", std::nullopt, {}}}, emptyImages, QSize(100, 50)), solid(QSize(100, 50), clear));
}

// A layer changed beneath an unchanged opaque picture (clouds behind a room's window) changes
// the view only where that picture lets it through, once the picture has been painted.
TEST(LayeredPainter, ChangesBeneathAnOpaquePictureCountOnlyThroughItsSeeThroughPart) {
    // The wall: opaque but for a window, image (120,20)+(40×40), logical (60,10)+(20×20).
    QImage wall = solid(imageSize, green);
    {
        QPainter painter(&wall);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(120, 20, 40, 40), Qt::transparent);
    }
    // The cloud: image (10,40)+(180×20), logical (5,20)+(90×10).
    const QImage cloud = withPatch(imageSize, clear, QRect(10, 40, 180, 20), red);
    const auto images = imagesOf({{"cloud", cloud}, {"wall", wall}});
    const auto at = [](double x) {
        return SceneLayers{ImageLayer{"cloud", std::nullopt, QPointF(x, 0)}, ImageLayer{"wall", std::nullopt, {}}};
    };
    const LayeredPainter painter([] { return SceneLayers{}; }, images, logicalSize);
    const auto changed = [&](double from, double to) {
        QRectF all;
        for (const QRectF& area : painter.changedAreas(at(from), at(to))) all |= area;
        return all;
    };

    // Not painted yet: the cloud's whole area, where it was and where it is.
    EXPECT_TRUE(changed(0, 2).contains(QRectF(5, 20, 92, 10)));

    QImage canvas(QSize(200, 100), QImage::Format_ARGB32_Premultiplied);
    QPainter view(&canvas);
    painter.paint(view, QSizeF(200, 100), at(0));
    view.end();
    // Painted: only the window, give or take a pixel of the view.
    const QRectF throughWindow = changed(0, 2);
    EXPECT_TRUE(throughWindow.contains(QRectF(60, 20, 20, 10))) << "the cloud seen through the window";
    EXPECT_TRUE(QRectF(59, 9, 22, 22).contains(throughWindow)) << "beyond the window";
    // A cloud moving wholly behind the wall changes nothing on screen.
    EXPECT_TRUE(changed(-50, -48).isEmpty());
    // Neither does a wall that changes hide anything: its own change counts whole.
    const SceneLayers movedWall{ImageLayer{"cloud", std::nullopt, QPointF(2, 0)},
                                ImageLayer{"wall", std::nullopt, QPointF(1, 0)}};
    QRectF all;
    for (const QRectF& area : painter.changedAreas(at(0), movedWall)) all |= area;
    EXPECT_TRUE(all.contains(QRectF(0, 0, 100, 50)));
}

TEST(LayeredPainter, DrawsImagesWithTheLayerOpacity) {
    const QImage view = render({ImageLayer{"a", std::nullopt, {}, 0.5}}, imagesOf({{"a", solid(imageSize, red)}}),
                               QSize(100, 50));
    EXPECT_NEAR(qAlpha(view.pixel(50, 25)), 128, 2);
}

TEST(LayeredPainter, CentresTextOnItsPosition) {
    EXPECT_EQ(LayeredPainter::textBox(QPointF(100, 50), QSizeF(40, 16)), QRectF(80, 42, 40, 16));

    const TextLayer text{"Kat 2", QPointF(50, 25), true, 14, QColor(0xFF1B1B1B), true};
    const QImage view = render({text}, nullptr, QSize(100, 50));

    // The same text drawn by hand into its centred box gives the same pixels.
    QImage expected(QSize(100, 50), QImage::Format_ARGB32_Premultiplied);
    expected.fill(clear);
    {
        QPainter painter(&expected);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const QFont font = LayeredPainter::textFont(text);
        ASSERT_TRUE(font.bold());
        ASSERT_EQ(font.pixelSize(), 14);
        painter.setFont(font);
        painter.setPen(text.color);
        const QFontMetricsF metrics(font, &expected);
        const QRectF box =
            LayeredPainter::textBox(text.position, QSizeF(metrics.horizontalAdvance(text.text), metrics.height()));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text.text);
    }
    EXPECT_EQ(view, expected);

    // And the ink is centred left to right.
    int left = 100, right = -1;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            if (qAlpha(view.pixel(x, y)) > 0) left = std::min(left, x), right = std::max(right, x);
    ASSERT_LT(left, right);
    EXPECT_NEAR((left + right) / 2.0, 50, 2);
}

TEST(LayeredPainter, DrawsLinesBetweenTheirEnds) {
    const QImage view = render({LineLayer{QPointF(10, 10), QPointF(90, 10), QColor(red), 2}}, nullptr, QSize(200, 100));
    EXPECT_EQ(view.pixel(100, 20), red);
    EXPECT_EQ(view.pixel(16, 20), clear);  // flat ends: nothing before x = 20
    EXPECT_EQ(view.pixel(100, 26), clear);
}

TEST(LayeredPainter, ClipsToTheViewAndRestoresThePainter) {
    QImage canvas(QSize(300, 100), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(clear);
    QPainter painter(&canvas);
    const QTransform before = painter.transform();
    // A whole-scene image painted in a 200 × 100 view must not spill into the rest.
    LayeredPainter([] { return SceneLayers{ImageLayer{"a", std::nullopt, QPointF(60, 0)}}; },
                   imagesOf({{"a", solid(imageSize, green)}}), logicalSize)
        .paint(painter, QSizeF(200, 100));
    EXPECT_EQ(painter.transform(), before);
    EXPECT_FALSE(painter.hasClipping());
    painter.end();
    EXPECT_EQ(canvas.pixel(190, 50), green);
    EXPECT_EQ(canvas.pixel(210, 50), clear);
}

}  // namespace
}  // namespace corvane

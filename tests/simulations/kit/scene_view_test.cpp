/*
 * Checks how SceneView fits a 200 × 100 picture of logical size 100 × 50 into whatever area it is
 * given, places the module's scene controls over it, passes pointer input to them only while
 * interactive, and repaints only what its layers changed. BoardModule gives one image layer and,
 * while slot 5 is not 0, a red rectangle layer; its one scene control is a momentary button
 * writing slot 3. The fixture builds the view over a SimHost's model with a white picture under
 * the name "board", the name the image layer asks for.
 */
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QTest>

#include "support/sim_host.h"
#include "simulations/kit/controls/momentary_button.h"
#include "simulations/kit/scene/scene_view.h"
#include "simulations/kit/simulation_module.h"

namespace corvane {
namespace {

using testing::SimHost;

// The slot the key writes: 1 while held, 0 once released, as the interactive test reads it.
constexpr int keySlot = 3;
// While it holds a value other than 0 the scene shows a small red frame.
constexpr int frameSlot = 5;

// The image is twice the logical size, so in a box the image's own size one logical unit is two
// pixels.
ModuleDescriptor boardDescriptor() {
    ModuleDescriptor d;
    d.id = "board";
    d.logicalSize = {100, 50};
    d.imageSize = {200, 100};
    return d;
}

// A scene of one white board with one key on it at logical (10,10)+(20×10).
struct BoardModule final : SimulationModule {
    using SimulationModule::SimulationModule;
    mutable int builds = 0;
    SceneLayers layers(const SimulationModel& model) const override {
        ++builds;
        SceneLayers layers{ImageLayer{"board", std::nullopt, {}}};
        // The frame at logical (60,30)+(10×5) is present only while frameSlot is non-zero, which
        // the repaint test toggles.
        if (model.memory().read(frameSlot) != 0) layers.push_back(RectLayer{QRectF(60, 30, 10, 5), QColor(Qt::red), 1, false});
        return layers;
    }
    std::vector<SceneWidget> sceneControls() const override {
        // The rectangle is in logical units; the view scales and moves it into the scene box.
        return {{QRectF(10, 10, 20, 10), [](QWidget* parent) -> QWidget* {
                     auto* key = new MomentaryButton("K", keySlot, std::nullopt, QSizeF(20, 10), 8,
                                                     MomentaryButtonStyle::flat, parent);
                     key->setObjectName("key-K");
                     return key;
                 }}};
    }
    QWidget* createManualControls(QWidget*) const override { return nullptr; }
};

class SceneViewTest : public ::testing::Test {
protected:
    SceneViewTest() {
        QImage white(200, 100, QImage::Format_ARGB32_Premultiplied);
        white.fill(Qt::white);
        // The pictures are passed straight in instead of being loaded from disk; the view is a
        // child of host.window, which deletes it.
        view = new SceneView(module, *host.model,
                             std::make_shared<const SceneImages>(QSize(200, 100), QHash<QString, QImage>{{"board", white}}),
                             &host.window);
        host.window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    }
    MomentaryButton* key() const { return view->findChild<MomentaryButton*>("key-K"); }

    // Declared before module because module is built from it, and members are initialized in
    // declaration order.
    const ModuleDescriptor descriptor = boardDescriptor();
    BoardModule module{descriptor};
    SimHost host;
    SceneView* view;
};

TEST_F(SceneViewTest, LetterboxesTheSceneOnTheDarkGround) {
    struct Case {
        QSize area;
        QRectF box;
    };
    // A 400 × 100 area is limited by its height: the 2:1 scene is 200 × 100 there, centred at x =
    // (400 − 200) ÷ 2 = 100; the 200 × 300 area is limited by its width the same way, giving y =
    // 100.
    for (const Case& c : {Case{QSize(400, 100), QRectF(100, 0, 200, 100)},   // wide: bars left and right
                          Case{QSize(200, 300), QRectF(0, 100, 200, 100)},   // tall: bars above and below
                          Case{QSize(300, 150), QRectF(0, 0, 300, 150)}}) {  // exact aspect: no bars
        view->setGeometry(QRect(QPoint(0, 0), c.area));
        EXPECT_EQ(view->sceneBox(), c.box);
        const QImage shot = view->grab().toImage();
        const QPointF inside = c.box.center();
        // Sampled 30 pixels right of the box centre, inside the white picture in each case.
        EXPECT_EQ(shot.pixel(inside.toPoint() + QPoint(30, 0)), QColor(Qt::white).rgba());
        if (c.box.left() > 0) {
            // Two pixels in from the left edge lies inside the left bar.
            EXPECT_EQ(shot.pixel(2, c.area.height() / 2), SceneView::groundColor);
        }
        if (c.box.top() > 0) {
            EXPECT_EQ(shot.pixel(c.area.width() / 2, 2), SceneView::groundColor);
        }
    }
}

TEST_F(SceneViewTest, PlacesSceneControlsAtTheirScaledRectangles) {
    // Box (100,0)+(200×100): scale 2, so logical (10,10)+(20×10) is view (120,20)+(40×20).
    view->setGeometry(0, 0, 400, 100);
    EXPECT_EQ(key()->geometry(), QRect(120, 20, 40, 20));
    view->setGeometry(0, 0, 100, 150);  // box (0,50)+(100×50): scale 1
    EXPECT_EQ(key()->geometry(), QRect(10, 60, 20, 10));
    // The view lists its controls, the one key here.
    ASSERT_EQ(view->sceneControls().size(), 1u);
}

TEST_F(SceneViewTest, SceneControlsIgnoreThePointerWhileNotInteractive) {
    view->setGeometry(0, 0, 400, 100);
    const QPoint onKey = key()->geometry().center();

    // While not interactive a press on the key leaves its slot at 0.
    view->setInteractive(false);
    host.pressAt(view, onKey);
    EXPECT_EQ(host.memory.read(keySlot), 0);
    host.releaseAt(view, onKey);

    view->setInteractive(true);
    host.pressAt(view, onKey);
    EXPECT_EQ(host.memory.read(keySlot), 1);
    // Pausing while the key is held lets it go.
    view->setInteractive(false);
    EXPECT_EQ(host.memory.read(keySlot), 0);
    // The release after the forced one changes nothing.
    host.releaseAt(view, onKey);
    EXPECT_EQ(host.memory.read(keySlot), 0);
}

TEST_F(SceneViewTest, RepaintsOnlyWhereTheLayersChanged) {
    // Records each paint event's region and returns false, so the view still paints.
    struct PaintRecorder : QObject {
        std::vector<QRegion> regions;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
            return false;
        }
    } paints;
    view->setGeometry(0, 0, 400, 100);  // box (100,0)+(200×100): scale 2
    // Lets the paints caused by the resize finish before recording begins, so only paints from the
    // changes below are counted.
    QTest::qWait(50);
    view->installEventFilter(&paints);

    // Nothing changed: nothing is painted.
    host.model->notifyListeners();
    QTest::qWait(50);
    EXPECT_TRUE(paints.regions.empty());

    // The frame comes, then goes: each time only around it, logical (60,30)+(10×5), view (220,60)+(20×10).
    const QRect frame(220, 60, 20, 10);
    for (const int value : {1, 0}) {
        SCOPED_TRACE(value);
        paints.regions.clear();
        // Writing the slot alone does not repaint; notifyListeners makes the view ask for the
        // layers again.
        host.memory.write(frameSlot, value);
        host.model->notifyListeners();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.regions.empty(); }, 1000));
        // After the first paint arrives, waits a little longer so any further paints from the same
        // change are recorded too.
        QTest::qWait(50);
        QRegion painted;
        for (const QRegion& region : paints.regions) painted += region;
        EXPECT_TRUE((QRegion(frame) - painted).isEmpty()) << "the frame's pixels were not all repainted";
        // The painted area may reach at most 6 pixels beyond the frame on each side.
        EXPECT_TRUE(frame.adjusted(-6, -6, 6, 6).contains(painted.boundingRect())) << "repainted far beyond the frame";
    }
    const QImage shot = view->grab().toImage();
    // After the last pass wrote 0 the frame is gone, and the white picture shows where it was.
    EXPECT_EQ(shot.pixel(frame.topLeft() + QPoint(1, 1)), QColor(Qt::white).rgba());
}

}  // namespace
}  // namespace corvane

// The self-driving window: its picture as layers and as pixels, its manual panel, its module,
// and the whole window started as the program starts it, driven through the block.

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>

#include "app/simulation_app.h"
#include "core/l10n/app_localizations.h"
#include "core/platform/single_instance.h"
#include "simulations/kit/controls/command_button.h"
#include "simulations/kit/scene/image_mask_loader.h"
#include "simulations/kit/scene/scene_images.h"
#include "simulations/kit/scene/scene_view.h"
#include "simulations/kit/shell/sim_shell.h"
#include "simulations/modules.h"
#include "simulations/self_driving/self_driving_controls.h"
#include "simulations/self_driving/self_driving_module.h"
#include "simulations/self_driving/self_driving_scene.h"
#include "simulations/self_driving/self_driving_slots.h"
#include "support/in_process_simulation.h"
#include "support/memory_settings_store.h"
#include "support/run_task.h"
#include "support/scene_description.h"
#include "support/sim_host.h"

namespace corvane {
namespace {

using namespace self_driving;
using testing::SimHost;

constexpr int trackWidth = 681;
constexpr int trackHeight = 807;
const QSize imageSize(1793, 2123);
const QPoint start(492, 533);

ImageMask maskWith(std::initializer_list<QPoint> cells) {
    ImageMask mask(trackWidth, trackHeight);
    for (const QPoint& cell : cells) mask.set(cell.x(), cell.y());
    return mask;
}

const ImageMask& shippedMask() {
    static const ImageMask mask = testing::runTask(loadImageMask(QString::fromLatin1(SelfDrivingScene::lines),
                                                                     trackWidth, trackHeight,
                                                                     QStringLiteral(CORVANE_SOURCE_ROOT)));
    return mask;
}

std::shared_ptr<const SceneImages> shippedImages() {
    static const std::shared_ptr<const SceneImages> images = testing::runTask(SceneImages::load(
        {QString::fromLatin1(SelfDrivingScene::ground), QString::fromLatin1(SelfDrivingScene::lines),
         QString::fromLatin1(SelfDrivingScene::car)},
        imageSize, QSize(trackWidth, trackHeight), QStringLiteral(CORVANE_SOURCE_ROOT)));
    return images;
}

// Drives the car `steps` steps with the given drive and steering values in the block.
void drive(SelfDrivingModel& car, int driveValue, int steering, int steps) {
    car.memory().write(driveSlot, driveValue);
    car.memory().write(steeringSlot, steering);
    for (int i = 0; i < steps; ++i) car.step();
}

const std::string ground = "yolGnl.png";
const std::string trackLines = "yolCzg.png";
// The car's corner (454, 494) minus the picture's own corner in logical units.
const std::string carAtStart = "yolArb.png (1195,1300)-(1399,1509) +(0.1266,-0.1592)";

TEST(SelfDrivingScene, LayersAtTheStartDrawOnlyTheRaysThatMeetALineAtMultiplesOfFourteenDegrees) {
    struct Case {
        const char* name;
        ImageMask mask;
        std::vector<std::string> expected;
        std::vector<std::pair<int, int>> distances;  // ray slot, distance
    };
    const std::vector<Case> cases{
        {"no line anywhere", maskWith({}), {ground, trackLines, carAtStart}, {{0, 0}, {45, 0}}},
        {"a line cell 30 to the right: ray 0 is drawn", maskWith({{522, 533}}),
         {ground, trackLines, carAtStart, "ray (492,533)-(522,533) #ffff0000 width 1"}, {{0, 30}}},
        {"a line cell 28 to the left: ray at 182 degrees is drawn", maskWith({{464, 534}}),
         {ground, trackLines, carAtStart, "ray (492,533)-(464,534) #ffff0000 width 1"}, {{91, 28}}},
        {"a line cell straight ahead is measured but its ray is not drawn", maskWith({{492, 503}}),
         {ground, trackLines, carAtStart}, {{45, 30}}},
        {"a line cell 101 to the right is out of range", maskWith({{593, 533}}),
         {ground, trackLines, carAtStart}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSharedMemory memory;
        SelfDrivingModel model(memory, c.mask);
        EXPECT_EQ(testing::describeLayers(SelfDrivingScene::layers(model)), c.expected);
        for (const auto& [slot, distance] : c.distances) EXPECT_EQ(memory.read(slot), distance) << "slot " << slot;
    }
}

// Where the painter puts an image layer's picture, in logical units.
QRectF destinationOf(const ImageLayer& layer) {
    const double sx = double(trackWidth) / imageSize.width();
    const double sy = double(trackHeight) / imageSize.height();
    const QRectF s = *layer.source;
    return QRectF(s.left() * sx + layer.offset.x(), s.top() * sy + layer.offset.y(), s.width() * sx, s.height() * sy);
}

TEST(SelfDrivingScene, TheCarIsDrawnAtItsCornerTurnedAgainstItsHeadingAboutItsCentre) {
    struct Case {
        const char* name;
        int steering;
        int steps;
        bool counterClockwise;
    };
    // The first step of a new steering angle only builds the turning circle.
    const Case cases[] = {
        {"left at 30 degrees: heading 30", 30, 61, true},
        {"right at 30 degrees: heading -30", -30, 61, false},
        {"left at full lock past a quarter turn", 60, 120, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSharedMemory memory;
        SelfDrivingModel model(memory, maskWith({}));
        drive(model, driveForward, c.steering, c.steps);
        ASSERT_NE(model.carLeft(), SelfDrivingModel::startLeft);

        const SceneLayers layers = SelfDrivingScene::layers(model);
        ASSERT_EQ(layers.size(), 3u);
        const auto& car = std::get<ImageLayer>(layers[2]);
        // The painter turns clockwise for positive angles: a left turn is a negative one.
        EXPECT_DOUBLE_EQ(car.rotation, -model.heading());
        EXPECT_EQ(car.rotation < 0, c.counterClockwise) << car.rotation;

        const QRectF drawn = destinationOf(car);
        EXPECT_NEAR(drawn.left(), double(model.carLeft()), 1e-9);
        EXPECT_NEAR(drawn.top(), double(model.carTop()), 1e-9);
        // It turns about its drawn centre, which lies within a unit of the lidar's origin, so
        // the rays keep starting under the car's middle whatever its heading.
        EXPECT_NEAR(drawn.center().x(), double(model.pivotX()), 1.0);
        EXPECT_NEAR(drawn.center().y(), double(model.pivotY()), 1.0);
    }
    EXPECT_DOUBLE_EQ(SelfDrivingScene::carAreaLogical.x(), 1195.0 * trackWidth / imageSize.width());
    EXPECT_DOUBLE_EQ(SelfDrivingScene::carAreaLogical.y(), 1300.0 * trackHeight / imageSize.height());
}

// The rays of the shipped track: every drawn ray starts at the car's centre and is as long as
// the distance its slot reports.
void expectRaysMatchTheirSlots(const SelfDrivingModel& model, QPoint centre) {
    const SceneLayers layers = SelfDrivingScene::layers(model);
    std::vector<const LineLayer*> rays;
    for (const SceneLayer& layer : layers)
        if (const auto* ray = std::get_if<LineLayer>(&layer)) rays.push_back(ray);
    std::vector<int> drawnSlots;
    for (int degrees = 0; degrees <= 360; degrees += 14)
        if (model.memory().read(degrees / 2) != 0) drawnSlots.push_back(degrees / 2);
    ASSERT_EQ(rays.size(), drawnSlots.size());
    ASSERT_FALSE(rays.empty());
    for (std::size_t n = 0; n < rays.size(); ++n) {
        SCOPED_TRACE(drawnSlots[n]);
        EXPECT_EQ(rays[n]->from, QPointF(centre));
        EXPECT_TRUE(model.mask().at(int(rays[n]->to.x()), int(rays[n]->to.y())));
        const QPointF span = rays[n]->to - rays[n]->from;
        EXPECT_NEAR(std::hypot(span.x(), span.y()), model.memory().read(drawnSlots[n]), 1.0);
    }
}

// Checks that the rays long enough to leave the car are red on screen just beyond it, where
// they cross the asphalt; returns how many it checked. `toPixel` maps logical points.
int expectRaysRed(const QImage& picture, const std::vector<LidarLine>& rays,
                  const std::function<QPoint(QPointF)>& toPixel) {
    // The car's body reaches at most 47 units from its centre, whatever its heading.
    constexpr double beyondTheCar = 50;
    int checked = 0;
    for (const LidarLine& ray : rays) {
        const QPointF from(ray.startX, ray.startY);
        const QPointF span = QPointF(ray.endX, ray.endY) - from;
        const double length = std::hypot(span.x(), span.y());
        if (length < beyondTheCar + 4) continue;
        const QPoint at = toPixel(from + span * (beyondTheCar / length));
        // A one-unit line covers at least half of one of these pixels.
        int redness = -255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c = picture.pixelColor(at + QPoint(dx, dy));
                redness = std::max(redness, c.red() - std::max(c.green(), c.blue()));
            }
        EXPECT_GT(redness, 100) << "ray to (" << ray.endX << ", " << ray.endY << ")";
        ++checked;
    }
    return checked;
}

// The pictures as shipped, painted by the scene view at the logical size.
class SelfDrivingPictureTest : public ::testing::Test {
protected:
    QImage paint(SelfDrivingModel& model, std::shared_ptr<const SceneImages> images) {
        QWidget host;
        new SimScope(model, &host);
        SceneView view(*findModule("self_driving"), model, std::move(images), &host);
        view.resize(trackWidth, trackHeight);
        return view.grab().toImage();
    }

    // The centre of the car's yellow headlights, relative to the car's centre.
    static QPointF headlightsFrom(const QImage& shot, QPointF centre) {
        QPointF sum;
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > 220 && c.green() > 200 && c.blue() < c.green() - 40) {
                    sum += QPointF(x, y);
                    ++count;
                }
            }
        EXPECT_GT(count, 20) << "no headlights in the picture";
        return count ? sum / count - centre : QPointF();
    }
};

TEST_F(SelfDrivingPictureTest, TheCarTurnsOnScreenTheWayItsHeadingTurns) {
    // The car alone on the scene view's dark ground: nothing else yellow.
    const auto images = shippedImages();
    const QString car = QString::fromLatin1(SelfDrivingScene::car);
    const auto carOnly =
        std::make_shared<const SceneImages>(imageSize, QHash<QString, ScenePicture>{{car, *images->find(car)}});
    struct Case {
        const char* name;
        int steering;
        int steps;
        QPointF direction;  // where the nose points on screen
    };
    const Case cases[] = {
        {"nose up at the start", 0, 0, {0, -1}},
        {"a quarter turn left: nose to the left", 60, 105, {-1, 0}},
        {"a quarter turn right: nose to the right", -60, 105, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSharedMemory memory;
        SelfDrivingModel model(memory, maskWith({}));
        if (c.steps > 0) drive(model, driveForward, c.steering, c.steps);
        ASSERT_NEAR(std::abs(model.heading()), c.steps > 0 ? 90.0 : 0.0, 1.0);
        const QPointF lights = headlightsFrom(paint(model, carOnly), QPointF(model.pivotX(), model.pivotY()));
        // The lights sit about 37 units ahead of the centre, on the nose's axis.
        EXPECT_GT(QPointF::dotProduct(lights, c.direction), 30) << lights.x() << ", " << lights.y();
        EXPECT_LT(std::abs(QPointF::dotProduct(lights, QPointF(-c.direction.y(), c.direction.x()))), 3)
            << lights.x() << ", " << lights.y();
    }
}

TEST_F(SelfDrivingPictureTest, RedRaysRunFromTheCarsCentreToTheShippedTracksLines) {
    LocalSharedMemory memory;
    SelfDrivingModel model(memory, shippedMask());
    expectRaysMatchTheirSlots(model, start);
    const QImage shot = paint(model, shippedImages());
    EXPECT_GE(expectRaysRed(shot, model.lidarLines(), [](QPointF p) { return p.toPoint(); }), 5);
}

TEST(SelfDrivingModule, IsFoundByItsIdReadsItsTrackFromTheLinesPictureAndReportsTheGuardsStop) {
    const SimulationModule* module = findModule("self_driving");
    ASSERT_NE(module, nullptr);
    ASSERT_NE(dynamic_cast<const SelfDrivingModule*>(module), nullptr);
    EXPECT_EQ(module->name("tr"), QStringLiteral("Otonom Sürüş"));
    EXPECT_EQ(findModule("self-driving"), nullptr);

    // The learner's leftovers are cleared and the lidar has looked once.
    LocalSharedMemory memory;
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot) memory.write(slot, 7);
    const std::unique_ptr<SimulationModel> model = testing::runTask(module->createModelAsync(memory, assetRoot()));
    auto* car = dynamic_cast<SelfDrivingModel*>(model.get());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->mask().bytes, shippedMask().bytes) << "the mask beside the program is the shipped one";
    for (int slot = lidarSlotCount; slot < SharedMemory::slotCount; ++slot) EXPECT_EQ(memory.read(slot), 0) << slot;
    expectRaysMatchTheirSlots(*car, start);
    EXPECT_EQ(testing::describeLayers(module->layers(*car))[2], carAtStart);
    EXPECT_TRUE(module->sceneControls().empty());

    for (const auto& [value, shown] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
        memory.write(collisionSlot, value);
        EXPECT_EQ(module->errorActive(*car), shown) << value;
    }
}

class SelfDrivingControlsTest : public ::testing::Test {
protected:
    void build(const AppLocalizations& texts) {
        AppLocalizations::setCurrent(texts);
        controls = new SelfDrivingControls(&host.window);
        controls->adjustSize();
        host.window.resize(controls->size() + QSize(20, 20));
        host.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    }
    ~SelfDrivingControlsTest() override { AppLocalizations::setCurrent(AppLocalizations::turkish); }

    template <class T = QWidget>
    T* find(const char* name) const {
        return controls->findChild<T*>(QString::fromLatin1(name));
    }
    QSlider* slider() const { return find<QSlider>("steer-slider"); }
    QString valueText() const { return find<QLabel>("steer-value")->text(); }
    // The slider's position in degrees: negative is left of centre.
    double sliderDegrees() const { return slider()->value() / 100.0; }
    // The learner's program writes the steering slot; the model notifies after its next step.
    void learnerSteers(int value) {
        host.memory.write(steeringSlot, value);
        host.model->notifyListeners();
    }
    QPoint handleCentre() const {
        QStyleOptionSlider option;
        option.initFrom(slider());
        option.orientation = Qt::Horizontal;
        option.minimum = slider()->minimum();
        option.maximum = slider()->maximum();
        option.sliderPosition = slider()->sliderPosition();
        option.sliderValue = slider()->value();
        return slider()->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider()).center();
    }

    SimHost host;
    SelfDrivingControls* controls = nullptr;
};

TEST_F(SelfDrivingControlsTest, DirectionButtonsAndTheStraighteningButtonWriteTheirSlotsInBothLanguages) {
    struct Button {
        const char* id;
        const char* turkish;
        const char* english;
        int slot;
        int value;
    };
    const Button buttons[] = {
        {"drive-forward", "İleri", "Forward", 181, 1},
        {"drive-stop", "Dur", "Stop", 181, 0},
        {"drive-backward", "Geri", "Backward", 181, -1},
        {"steer-zero", "0 Derece", "0 Degree", 182, 0},
    };
    for (const AppLocalizations* texts : {&AppLocalizations::turkish, &AppLocalizations::english}) {
        SCOPED_TRACE(texts->localeName.toStdString());
        delete controls;
        build(*texts);
        const bool english = texts->isEnglish();
        QStringList headings;
        for (const QLabel* label : controls->findChildren<QLabel*>())
            if (label->font().bold()) headings << label->text();
        EXPECT_EQ(headings, (english ? QStringList{"Direction", "Steering Angle"}
                                     : QStringList{QStringLiteral("Yön"), QStringLiteral("Direksiyon Açısı")}));
        for (const Button& b : buttons) {
            SCOPED_TRACE(b.id);
            auto* button = find<CommandButton>(b.id);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), QString::fromUtf8(english ? b.english : b.turkish));
            host.memory.write(b.slot, 99);
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(host.memory.read(b.slot), b.value);
        }
    }

    // Two columns 18 apart; the drive buttons 4 apart in a row; the steering row's slider and
    // value at their fixed widths.
    const auto g = [&](const char* id) { return find(id)->geometry(); };
    EXPECT_EQ(g("drive-stop").left() - g("drive-forward").right() - 1, 4);
    EXPECT_EQ(g("drive-backward").left() - g("drive-stop").right() - 1, 4);
    EXPECT_EQ(g("drive-forward").top(), g("drive-backward").top());
    const QRect sliderBox = slider()->geometry().translated(slider()->parentWidget()->pos());
    EXPECT_EQ(sliderBox.left() - g("drive-backward").right() - 1, 18);
    EXPECT_EQ(slider()->width(), 220);
    EXPECT_EQ(find("steer-value")->width(), 44);
}

TEST_F(SelfDrivingControlsTest, TheSliderStandsAtTheNegativeOfTheClampedSteeringSlot) {
    build(AppLocalizations::english);
    EXPECT_EQ(sliderDegrees(), 0);
    EXPECT_EQ(valueText(), QStringLiteral("0°"));
    struct Case {
        int slot;
        double slider;
        const char* text;
    };
    const Case cases[] = {
        {45, -45, "45°"}, {-30, 30, "-30°"}, {90, -60, "60°"}, {-100, 60, "-60°"}, {0, 0, "0°"},
    };
    for (const Case& c : cases) {
        learnerSteers(c.slot);
        EXPECT_EQ(sliderDegrees(), c.slider) << c.slot;
        EXPECT_EQ(valueText(), QString::fromUtf8(c.text)) << c.slot;
        // Showing a value never writes it: a clamped 90 stays 90 in the block.
        EXPECT_EQ(host.memory.read(steeringSlot), c.slot);
    }
    // Left of centre is left on screen.
    learnerSteers(45);
    EXPECT_LT(handleCentre().x(), slider()->width() / 2 - 40);
}

TEST_F(SelfDrivingControlsTest, DraggingWritesTheNegativeOfThePositionAndTheThumbStaysUnderThePointer) {
    build(AppLocalizations::turkish);
    const QPoint grip = handleCentre();
    host.pressAt(slider(), grip);
    ASSERT_TRUE(slider()->isSliderDown());
    host.moveTo(slider(), grip + QPoint(60, 0));
    // Right of centre steers right: a negative angle, the nearest whole degree.
    const double position = sliderDegrees();
    ASSERT_GT(position, 10);
    EXPECT_EQ(host.memory.read(steeringSlot), -std::lround(position));

    // The learner's program writes while the thumb is held: the text follows, the thumb not.
    learnerSteers(12);
    EXPECT_EQ(sliderDegrees(), position);
    EXPECT_EQ(valueText(), QStringLiteral("12°"));
    host.releaseAt(slider(), grip + QPoint(60, 0));
    EXPECT_EQ(sliderDegrees(), -12);

    // Keyboard steps move it too: one degree to the right is one degree of right steering.
    slider()->setFocus();
    QTest::keyClick(slider(), Qt::Key_Right);
    EXPECT_EQ(host.memory.read(steeringSlot), -(-12 + 1));
}

// The whole window as the program opens it (`--sim=self_driving`): the real start-up, module,
// model, track mask and pictures, with a block this test reads and writes as a learner's
// program would, and a frame clock it advances by hand.
class SelfDrivingWindowTest : public ::testing::Test, protected testing::InProcessSimulation {
protected:
    SelfDrivingWindowTest() {
        environment.openBlock = [this](const std::string& name) -> std::unique_ptr<SharedMemory> {
            EXPECT_EQ(name, "torvelyol");
            auto memory = std::make_unique<LocalSharedMemory>();
            for (int slot = 0; slot < SharedMemory::slotCount; ++slot) memory->write(slot, 5);
            block = memory.get();
            return memory;
        };
        environment.assetRoot = QCoreApplication::applicationDirPath();
    }
    ~SelfDrivingWindowTest() override {
        if (window) delete window.data();
        AppLocalizations::setCurrent(AppLocalizations::turkish);
    }

    void open(const char* language) {
        if (window) delete window.data();
        window = testing::runTask(runSimulation(QStringLiteral("self_driving"), QString::fromLatin1(language), environment));
        ASSERT_TRUE(window);
        shell = window->findChild<SimShell*>();
        ASSERT_NE(shell, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    SelfDrivingModel& car() const { return static_cast<SelfDrivingModel&>(shell->model()); }
    template <class T = QWidget>
    T* find(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    bool errorShown() const { return find("sim-error")->isVisible(); }
    // One display frame, one 31 ms step later.
    void frame() {
        now += SelfDrivingModel::stepPeriod;
        shell->frameTicker().tick();
    }
    // The scene view's picture as on screen, and where a logical point lands in it.
    QImage scenePicture() const { return window->findChild<SceneView*>()->grab().toImage(); }
    QPoint onScreen(QPointF logical) const {
        const auto* view = window->findChild<SceneView*>();
        const QRectF box = view->sceneBox();
        return (box.topLeft() + logical * (box.width() / trackWidth)).toPoint();
    }
    // Set CORVANE_SHOTS to a folder to look at the windows.
    void shoot(const QString& name) const {
        if (const QString dir = qEnvironmentVariable("CORVANE_SHOTS"); !dir.isEmpty())
            window->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
    // Every ray that leaves the car is red on screen beyond it.
    void expectRaysOnScreen() const {
        ASSERT_FALSE(car().lidarLines().empty());
        EXPECT_GE(expectRaysRed(scenePicture(), car().lidarLines(), [this](QPointF p) { return onScreen(p); }), 3);
    }

    QPointer<AppWindow> window;
    SimShell* shell = nullptr;
    SharedMemory* block = nullptr;
};

TEST_F(SelfDrivingWindowTest, OpensClearedWithItsRaysDrawnAndTheirDistancesInTheBlock) {
    open("tr");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane - Otonom Sürüş"));
    EXPECT_EQ(window->size(), QSize(697, 981));
    EXPECT_EQ(car().carLeft(), 454);
    EXPECT_EQ(car().carTop(), 494);
    for (int slot = driveSlot; slot < SharedMemory::slotCount; ++slot) EXPECT_EQ(block->read(slot), 0) << slot;
    // Lines on both sides of the lane within range; nothing ahead or behind on the straight.
    for (int ray : {lidarRightRay, lidarLeftRay}) {
        EXPECT_GE(block->read(ray), 1);
        EXPECT_LE(block->read(ray), lidarRange);
    }
    EXPECT_EQ(block->read(lidarAheadRay), 0);
    expectRaysMatchTheirSlots(car(), start);
    expectRaysOnScreen();
    EXPECT_FALSE(errorShown());
    EXPECT_TRUE(find("sim-manual-controls")->isVisible());
    shoot(QStringLiteral("self-driving-start"));
}

TEST_F(SelfDrivingWindowTest, DrivingStraightAtALineStopsTheCarAndTheMenuBarShowsTheErrorWhileItStands) {
    for (const auto& [language, text] : {std::pair{"tr", "HATA"}, std::pair{"en", "ERROR"}}) {
        SCOPED_TRACE(language);
        open(language);
        block->write(driveSlot, driveForward);
        int frames = 0;
        while (block->read(driveSlot) != 0 && frames < 1000) {
            frame();
            ++frames;
        }
        ASSERT_EQ(block->read(driveSlot), 0) << "never stopped";
        EXPECT_EQ(block->read(collisionSlot), 1);
        EXPECT_GT(frames, 100) << "the start is not on a straight";
        EXPECT_TRUE(errorShown());
        EXPECT_EQ(find<QLabel>("sim-error-text")->text(), QString::fromLatin1(text));
        // A line ahead within the guard's cone, closer than 25.
        int closest = lidarRange + 1;
        for (int ray = 33; ray <= 57; ++ray)
            if (block->read(ray) != 0) closest = std::min(closest, block->read(ray));
        EXPECT_LT(closest, 25);
        shoot(QStringLiteral("self-driving-stopped-") + QString::fromLatin1(language));

        // The car stands, and the indicator stays, until it is driven again.
        const double stoppedAt = car().centerY();
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_EQ(car().centerY(), stoppedAt);
        EXPECT_TRUE(errorShown());
        block->write(driveSlot, driveBackward);
        frame();
        EXPECT_EQ(block->read(collisionSlot), 0);
        EXPECT_EQ(car().centerY(), stoppedAt + 1);
        EXPECT_FALSE(errorShown());
    }
}

TEST_F(SelfDrivingWindowTest, RestartBringsTheCarBackAndThePausedPanelWritesNothing) {
    open("en");
    QTest::mouseClick(find("drive-forward"), Qt::LeftButton);
    EXPECT_EQ(block->read(driveSlot), driveForward);
    while (block->read(collisionSlot) == 0 && car().centerY() > 0) frame();
    ASSERT_TRUE(errorShown());

    QTest::mouseClick(find("sim-menu-restart"), Qt::LeftButton);
    EXPECT_EQ(car().carLeft(), 454);
    EXPECT_EQ(car().carTop(), 494);
    for (int slot = driveSlot; slot <= collisionSlot; ++slot) EXPECT_EQ(block->read(slot), 0) << slot;
    EXPECT_FALSE(errorShown());
    expectRaysMatchTheirSlots(car(), start);

    QTest::mouseClick(find("sim-menu-run"), Qt::LeftButton);
    ASSERT_FALSE(shell->isRunning());
    for (const char* id : {"drive-forward", "drive-backward", "steer-zero"})
        QTest::mouseClick(find(id), Qt::LeftButton);
    auto* slider = find<QSlider>("steer-slider");
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 5, slider->height() / 2));
    block->write(steeringSlot, 7);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(block->read(driveSlot), 0);
    EXPECT_EQ(block->read(steeringSlot), 7);
}

// A learner's simple program: forward, steering towards the side with more room, judged by
// the rays 40 degrees either side of straight ahead, and held a few steps at a time because
// every change of angle costs the car a step.
void keepToTheLane(SharedMemory& block, int frameNumber) {
    if (frameNumber % 4 == 0) {
        const auto room = [&](int ray) { return block.read(ray) == 0 ? lidarRange + 1 : block.read(ray); };
        const int steer = std::clamp(5 * int(std::lround((room(65) - room(25)) / 5.0)), steeringMin, steeringMax);
        block.write(steeringSlot, steer);
    }
    block.write(driveSlot, driveForward);
}

TEST_F(SelfDrivingWindowTest, ALearnersLaneKeeperTakesTheCarIntoTheBendWithItsRaysDrawnFromWhereItIs) {
    open("tr");
    const QImage atStart = scenePicture();
    int frameNumber = 0;
    // Half way round the first bend, a left one.
    while (car().heading() < 45 && frameNumber < 2000) {
        keepToTheLane(*block, frameNumber++);
        frame();
        ASSERT_EQ(block->read(collisionSlot), 0) << "stopped at frame " << frameNumber;
    }
    ASSERT_GE(car().heading(), 45);
    // The panel follows the program's steering.
    const int steering = std::clamp(block->read(steeringSlot), steeringMin, steeringMax);
    EXPECT_EQ(find<QLabel>("steer-value")->text(), QString::number(steering) + QStringLiteral("°"));
    EXPECT_EQ(find<QSlider>("steer-slider")->value(), -steering * 100);

    QCoreApplication::processEvents();
    EXPECT_NE(scenePicture(), atStart);
    expectRaysMatchTheirSlots(car(), QPoint(int(car().pivotX()), int(car().pivotY())));
    expectRaysOnScreen();
    EXPECT_FALSE(errorShown());
    shoot(QStringLiteral("self-driving-bend"));
}

}  // namespace
}  // namespace corvane

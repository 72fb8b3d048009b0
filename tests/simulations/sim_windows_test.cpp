// The elevator and room windows as the start-up builds them: default size and title, the
// panel's place, the picture following the learner's slots, and the controls writing theirs.
// Set CORVANE_SHOTS to a folder to keep the screenshots (the README's come from here).

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include "app/simulation_app.h"
#include "core/platform/single_instance.h"
#include "support/in_process_simulation.h"
#include "simulations/elevator/elevator_model.h"
#include "simulations/elevator/elevator_scene.h"
#include "simulations/kit/controls/momentary_button.h"
#include "simulations/kit/controls/sim_slider.h"
#include "simulations/kit/scene/scene_view.h"
#include "simulations/kit/shell/sim_shell.h"
#include "simulations/room/room_model.h"
#include "simulations/room/room_scene.h"
#include "simulations/room/room_slots.h"
#include "support/run_task.h"

namespace corvane {
namespace {

// How far apart two colours are, channel by channel.
int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// An image-space rectangle of a scene's pictures in the scene's logical space.
QRectF logicalRect(QRectF image, QSizeF imageSize, QSizeF logicalSize) {
    const double sx = logicalSize.width() / imageSize.width();
    const double sy = logicalSize.height() / imageSize.height();
    return QRectF(image.left() * sx, image.top() * sy, image.width() * sx, image.height() * sy);
}

class SimWindowTest : public ::testing::Test, protected testing::InProcessSimulation {
protected:
    ~SimWindowTest() override {
        if (window) delete window.data();
    }

    void open(const char* id) {
        window = testing::runTask(runSimulation(QString::fromLatin1(id), QStringLiteral("tr"), environment));
        ASSERT_NE(window, nullptr);
        shell = window->findChild<SimShell*>();
        ASSERT_NE(shell, nullptr) << "the window shows a message instead of the simulation";
        view = window->findChild<SceneView*>();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    SharedMemory& block() const { return shell->model().memory(); }
    template <class T = QWidget>
    T* find(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // Display frames of 16 ms each, as a 60 Hz screen delivers them.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += Micros{16'000};
            shell->frameTicker().tick();
        }
    }
    QImage grab() const { return window->grab().toImage(); }
    // Where a point of the scene's logical space lies in the window.
    QPoint toWindow(QPointF logical) const {
        const QRectF box = view->sceneBox();
        const double scale = box.width() / logicalWidth;
        return view->mapTo(window.data(), (box.topLeft() + logical * scale).toPoint());
    }
    // The largest colour change between two shots of the window within a logical rectangle.
    int change(const QImage& a, const QImage& b, QRectF logical) const {
        const QRect area(toWindow(logical.topLeft()), toWindow(logical.bottomRight()));
        int largest = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                largest = std::max(largest, distance(a.pixelColor(x, y), b.pixelColor(x, y)));
        return largest;
    }
    void shoot(const QImage& shot, const QString& name) const {
        if (const QString dir = qEnvironmentVariable("CORVANE_SHOTS"); !dir.isEmpty())
            shot.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    QPointer<AppWindow> window;
    SimShell* shell = nullptr;
    SceneView* view = nullptr;
    double logicalWidth = 0;
};

class ElevatorWindowTest : public SimWindowTest {
protected:
    ElevatorWindowTest() { logicalWidth = 399; }
    ElevatorModel& elevator() const { return static_cast<ElevatorModel&>(shell->model()); }
    static QRectF inScene(QRectF image) { return logicalRect(image, QSizeF(1765, 3875), QSizeF(399, 875)); }
    // The middle of a floor's left door half (clear of the seam where the halves meet), its
    // lamp window and its arrows, in logical units.
    static QRectF leftDoorHalf(int floor) {
        const QRectF door = inScene(ElevatorScene::floors[floor - 1].door);
        return QRectF(door.left() + door.width() * 0.1, door.top() + door.height() * 0.25, door.width() * 0.3,
                      door.height() * 0.5);
    }
    static QRectF lamp(int floor) { return inScene(ElevatorScene::floors[floor - 1].indicator); }
    static QRectF arrows(int floor) { return inScene(ElevatorScene::floors[floor - 1].directionLights); }
    // Runs floor 1's door motor for the 40 steps of a full travel, then stops it before it
    // pushes against the end.
    void moveFloor1Door(elevator::DoorCommand command) {
        block().write(elevator::floor1DoorMotor, static_cast<int>(command));
        frames(40);
        block().write(elevator::floor1DoorMotor, 0);
    }
};

TEST_F(ElevatorWindowTest, OpensAtItsSizeWithTheCabinPanelBesideThePicture) {
    open("elevator");
    EXPECT_EQ(window->windowTitle(), "Corvane - Asansör");
    EXPECT_EQ(window->size(), QSize(685, 949));
    QWidget* panel = find("sim-control-panel");
    EXPECT_EQ(panel->width(), 270);
    EXPECT_EQ(panel->geometry().left(), view->geometry().right() + 1);
    QWidget* manual = find("sim-manual-controls");
    QWidget* cabin = find("sim-panel");
    ASSERT_NE(cabin, nullptr);
    EXPECT_TRUE(manual->isVisible());
    EXPECT_EQ(cabin->y() - manual->geometry().bottom() - 1, 12);

    QTest::mouseClick(find("sim-menu-manual"), Qt::LeftButton);
    EXPECT_FALSE(manual->isVisible());
    EXPECT_TRUE(cabin->isVisible()) << "the cabin's buttons stay when the manual controls go";
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->width(), 270);
}

TEST_F(ElevatorWindowTest, TheLearnerBringsTheCabinDownToFloorOneAndOpensItsDoor) {
    open("elevator");
    const QImage atTop = grab();
    EXPECT_EQ(block().read(elevator::floor3CabinHere), 1);

    // Floor 1's door opened while the cabin is upstairs shows the empty shaft.
    moveFloor1Door(elevator::DoorCommand::open);
    ASSERT_EQ(block().read(elevator::floor1DoorFullyOpen), 1);
    const QImage emptyShaft = grab();
    moveFloor1Door(elevator::DoorCommand::close);
    ASSERT_EQ(block().read(elevator::floor1DoorNotClosed), 0);

    // 584 steps of 16 ms at speed 1 (9.344 s); the cabin counts as at floor 1 from 583.
    block().write(elevator::cabinMotor, 2);
    frames(582);
    EXPECT_EQ(block().read(elevator::floor1CabinHere), 0);
    frames(1);
    EXPECT_EQ(block().read(elevator::floor1CabinHere), 1);
    frames(1);
    EXPECT_EQ(elevator().cabinOffset(), 584);
    block().write(elevator::cabinMotor, 0);
    const QImage arrived = grab();
    // The doors hide the cabin; the lamp over floor 1 now says it is there, floor 3's is out.
    EXPECT_EQ(change(arrived, atTop, leftDoorHalf(1)), 0);
    EXPECT_GT(change(arrived, atTop, lamp(1)), 60);
    EXPECT_GT(change(arrived, atTop, lamp(3)), 60);
    EXPECT_EQ(change(arrived, atTop, lamp(2)), 0);

    moveFloor1Door(elevator::DoorCommand::open);
    EXPECT_EQ(block().read(elevator::floor1DoorFullyOpen), 1);
    block().write(elevator::cabinDisplay, 1);
    block().write(elevator::cabinButton1Lamp, 1);
    block().write(elevator::floor1UpLight, 1);
    frames(1);
    const QImage open = grab();
    // Through the open door: the cabin, where before there was the bare shaft.
    EXPECT_GT(change(open, emptyShaft, leftDoorHalf(1)), 60);
    EXPECT_GT(change(open, arrived, arrows(1)), 60);
    EXPECT_EQ(find<QLabel>("cabin-display")->text(), "1");
    shoot(open, QStringLiteral("elevator-floor1-open"));
}

TEST_F(ElevatorWindowTest, HallAndCabinButtonsWriteWhileHeldAndLightFromTheirLamps) {
    open("elevator");
    struct Button {
        const char* id;
        int slot;
        int lamp;
    };
    for (const Button& b : {Button{"call-up-1", 4, 6}, Button{"call-down-3", 23, 25}, Button{"cabin-button-2", 30, 33}}) {
        SCOPED_TRACE(b.id);
        auto* button = find<MomentaryButton>(b.id);
        ASSERT_NE(button, nullptr);
        const QPoint middle = button->rect().center();
        QTest::mousePress(button, Qt::LeftButton, {}, middle);
        frames(10);
        EXPECT_EQ(block().read(b.slot), 1);
        QTest::mouseRelease(button, Qt::LeftButton, {}, middle);
        EXPECT_EQ(block().read(b.slot), 0);

        const QImage unlit = button->grab().toImage();
        block().write(b.lamp, 1);
        frames(1);
        EXPECT_TRUE(button->isLit());
        // The label turns from dark red to orange.
        const QImage lit = button->grab().toImage();
        bool orange = false;
        for (int y = 0; y < lit.height() && !orange; ++y)
            for (int x = 0; x < lit.width() && !orange; ++x)
                orange = distance(lit.pixelColor(x, y), QColor(0xFFFF8C00)) < 40 &&
                         distance(unlit.pixelColor(x, y), QColor(0xFFFF8C00)) > 100;
        EXPECT_TRUE(orange);
    }

    // Paused, neither kind of button writes.
    QTest::mouseClick(find("sim-menu-run"), Qt::LeftButton);
    for (const Button& b : {Button{"call-up-2", 13, 15}, Button{"cabin-button-3", 29, 32}}) {
        auto* button = find<MomentaryButton>(b.id);
        const QPoint middle = button->mapTo(window.data(), button->rect().center());
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, middle);
        EXPECT_EQ(block().read(b.slot), 0) << b.id;
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, middle);
    }
}

TEST_F(ElevatorWindowTest, PausingEndsEveryHeldButtonOnTheSceneAndInThePanel) {
    open("elevator");
    // Held through the pause, each writes its released value at once and stays released
    // when the swallowed release and the resume follow.
    for (const auto& [id, slot] : {std::pair{"call-up-1", 4}, std::pair{"cabin-button-2", 30}}) {
        SCOPED_TRACE(id);
        auto* button = find<MomentaryButton>(id);
        ASSERT_NE(button, nullptr);
        const QPoint middle = button->mapTo(window.data(), button->rect().center());
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, middle);
        ASSERT_EQ(block().read(slot), 1);
        QTest::mouseClick(find("sim-menu-run"), Qt::LeftButton);
        EXPECT_FALSE(button->isPressed());
        EXPECT_EQ(block().read(slot), 0);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, middle);
        QTest::mouseClick(find("sim-menu-run"), Qt::LeftButton);
        frames(3);
        EXPECT_EQ(block().read(slot), 0);
    }
}

TEST_F(ElevatorWindowTest, TheMenuBarShowsTheErrorWhileTheCabinPushesAgainstTheTop) {
    open("elevator");
    QWidget* error = find("sim-error");
    EXPECT_FALSE(error->isVisible());
    block().write(elevator::cabinMotor, 1);
    frames(1);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(block().read(elevator::errorSignal), 1);
    block().write(elevator::cabinMotor, 0);
    frames(11);
    EXPECT_FALSE(error->isVisible());
}

TEST_F(ElevatorWindowTest, BetweenFloorsWithCallsAndArrowsLit) {
    open("elevator");
    const QImage atTop = grab();
    block().write(elevator::cabinMotor, 2);
    frames(150);
    block().write(elevator::cabinMotor, 0);
    for (int slot : {elevator::floor3DownLight, elevator::floor2DownLight, elevator::floor2DownCallLamp,
                     elevator::cabinButton2Lamp})
        block().write(slot, 1);
    block().write(elevator::cabinDisplay, 2);
    frames(1);
    EXPECT_EQ(elevator().currentFloor(), 0);
    const QImage shot = grab();
    shoot(shot, QStringLiteral("elevator-between-floors"));
    // No floor lamp is lit between floors; the down arrows of floors 3 and 2 are.
    EXPECT_GT(change(shot, atTop, lamp(3)), 60);
    EXPECT_GT(change(shot, atTop, arrows(3)), 60);
    EXPECT_GT(change(shot, atTop, arrows(2)), 60);
    EXPECT_EQ(change(shot, atTop, arrows(1)), 0);
    EXPECT_EQ(find<QLabel>("cabin-display")->text(), "2");
    EXPECT_TRUE(find<MomentaryButton>("call-down-2")->isLit());
}

class RoomWindowTest : public SimWindowTest {
protected:
    RoomWindowTest() { logicalWidth = 1000; }
    RoomModel& room() const { return static_cast<RoomModel&>(shell->model()); }
    static QRectF inScene(QRectF image) { return logicalRect(image, QSizeF(3221, 2082), QSizeF(1000, 646)); }
};

TEST_F(RoomWindowTest, OpensAtItsSizeWithThePanelBelow) {
    open("room");
    EXPECT_EQ(window->windowTitle(), "Corvane - Oda");
    EXPECT_EQ(window->size(), QSize(1016, 860));
    QWidget* panel = find("sim-control-panel");
    EXPECT_EQ(panel->height(), 140);
    EXPECT_EQ(panel->geometry().top(), view->geometry().bottom() + 1);
    EXPECT_EQ(panel->width(), 1016);
}

TEST_F(RoomWindowTest, TheAirConditionerCoolsToThirteenAndBlowsItsStream) {
    open("room");
    const QImage before = grab();
    block().write(room::airConditionerSlot, 1);
    // Eleven climate steps of 100 ms take 24 down to 13; it stays there.
    frames(75);
    EXPECT_EQ(block().read(room::temperatureSlot), 13);
    frames(100);
    EXPECT_EQ(block().read(room::temperatureSlot), 13);
    const QImage cooled = grab();
    EXPECT_GT(change(cooled, before, inScene(RoomScene::airStreamRect)), 30);
    // The status light on the air conditioner (centred on (805, 257) in the picture) is lit only
    // while it is on.
    const QPoint statusLight = toWindow(inScene(QRectF(801, 253, 8, 8)).center());
    const QColor off = before.pixelColor(statusLight), on = cooled.pixelColor(statusLight);
    EXPECT_GT(on.green(), 170) << "not lit while on";
    EXPECT_GT(on.green(), on.red() + 60);
    EXPECT_LT(off.green(), 110) << "lit while off";
}

TEST_F(RoomWindowTest, SlidersSetTemperatureAndDaylightAndTheCurtainRisesToTheTop) {
    open("room");
    QSlider* temperature = find<SimSlider>("room-temp")->slider();
    temperature->setFocus();
    QTest::keyClick(temperature, Qt::Key_End);
    frames(1);
    EXPECT_EQ(block().read(room::temperatureSlot), 45);
    find<SimSlider>("room-lux")->slider()->setValue(700 * SimSlider::resolution);
    frames(1);
    EXPECT_EQ(block().read(room::daylightSlot), 700);

    const QImage down = grab();
    block().write(room::curtainMotorSlot, room::curtainUp);
    frames(276);
    EXPECT_EQ(block().read(room::curtainMotorSlot), room::curtainUp);
    frames(1);
    EXPECT_EQ(room().curtainOffset(), -277);
    EXPECT_EQ(block().read(room::curtainMotorSlot), 0) << "the motor switches itself off at the top";
    // Cooling the warm room on a bright day, for the picture.
    block().write(room::airConditionerSlot, 1);
    frames(1);
    const QImage up = grab();
    // Low in the window: the curtain before, the sky after.
    EXPECT_GT(change(up, down, QRectF(700, 250, 160, 80)), 60);
    shoot(up, QStringLiteral("room-day-curtain-up"));
}

TEST_F(RoomWindowTest, NightWithTheLampOnAndTheCurtainHalfUp) {
    open("room");
    block().write(room::curtainMotorSlot, room::curtainUp);
    frames(150);
    block().write(room::curtainMotorSlot, room::curtainStop);
    frames(1);
    EXPECT_EQ(room().curtainOffset(), -150);
    const QImage dark = grab();
    block().write(room::lampSlot, 1);
    frames(1);
    const QImage lit = grab();
    shoot(lit, QStringLiteral("room-night-lamp-on"));
    EXPECT_GT(change(lit, dark, inScene(RoomScene::lampLightRect)), 30);
}

}  // namespace
}  // namespace corvane

/*
 * Tests the garage's Qt side. GarageScene's layer list is checked against the lamp, warning and
 * door state. The twelve keypad keys are checked for geometry, names and slot writes, both
 * standalone and inside a SceneView, including a paused view. The localised command buttons are
 * checked for values and layout. Module lookup and model creation are tested, and so are pixels of
 * the shipped pictures. Most tests put widgets into a SimHost window that holds a GarageModel and
 * its memory, drive them with QTest mouse events, and read the slots back from host.memory. The
 * picture tests load the shipped images once per suite and share them through a static pointer.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "core/l10n/app_localizations.h"
#include "simulations/garage/garage_controls.h"
#include "simulations/garage/garage_keypad.h"
#include "simulations/garage/garage_module.h"
#include "simulations/garage/garage_scene.h"
#include "simulations/kit/controls/command_button.h"
#include "simulations/kit/controls/momentary_button.h"
#include "simulations/kit/scene/scene_view.h"
#include "simulations/modules.h"
#include "support/run_task.h"
#include "support/scene_description.h"
#include "support/sim_host.h"

namespace corvane {
namespace {

using testing::SimHost;

// These are the layer descriptions describeLayers is expected to produce: an image and its source
// rectangle, and for the door a "+(x,y)" suffix once it has moved.
const std::string background = "garajArka.png";
const std::string light = "garajIsik.png (654,516)-(1962,1455)";
const std::string doorClosed = "garajKapi.png (664,513)-(1973,1682)";
const std::string lintel = "garajtac.png (489,0)-(2172,537)";
const std::string shade = "garajgolge.png (727,29)-(1898,273)";

TEST(GarageScene, LayersFollowTheLampWarningAndDoorSlots) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> slots;
        int openingSteps;
        std::vector<std::string> expected;
    };
    // Slots are written by number. Going by the expected layers, 13 = 1 adds the light layer and
    // drops the shade, and 17 = 1 adds an outline whose colour comes from 14 to 16, clamped. 213
    // opening steps put the door at -426 and 106 put it at -212.
    const std::vector<Case> cases{
        {"fresh", {}, 0, {background, doorClosed, lintel, shade}},
        {"lamp on", {{13, 1}}, 0, {background, light, doorClosed, lintel}},
        {"lamp 2 is off", {{13, 2}}, 0, {background, doorClosed, lintel, shade}},
        {"red warning", {{17, 1}, {14, 255}, {15, 0}, {16, 0}}, 0,
         {background, doorClosed, lintel, shade, "outline (96,347)-(167,355) rgba(255,0,0,120) width 6"}},
        {"clamped warning", {{17, 1}, {14, 300}, {15, -5}, {16, 128}}, 0,
         {background, doorClosed, lintel, shade, "outline (96,347)-(167,355) rgba(255,0,128,120) width 6"}},
        {"warning off keeps its colour hidden", {{17, 0}, {14, 255}}, 0, {background, doorClosed, lintel, shade}},
        {"door fully open", {}, 213, {background, "garajKapi.png (664,513)-(1973,1682) +(0,-426)", lintel, shade}},
        {"door half open, lamp on", {{13, 1}}, 106,
         {background, light, "garajKapi.png (664,513)-(1973,1682) +(0,-212)", lintel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSharedMemory memory;
        GarageModel model(memory);
        // The motor is set to 1 before stepping so that openingSteps actually opens the door. The
        // case slots are written after the steps, and the layers are built from the block with no
        // further step.
        memory.write(garage::doorMotor, 1);
        for (int i = 0; i < c.openingSteps; ++i) model.step();
        for (const auto& [slot, value] : c.slots) memory.write(slot, value);
        EXPECT_EQ(testing::describeLayers(GarageScene::layers(model)), c.expected);
    }
}

TEST(GarageKeypad, TwelveKeysInFourRowsWithTheirIdentifiersAndSlots) {
    struct Key {
        const char* id;
        QRectF rect;
        int slot;
    };
    // Three keys to a row, 28 apart horizontally and 27 apart vertically. Digit keys write the
    // slot of their own number, "#" writes slot 10 and "X" writes slot 11.
    const std::vector<Key> expected{
        {"key-7", {91, 367, 24, 23}, 7},  {"key-8", {119, 367, 24, 23}, 8},  {"key-9", {147, 367, 24, 23}, 9},
        {"key-4", {91, 394, 24, 23}, 4},  {"key-5", {119, 394, 24, 23}, 5},  {"key-6", {147, 394, 24, 23}, 6},
        {"key-1", {91, 421, 24, 23}, 1},  {"key-2", {119, 421, 24, 23}, 2},  {"key-3", {147, 421, 24, 23}, 3},
        {"key-X", {91, 448, 24, 23}, 11}, {"key-0", {119, 448, 24, 23}, 0}, {"key-#", {147, 448, 24, 23}, 10},
    };
    SimHost host(SimHost::modelOf<GarageModel>());
    host.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));

    const std::vector<SceneWidget> keypad = garageKeypad();
    ASSERT_EQ(keypad.size(), expected.size());
    for (std::size_t i = 0; i < keypad.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(keypad[i].rect, expected[i].rect);
        // create builds the key as a child of the host window, which gives it the SimHost model to
        // write to.
        QWidget* widget = keypad[i].create(&host.window);
        auto* key = qobject_cast<MomentaryButton*>(widget);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->objectName(), expected[i].id);
        // The accessible name is the identifier without its four-character "key-" prefix, so
        // "key-#" becomes "#".
        EXPECT_EQ(key->accessibleName(), QString::fromLatin1(expected[i].id).mid(4));
        key->setGeometry(0, 0, 24, 23);
        key->show();

        QTest::mousePress(key, Qt::LeftButton);
        // A press writes 1 to the key's own slot only; the other eleven keypad slots stay 0.
        for (int slot = 0; slot < 12; ++slot) EXPECT_EQ(host.memory.read(slot), slot == expected[i].slot ? 1 : 0) << slot;
        QTest::mouseRelease(key, Qt::LeftButton);
        EXPECT_EQ(host.memory.read(expected[i].slot), 0);
        // These keys have no lamp slot, so they are never lit.
        EXPECT_FALSE(key->isLit());
        // Each key is deleted before the next is created, so only one key exists at a time.
        delete key;
    }
}

class GarageViewTest : public ::testing::Test {
protected:
    // The view is built with an empty image set at the scene's logical size and is owned by the
    // host window. The keypad key then sits at its scene rectangle, which the hash-key test
    // checks.
    GarageViewTest() : module(*findModule("garage")) {
        view = new SceneView(module, *host.model, std::make_shared<const SceneImages>(QSize(2709, 1684), QHash<QString, QImage>{}),
                             &host.window);
        view->setGeometry(0, 0, 1019, 633);
        host.window.resize(1019, 633);
        host.window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    }
    // Keys are found among the view's children by their object names.
    QWidget* key(const char* id) const { return view->findChild<QWidget*>(id); }

    const SimulationModule& module;
    SimHost host{SimHost::modelOf<GarageModel>()};
    SceneView* view;
};

// The key writes only on the press and release edges, not while it is held.
TEST_F(GarageViewTest, HoldingHashWritesOneOnceOnPressAndZeroOnRelease) {
    QWidget* hash = key("key-#");
    ASSERT_NE(hash, nullptr);
    EXPECT_EQ(hash->geometry(), QRect(147, 448, 24, 23));

    host.pressAt(hash, QPoint(12, 11));
    EXPECT_EQ(host.memory.read(10), 1);
    // The learner's program overwrites it while the key is held; the key does not write again.
    host.memory.write(10, 5);
    // Each frame steps the model and notifies listeners, as a running simulation would, and the
    // held key still leaves the 5 alone.
    for (int frame = 0; frame < 3; ++frame) {
        host.as<GarageModel>().step();
        host.model->notifyListeners();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(host.memory.read(10), 5);
    host.releaseAt(hash, QPoint(12, 11));
    EXPECT_EQ(host.memory.read(10), 0);
}

// With the view not interactive, presses and releases on three keys leave the block in its fresh
// state.
TEST_F(GarageViewTest, ThePausedKeypadWritesNothing) {
    view->setInteractive(false);
    for (const char* id : {"key-#", "key-7", "key-0"}) {
        host.pressAt(key(id), QPoint(12, 11));
        host.releaseAt(key(id), QPoint(12, 11));
    }
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot)
        EXPECT_EQ(host.memory.read(slot), slot == garage::doorClosedPercent ? 100 : 0) << slot;
}

// The lamp buttons write 1 and 0 to slot 13; door up, stop and down write 1, 0 and 2 to slot 12.
// Each click follows a write of 99, so the expected value can only come from the click.
TEST(GarageControls, LabelledCommandButtonsInTwoColumns) {
    struct Button {
        QString turkish;
        QString english;
        int slot;
        int value;
    };
    const std::vector<Button> expected{
        {"Işık Aç", "Light On", 13, 1},      {"Işık Kapat", "Light Off", 13, 0},
        {"Kapı Yukarı", "Door Up", 12, 1},   {"Kapı Durdur", "Door Stop", 12, 0},
        {"Kapı Aşağı", "Door Down", 12, 2},
    };
    // The whole check runs once per localisation, building the controls anew after switching the
    // current texts.
    for (const AppLocalizations* texts : {&AppLocalizations::turkish, &AppLocalizations::english}) {
        SCOPED_TRACE(texts->localeName.toStdString());
        AppLocalizations::setCurrent(*texts);
        SimHost host(SimHost::modelOf<GarageModel>());
        auto* controls = new GarageControls(&host.window);
        controls->adjustSize();
        host.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));

        const QList<CommandButton*> buttons = controls->findChildren<CommandButton*>();
        ASSERT_EQ(buttons.size(), static_cast<qsizetype>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            CommandButton* b = buttons[static_cast<qsizetype>(i)];
            EXPECT_EQ(b->text(), texts->isEnglish() ? expected[i].english : expected[i].turkish);
            EXPECT_EQ(b->slot(), expected[i].slot);
            host.memory.write(b->slot(), 99);
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_EQ(host.memory.read(expected[i].slot), expected[i].value) << b->text().toStdString();
        }

        // Column one: the lamp; column two, 14 to its right: the door. Each column's buttons
        // share the widest one's width and stack 4 apart.
        const auto g = [&](int i) { return buttons[i]->geometry(); };
        EXPECT_EQ(g(0).width(), g(1).width());
        EXPECT_EQ(g(0).width(), std::max(buttons[0]->sizeHint().width(), buttons[1]->sizeHint().width()));
        EXPECT_EQ(g(2).width(), g(3).width());
        EXPECT_EQ(g(3).width(), g(4).width());
        // QRect::bottom() is top + height - 1, so subtracting another 1 gives the empty rows
        // between the buttons, and the same holds for right() in the column gap.
        EXPECT_EQ(g(1).top() - g(0).bottom() - 1, 4);
        EXPECT_EQ(g(4).top() - g(3).bottom() - 1, 4);
        EXPECT_EQ(g(2).left() - g(0).right() - 1, 14);
        EXPECT_EQ(g(0).top(), g(2).top());
    }
    // Turkish is left as the current localisation after the test.
    AppLocalizations::setCurrent(AppLocalizations::turkish);
}

TEST(GarageModule, IsFoundByItsExactIdAndBuildsTheGarage) {
    const SimulationModule* module = findModule("garage");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->id(), "garage");
    EXPECT_EQ(module->name("en"), "Garage");
    // Lookup is by the exact, case-sensitive id, so "Garage" is not found.
    EXPECT_EQ(findModule("Garage"), nullptr);
    EXPECT_EQ(findModule("foo"), nullptr);

    LocalSharedMemory memory;
    memory.write(12, 1);
    // runTask waits for the asynchronous creation. The new model clears the 1 written to slot 12
    // beforehand and publishes 100.
    const std::unique_ptr<SimulationModel> model = testing::runTask(module->createModelAsync(memory, QStringLiteral(CORVANE_SOURCE_ROOT)));
    ASSERT_NE(dynamic_cast<GarageModel*>(model.get()), nullptr);
    EXPECT_EQ(memory.read(12), 0);
    EXPECT_EQ(memory.read(garage::doorClosedPercent), 100);
    EXPECT_EQ(testing::describeLayers(module->layers(*model)),
              (std::vector<std::string>{background, doorClosed, lintel, shade}));
    // There are 12 scene controls, the same count as the keypad keys.
    EXPECT_EQ(module->sceneControls().size(), 12u);
}

// The real pictures, as shipped: the door visibly rises behind the lintel and the lamp
// lights the opening.
class GaragePictureTest : public ::testing::Test {
protected:
    // Loads the module's shipped images once for the whole suite, with the scene's logical size
    // and the window size, from the source tree.
    static void SetUpTestSuite() {
        const ModuleDescriptor& d = findModule("garage")->descriptor();
        QStringList paths;
        for (const std::string& p : d.imagePaths) paths << QString::fromStdString(p);
        images = testing::runTask(SceneImages::load(paths, QSize(2709, 1684), QSize(1019, 633),
                                                        QStringLiteral(CORVANE_SOURCE_ROOT)));
    }
    // Releases the shared images once the suite ends.
    static void TearDownTestSuite() { images.reset(); }

    // Builds a fresh host, applies the slots, and opens the door by openingSteps steps. The motor
    // is rewritten before every step, so no slot written earlier can stop it. It then grabs a
    // 1019x633 view of the result.
    QImage shoot(const char* name) {
        SimHost host(SimHost::modelOf<GarageModel>());
        for (const auto& [slot, value] : slots) host.memory.write(slot, value);
        for (int i = 0; i < openingSteps; ++i) {
            host.memory.write(garage::doorMotor, 1);
            host.as<GarageModel>().step();
        }
        SceneView view(*findModule("garage"), *host.model, images, &host.window);
        view.resize(1019, 633);
        const QImage shot = view.grab().toImage();
        // Set CORVANE_SHOTS to a folder to look at the pictures.
        if (const QString dir = qEnvironmentVariable("CORVANE_SHOTS"); !dir.isEmpty())
            shot.save(QDir(dir).filePath(QStringLiteral("garage-%1.png").arg(name)));
        return shot;
    }

    // Static and inline, so the images loaded once are shared by every test of the suite.
    static inline std::shared_ptr<const SceneImages> images;
    std::vector<std::pair<int, int>> slots;
    int openingSteps = 0;
};

TEST_F(GaragePictureTest, DoorLampAndWarningLightShowInThePicture) {
    const QImage closed = shoot("closed");
    // 106 steps of -2 leave the door at -212, half open.
    openingSteps = 106;
    slots = {{13, 1}, {17, 1}, {14, 255}, {15, 0}, {16, 0}};
    const QImage open = shoot("half-open-lit-red");

    ASSERT_EQ(closed.size(), QSize(1019, 633));
    // Low in the opening the closed door is replaced by the lit garage inside.
    EXPECT_NE(closed.pixel(500, 560), open.pixel(500, 560));
    // The lintel beam above the opening hides the raised door: the same pixels in both.
    EXPECT_EQ(closed.pixel(500, 175), open.pixel(500, 175));
    // The warning strip's outline, red with alpha 120 over the wall.
    const QColor strip = open.pixelColor(130, 347);
    // The strip pixel must be clearly red, with red more than 60 above green.
    EXPECT_GT(strip.red(), strip.green() + 60);
    EXPECT_NE(closed.pixel(130, 347), open.pixel(130, 347));
}

}  // namespace
}  // namespace corvane

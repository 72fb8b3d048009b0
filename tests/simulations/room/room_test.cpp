/*
 * Tests the room's scene, controls and module. RoomScene's layer list is checked for combinations
 * of switches, curtain position, daylight and temperature, and its cloud offset is checked against
 * lux. RoomControls is checked in Turkish and English: its two sliders, its seven command buttons
 * with the slot values they write, its layout spacing, and how its labels wrap. Finally, the room
 * module is looked up by id and builds a model that has reset the shared memory. Helpers build the
 * expected layer strings in the exact form describeLayers produces.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QFontMetrics>
#include <QSlider>
#include <QTest>

#include "core/l10n/app_localizations.h"
#include "support/scene_description.h"
#include "support/sim_host.h"
#include "simulations/kit/controls/command_button.h"
#include "simulations/kit/controls/sim_slider.h"
#include "simulations/kit/scene/assets.h"
#include "simulations/room/room_controls.h"
#include "simulations/room/room_module.h"
#include "simulations/room/room_scene.h"
#include "simulations/room/room_slots.h"
#include "support/run_task.h"
#include "simulations/modules.h"

namespace corvane {
namespace {

using testing::SimHost;

// The clouds layer is a fixed rectangle of its image, shifted right by RoomScene::cloudsOffset of
// the current lux.
std::string cloudsAt(int offset) {
    return "bulut.png (1,302)-(3222,1174) +(" + std::to_string(offset) + ",0)";
}
const std::string roomPicture = "odabosV2.png";
const std::string airStream = "ruzgar.png (30,226)-(1180,779)";
const std::string curtainDown = "perde.png (2050,220)-(2991,1187)";
const std::string railCover = "perdetac.png (2021,0)-(3012,246)";
const std::string lampLight = "isik.png (366,265)-(2752,1884)";
// The temperature and lux texts sit at fixed positions, sizes and colours, and the comparisons
// match those strings character for character.
std::string temperatureText(const char* text) {
    return std::string("text \"") + text + "\" at (102,306.5) size 13 #FF1B1B1B";
}
std::string luxText(const char* text) { return std::string("text \"") + text + "\" at (592,52.5) size 12 #FF1B1B1B"; }

TEST(RoomScene, LayersFollowTheSwitchesCurtainDaylightAndTemperature) {
    // Slot 0 is the air conditioner and slot 1 the lamp, and only the value 1 turns either on. The
    // expected order is clouds, room, air stream if on, curtain, rail cover, lamp light if on,
    // temperature and then lux. The curtain layer carries a vertical offset only when it is not at
    // 0.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> slots;
        int curtainSteps;  // 16 ms steps with the curtain motor on "up"
        std::int64_t lux;
        std::int64_t temperature;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"fresh", {}, 0, 20, 24,
         {cloudsAt(13), roomPicture, curtainDown, railCover, temperatureText("24 C"), luxText("20 Lux")}},
        {"air conditioner on", {{0, 1}}, 0, 20, 24,
         {cloudsAt(13), roomPicture, airStream, curtainDown, railCover, temperatureText("24 C"), luxText("20 Lux")}},
        {"lamp on", {{1, 1}}, 0, 20, 24,
         {cloudsAt(13), roomPicture, curtainDown, railCover, lampLight, temperatureText("24 C"), luxText("20 Lux")}},
        {"only exactly 1 switches on", {{0, 2}, {1, -1}}, 0, 20, 24,
         {cloudsAt(13), roomPicture, curtainDown, railCover, temperatureText("24 C"), luxText("20 Lux")}},
        {"curtain fully up, broad daylight, cold", {}, 277, 1000, 12,
         {cloudsAt(607), roomPicture, "perde.png (2050,220)-(2991,1187) +(0,-277)", railCover, temperatureText("12 C"),
          luxText("1000 Lux")}},
        {"everything on, curtain half up", {{0, 1}, {1, 1}}, 100, 500, 45,
         {cloudsAt(304), roomPicture, airStream, "perde.png (2050,220)-(2991,1187) +(0,-100)", railCover, lampLight,
          temperatureText("45 C"), luxText("500 Lux")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSharedMemory memory;
        RoomModel model(memory);
        // The curtain is raised with up steps and then stopped. The slider values and switches are
        // set after the steps, so the scene reads them straight from the model and memory.
        memory.write(room::curtainMotorSlot, room::curtainUp);
        for (int i = 0; i < c.curtainSteps; ++i) model.step();
        memory.write(room::curtainMotorSlot, room::curtainStop);
        model.setLux(c.lux);
        model.setTemperature(c.temperature);
        for (const auto& [slot, value] : c.slots) memory.write(slot, value);
        EXPECT_EQ(testing::describeLayers(RoomScene::layers(model)), c.expected);
    }
}

TEST(RoomScene, TheCloudsDriftByTheDaylightDividedBy165RoundedUp) {
    // 33 lux is exactly 20 units: no rounding of 1.65 may push it to 21.
    for (const auto& [lux, offset] : {std::pair{20, 13}, {21, 13}, {33, 20}, {34, 21}, {66, 40}, {165, 100},
                                      {999, 606}, {1000, 607}})
        EXPECT_EQ(RoomScene::cloudsOffset(lux), offset) << lux;
}

class RoomControlsTest : public ::testing::Test {
protected:
    // The language is set before RoomControls is built, so the controls take their texts from it.
    // The window is then resized and shown, and the test waits until it is exposed so that child
    // geometry has settled before any layout checks.
    void build(const AppLocalizations& texts) {
        AppLocalizations::setCurrent(texts);
        controls = new RoomControls(host.as<RoomModel>(), &host.window);
        controls->show();
        controls->adjustSize();
        host.window.resize(1016, 140);
        host.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    }
    // Turkish is made current again so later tests start in the same language whatever this one
    // switched to.
    ~RoomControlsTest() override { AppLocalizations::setCurrent(AppLocalizations::turkish); }

    SimSlider* slider(const char* id) const { return controls->findChild<SimSlider*>(QString::fromLatin1(id)); }
    // The slider's text as read: its unit is tied to the value by a no-break space.
    QString text(const char* id) const { return slider(id)->label()->text().replace(QChar::Nbsp, QLatin1Char(' ')); }
    // One 16 ms step and the shell's notification after it.
    void frame() {
        host.as<RoomModel>().step();
        host.model->notifyListeners();
    }

    // The host owns the shared memory and a RoomModel, which as<RoomModel>() returns with its full
    // type.
    SimHost host{SimHost::modelOf<RoomModel>()};
    RoomControls* controls = nullptr;
};

TEST_F(RoomControlsTest, TwoSlidersThenThreeColumnsOfLabelledButtons) {
    struct Button {
        QString turkish;
        QString english;
        int slot;
        int value;
    };
    const std::vector<Button> expected{
        {"Lamba Aç", "Light On", 1, 1},        {"Lamba Kapat", "Light Off", 1, 0},
        {"Klima Aç", "AC On", 0, 1},           {"Klima Kapat", "AC Off", 0, 0},
        {"Perde Yukarı", "Curtain Up", 4, 1},  {"Perde Dur", "Curtain Stop", 4, 0},
        {"Perde Aşağı", "Curtain Down", 4, 2},
    };
    for (const AppLocalizations* texts : {&AppLocalizations::turkish, &AppLocalizations::english}) {
        SCOPED_TRACE(texts->localeName.toStdString());
        // Deleting the previous pass's controls (a no-op on nullptr) leaves only one set of
        // children for findChildren to find.
        delete controls;
        build(*texts);
        const bool en = texts->isEnglish();
        EXPECT_EQ(text("room-temp"), en ? "Change Room Temperature: 24 C" : "Oda Sıcaklığını Değiştir: 24 C");
        EXPECT_EQ(text("room-lux"), en ? "Change Daylight: 20 Lux" : "Gün Işığını Değiştir: 20 Lux");

        // Buttons are matched by index to expected, so the test relies on findChildren returning
        // them in the lamp, air conditioner, curtain order.
        const QList<CommandButton*> buttons = controls->findChildren<CommandButton*>();
        ASSERT_EQ(buttons.size(), static_cast<qsizetype>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            CommandButton* b = buttons[static_cast<qsizetype>(i)];
            EXPECT_EQ(b->text(), en ? expected[i].english : expected[i].turkish);
            // The slot is first set to 99 so that a click writing the expected value, even 0,
            // shows up as a change.
            host.memory.write(expected[i].slot, 99);
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_EQ(host.memory.read(expected[i].slot), expected[i].value) << b->text().toStdString();
        }

        // Slider, slider, then the lamp's column, the air conditioner's, the curtain's, 14 apart.
        const auto g = [&](int i) { return buttons[i]->geometry(); };
        const QRect temp = slider("room-temp")->geometry();
        const QRect lux = slider("room-lux")->geometry();
        EXPECT_EQ(temp.width(), 180);
        // QRect::right() is inclusive, so right() + 1 is the first pixel after a widget, and the
        // difference is the empty gap between two widgets.
        EXPECT_EQ(lux.left() - temp.right() - 1, 14);
        EXPECT_EQ(g(0).left() - lux.right() - 1, 14);
        EXPECT_EQ(g(2).left() - g(0).right() - 1, 14);
        EXPECT_EQ(g(4).left() - g(2).right() - 1, 14);
        // The curtain's buttons are stacked in one column with 4 pixels between them.
        EXPECT_EQ(g(5).top() - g(4).bottom() - 1, 4);
        EXPECT_EQ(g(4).width(), g(6).width());
        EXPECT_EQ(g(0).top(), temp.top());
    }
}

TEST_F(RoomControlsTest, SlidersSetTheModelWithinItsRangeAndShowItAfterTheNextStep) {
    build(AppLocalizations::english);
    QSlider* temperature = slider("room-temp")->slider();
    temperature->setFocus();
    // End moves the slider to its maximum. The model takes 45 at once, but the slot keeps 24 until
    // the next step.
    QTest::keyClick(temperature, Qt::Key_End);
    EXPECT_EQ(host.as<RoomModel>().temperature(), 45);
    EXPECT_EQ(host.memory.read(room::temperatureSlot), 24) << "published by the next step, not by the slider";
    frame();
    EXPECT_EQ(host.memory.read(room::temperatureSlot), 45);
    EXPECT_EQ(text("room-temp"), "Change Room Temperature: 45 C");
    // With no air stream or lamp layer, index 4 is the temperature text: clouds, room, curtain,
    // rail cover, temperature.
    EXPECT_EQ(testing::describeLayers(RoomScene::layers(host.as<RoomModel>()))[4], temperatureText("45 C"));

    QTest::keyClick(temperature, Qt::Key_Home);
    EXPECT_EQ(host.as<RoomModel>().temperature(), 12);

    // A position between two whole lux hands the nearer one; the sweep then goes on from it.
    QSlider* daylight = slider("room-lux")->slider();
    // SimSlider::resolution positions make up one lux. The position 60 past 640 is handed to the
    // model as 641, and one rising daylight step makes it 642.
    daylight->setValue(640 * SimSlider::resolution + 60);
    EXPECT_EQ(host.as<RoomModel>().lux(), 641);
    host.as<RoomModel>().daylightStep();
    EXPECT_EQ(host.as<RoomModel>().lux(), 642);
    frame();
    EXPECT_EQ(host.memory.read(room::daylightSlot), 642);
    EXPECT_EQ(text("room-lux"), "Change Daylight: 642 Lux");
    // After the frame the slider's position follows the model back to a whole 642.
    EXPECT_EQ(daylight->value(), 642 * SimSlider::resolution);

    // The slider's minimum maps to the lowest lux, 20.
    daylight->setValue(daylight->minimum());
    EXPECT_EQ(host.as<RoomModel>().lux(), 20);
}

TEST_F(RoomControlsTest, TheLongestTextsWrapWithinTheSlidersInsteadOfBeingCut) {
    build(AppLocalizations::turkish);
    // 1000 Lux and 45 C with the Turkish texts give the widest labels the sliders can show.
    host.as<RoomModel>().setLux(1000);
    host.as<RoomModel>().setTemperature(45);
    frame();
    const int trackTop = slider("room-temp")->slider()->y();
    for (const char* id : {"room-temp", "room-lux"}) {
        SCOPED_TRACE(id);
        QLabel* label = slider(id)->label();
        EXPECT_LE(label->width(), 180);
        // All of the text fits: no line is wider than the label, and all lines show.
        EXPECT_LE(label->minimumSizeHint().width(), label->width());
        EXPECT_LE(label->heightForWidth(label->width()), label->height());
        // Both tracks at the same height, however many lines the text takes.
        EXPECT_EQ(slider(id)->slider()->y(), trackTop);
    }
    EXPECT_EQ(text("room-lux"), "Gün Işığını Değiştir: 1000 Lux");
}

TEST(RoomModule, IsFoundByItsIdAndBuildsTheRoomWithoutSceneControlsOrErrors) {
    const SimulationModule* module = findModule("room");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->name("tr"), "Oda");
    EXPECT_EQ(module->name("en"), "Room");

    LocalSharedMemory memory;
    memory.write(room::curtainMotorSlot, 1);
    // runTask waits for the asynchronous creation to finish. The model it returns has already
    // reset the memory, clearing the curtain command of 1 and publishing 24.
    const std::unique_ptr<SimulationModel> model = testing::runTask(module->createModelAsync(memory, assetRoot()));
    ASSERT_NE(dynamic_cast<RoomModel*>(model.get()), nullptr);
    EXPECT_EQ(memory.read(room::curtainMotorSlot), 0);
    EXPECT_EQ(memory.read(room::temperatureSlot), 24);
    EXPECT_EQ(testing::describeLayers(module->layers(*model)),
              (std::vector<std::string>{cloudsAt(13), roomPicture, curtainDown, railCover, temperatureText("24 C"),
                                        luxText("20 Lux")}));
    // The room has no scene controls, no error state and no fixed panel, so createFixedPanel
    // returns nullptr.
    EXPECT_TRUE(module->sceneControls().empty());
    EXPECT_FALSE(module->errorActive(*model));
    EXPECT_EQ(module->createFixedPanel(nullptr, assetRoot()), nullptr);
}

}  // namespace
}  // namespace corvane

/*
 * Checks how the elevator is shown and wired to shared memory. ElevatorScene::layers turns model
 * state into an ordered list of picture layers, which the tests compare as text strings. The hall
 * call buttons in a SceneView, the cabin panel and the motor and door control panel each write
 * their slots while pressed or clicked. The registered module builds the model, describes its
 * layers and reports its error signal. The tests that switch AppLocalizations set Turkish again
 * afterwards, because the current localization stays in effect for later tests.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "core/l10n/app_localizations.h"
#include "support/scene_description.h"
#include "support/sim_host.h"
#include "simulations/elevator/elevator_cabin_panel.h"
#include "simulations/elevator/elevator_call_buttons.h"
#include "simulations/elevator/elevator_controls.h"
#include "simulations/elevator/elevator_module.h"
#include "simulations/elevator/elevator_scene.h"
#include "simulations/kit/controls/command_button.h"
#include "simulations/kit/controls/momentary_button.h"
#include "simulations/kit/scene/scene_view.h"
#include "support/run_task.h"
#include "simulations/modules.h"

namespace corvane {
namespace {

using testing::SimHost;

// Runs `steps` model steps with `slot` holding `value`, then stops that motor again.
void drive(ElevatorModel& model, int slot, int value, int steps) {
    // The model never clears a motor command, so the slot is zeroed after the steps; otherwise the
    // motor would keep moving on every later step.
    model.memory().write(slot, value);
    for (int i = 0; i < steps; ++i) model.step();
    model.memory().write(slot, 0);
}

// Layer strings name the picture file, then the image rectangle it is cut from, then an optional
// "+(dx,dy)" shift.
const std::string wall = "duvarv4.png";
const std::string building = "binav4.png";
// The cabin is cut at the top doorway, the floor-3 rectangle, and moved down by its offset. At
// offset 0 there is no shift suffix, so a reset model gives the bare string.
std::string cabinAt(int offset) {
    return "kabinv4.png (260,230)-(716,1045)" + (offset ? " +(0," + std::to_string(offset) + ")" : std::string());
}
// The floor's two door halves, each moved `open` units away from the middle.
std::vector<std::string> doors(int floor, int open = 0) {
    // Doorway rectangles indexed by floor - 1, bottom floor first; they match the doorway cuts in
    // the pictures test.
    static const char* rects[] = {"(260,2810)-(716,3625)", "(260,1520)-(716,2335)", "(260,230)-(716,1045)"};
    const std::string rect = rects[floor - 1];
    const std::string f = std::to_string(floor);
    // The left half ("sol") moves by minus `open` and the right half ("sag") by plus `open`. For
    // example, doors(1, 40) gives shifts of +(-40,0) and +(40,0).
    if (open == 0) return {"kapi" + f + "sol.png " + rect, "kapi" + f + "sag.png " + rect};
    return {"kapi" + f + "sol.png " + rect + " +(-" + std::to_string(open) + ",0)",
            "kapi" + f + "sag.png " + rect + " +(" + std::to_string(open) + ",0)"};
}
// Each floor's door lamp and floor lamp share one indicator rectangle, and its up and down arrows
// share one arrow rectangle.
const char* indicatorRects[] = {"(613,2685)-(736,2734)", "(613,1395)-(736,1444)", "(613,100)-(736,149)"};
const char* arrowRects[] = {"(404,2659)-(552,2754)", "(404,1370)-(552,1465)", "(404,76)-(552,171)"};
std::string doorLamp(int floor) { return std::to_string(floor) + "kapislight.png " + indicatorRects[floor - 1]; }
std::string floorLamp(int floor) { return std::to_string(floor) + "katslight.png " + indicatorRects[floor - 1]; }
std::string upArrow(int floor) { return std::string("uplights.png ") + arrowRects[floor - 1]; }
std::string downArrow(int floor) { return std::string("downlight.png ") + arrowRects[floor - 1]; }

// Wall and cabin, the doors of floors 3, 2 and 1 (opened as given), the building front, then `lamps`.
std::vector<std::string> picture(int cabin, std::array<int, 3> openByFloor, std::vector<std::string> lamps) {
    // The layer order matters because later layers are drawn over earlier ones. The front is
    // opaque outside the doorways, so door halves that slide out of a doorway are hidden behind
    // it.
    std::vector<std::string> lines{wall, cabinAt(cabin)};
    // Floors are walked from 3 down to 1, but `openByFloor` is still indexed by floor - 1. So {40,
    // 0, 3} opens floor 1 by 40 and floor 3 by 3.
    for (int floor = 3; floor >= 1; --floor)
        for (const std::string& half : doors(floor, openByFloor[floor - 1])) lines.push_back(half);
    lines.push_back(building);
    lines.insert(lines.end(), lamps.begin(), lamps.end());
    return lines;
}

// Slot numbers here are raw: 27 is the cabin motor (2 moves it down), and 26, 17 and 8 are the
// door motors of floors 3, 2 and 1 (1 opens).
TEST(ElevatorScene, LayersFollowTheCabinDoorsAndDirectionLights) {
    struct Case {
        const char* name;
        std::function<void(ElevatorModel&)> prepare;
        std::vector<std::string> expected;
    };
    // Only the floor-3 lamp is lit after a reset, because the constructor sets just the floor-3
    // cabin-here sensor.
    const std::vector<Case> cases{
        {"after a reset", [](ElevatorModel&) {}, picture(0, {0, 0, 0}, {floorLamp(3)})},
        {"cabin one unit down is at no floor", [](ElevatorModel& m) { drive(m, 27, 2, 1); },
         picture(1, {0, 0, 0}, {})},
        {"floor-2 door one unit open", [](ElevatorModel& m) { drive(m, 17, 1, 1); },
         picture(0, {0, 1, 0}, {doorLamp(2), floorLamp(3)})},
        {"both floor-3 arrows",
         [](ElevatorModel& m) {
             // Slots 18 and 19 light the up and down arrows of floor 3.
             m.memory().write(18, 1);
             m.memory().write(19, 1);
         },
         picture(0, {0, 0, 0}, {floorLamp(3), upArrow(3), downArrow(3)})},
        {"arrows light only at exactly 1",
         [](ElevatorModel& m) {
             // The arrow slots 0 and 10 hold 2 and -1 here; neither value lights an arrow, since
             // an arrow lights only when its slot holds exactly 1.
             m.memory().write(0, 2);
             m.memory().write(10, -1);
         },
         picture(0, {0, 0, 0}, {floorLamp(3)})},
        {"cabin at floor 1 with its door open, floor 3 door ajar, arrows top down",
         [](ElevatorModel& m) {
             // 584 steps down reach floor 1. Floor 1's door then opens fully in 40 steps and floor
             // 3's door opens 3 units, so both door lamps light. Slots 0, 10 and 19 then light the
             // down arrows of floors 3 and 2 and the up arrow of floor 1.
             drive(m, 27, 2, 584);
             drive(m, 8, 1, 40);
             drive(m, 26, 1, 3);
             m.memory().write(0, 1);
             m.memory().write(10, 1);
             m.memory().write(19, 1);
         },
         picture(584, {40, 0, 3},
                 {doorLamp(3), doorLamp(1), floorLamp(1), downArrow(3), downArrow(2), upArrow(1)})},
        {"cabin at floor 2 within one unit", [](ElevatorModel& m) { drive(m, 27, 2, 293); },
         picture(293, {0, 0, 0}, {floorLamp(2)})},
    };
    // Each case builds its own memory and model, so no case sees state left by another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Position 293 is one unit below floor 2's 292, which still counts as floor 2.
        LocalSharedMemory memory;
        ElevatorModel model(memory);
        c.prepare(model);
        EXPECT_EQ(testing::describeLayers(ElevatorScene::layers(model)), c.expected);
    }
}

class ElevatorViewTest : public ::testing::Test {
protected:
    // The scene images are an empty map of the pictures' size. Only the button widgets and their
    // geometry are under test here, not the drawn pixels.
    ElevatorViewTest() {
        view = new SceneView(*findModule("elevator"), *host.model,
                             std::make_shared<const SceneImages>(QSize(1765, 3875), QHash<QString, QImage>{}),
                             &host.window);
        // Twice the logical size: the buttons' rectangles scale with the picture.
        view->setGeometry(0, 0, 798, 1750);
        // The view is 798 × 1750, so every scene rectangle is doubled. For example, the call
        // button at (187,119) 30×23 lands at (374,238) 60×46.
        host.window.resize(798, 1750);
        host.window.show();
        // The window must be exposed before the synthetic presses reach the buttons.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    }
    MomentaryButton* button(const QString& id) const { return view->findChild<MomentaryButton*>(id); }

    SimHost host{SimHost::modelOf<ElevatorModel>()};
    SceneView* view;
};

TEST_F(ElevatorViewTest, SixHallButtonsWriteTheirCallSlotsWhileHeldAndLightFromTheirLamps) {
    struct Call {
        const char* id;
        const char* label;
        QRectF rect;
        int slot;
        int lamp;
    };
    // Each call pairs the slot the button writes while held with the lamp slot that lights it.
    const std::vector<Call> calls{
        {"call-up-3", "▲", {187, 119, 30, 23}, 22, 24}, {"call-down-3", "▼", {187, 143, 30, 23}, 23, 25},
        {"call-up-2", "▲", {187, 411, 30, 23}, 13, 15}, {"call-down-2", "▼", {187, 435, 30, 23}, 14, 16},
        {"call-up-1", "▲", {187, 701, 30, 23}, 4, 6},   {"call-down-1", "▼", {187, 725, 30, 23}, 5, 7},
    };
    const std::vector<SceneWidget> sceneControls = elevatorCallButtons();
    ASSERT_EQ(sceneControls.size(), calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(sceneControls[i].rect, c.rect);
        MomentaryButton* b = button(QString::fromLatin1(c.id));
        ASSERT_NE(b, nullptr);
        // The widget geometry is the scene rectangle scaled by two, the same factor as the view.
        EXPECT_EQ(b->geometry(), (QRectF(c.rect.topLeft() * 2, c.rect.size() * 2).toRect()));
        EXPECT_EQ(b->accessibleName(), QString::fromUtf8(c.label));

        // Lit only while its lamp slot holds exactly 1; pressing writes 1 whatever the lamp.
        host.memory.write(c.lamp, 2);
        EXPECT_FALSE(b->isLit());
        host.memory.write(c.lamp, 1);
        EXPECT_TRUE(b->isLit());
        // The point (30,23) is the centre of the doubled 60×46 button.
        host.pressAt(b, QPoint(30, 23));
        // Only its call slot changed; the lamp was written by the test, slot 20 by the reset.
        for (int slot = 0; slot <= 38; ++slot) {
            if (slot == c.lamp || slot == elevator::floor3CabinHere) continue;
            EXPECT_EQ(host.memory.read(slot), slot == c.slot ? 1 : 0) << slot;
        }
        // Held across frames: the steps do not touch a call slot.
        for (int frame = 0; frame < 3; ++frame) host.as<ElevatorModel>().step();
        EXPECT_EQ(host.memory.read(c.slot), 1);
        host.releaseAt(b, QPoint(30, 23));
        EXPECT_EQ(host.memory.read(c.slot), 0);
        host.memory.write(c.lamp, 0);
    }
}

TEST_F(ElevatorViewTest, ThePausedHallButtonsWriteNothing) {
    // With interaction off, presses must leave memory exactly as the reset left it, with only the
    // floor-3 cabin-here sensor set.
    view->setInteractive(false);
    for (const char* id : {"call-up-3", "call-down-2", "call-up-1"}) {
        host.pressAt(button(QString::fromLatin1(id)), QPoint(30, 23));
        host.releaseAt(button(QString::fromLatin1(id)), QPoint(30, 23));
    }
    for (int slot = 0; slot < SharedMemory::slotCount; ++slot)
        EXPECT_EQ(host.memory.read(slot), slot == elevator::floor3CabinHere ? 1 : 0) << slot;
}

class ElevatorCabinPanelTest : public ::testing::Test {
protected:
    // The localization is set before the panel is built, so its title is taken from `texts`.
    // `root` is where the panel looks for its plate picture.
    void build(const AppLocalizations& texts, const QString& root) {
        AppLocalizations::setCurrent(texts);
        panel = new ElevatorCabinPanel(&host.window, root);
        panel->adjustSize();
        host.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    }
    // This puts the default localization back so later tests see Turkish text.
    ~ElevatorCabinPanelTest() override { AppLocalizations::setCurrent(AppLocalizations::turkish); }

    SimHost host{SimHost::modelOf<ElevatorModel>()};
    ElevatorCabinPanel* panel = nullptr;
    // An empty temporary directory gives the panel a root that holds no plate picture.
    QTemporaryDir noPictures;
};

TEST_F(ElevatorCabinPanelTest, TitleDisplayAndThreeFloorButtonsOnThePlate) {
    build(AppLocalizations::english, noPictures.path());
    const auto* title = panel->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Cabin Buttons");
    EXPECT_TRUE(title->font().bold());

    QLabel* display = panel->display();
    EXPECT_EQ(display->objectName(), "cabin-display");
    QWidget* plate = display->parentWidget();
    EXPECT_EQ(plate->size(), QSize(172, 330));
    EXPECT_GT(plate->y(), title->geometry().bottom());
    EXPECT_EQ(display->geometry(), QRect(23, 19, 124, 44));
    EXPECT_EQ(display->palette().color(QPalette::Window), QColor(0xFFD7E4F2));
    EXPECT_EQ(display->font().pixelSize(), 24);
    EXPECT_TRUE(display->font().bold());
    EXPECT_TRUE(display->alignment() & Qt::AlignHCenter);

    struct Floor {
        const char* id;
        QRect rect;
        int slot;
        int lamp;
    };
    // Each floor button writes its call slot (29 to 31) while pressed and is lit from its lamp
    // slot (32 to 34).
    for (const Floor& f : {Floor{"cabin-button-3", {14, 95, 141, 63}, 29, 32},
                           Floor{"cabin-button-2", {14, 160, 141, 63}, 30, 33},
                           Floor{"cabin-button-1", {14, 227, 141, 63}, 31, 34}}) {
        SCOPED_TRACE(f.id);
        auto* b = plate->findChild<MomentaryButton*>(QString::fromLatin1(f.id));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->geometry(), f.rect);
        // The accessible name is the floor digit, which is the last character of the id.
        EXPECT_EQ(b->accessibleName(), QString::fromLatin1(f.id).right(1));
        host.memory.write(f.lamp, 1);
        EXPECT_TRUE(b->isLit());
        host.memory.write(f.lamp, 0);
        EXPECT_FALSE(b->isLit());
        QTest::mousePress(b, Qt::LeftButton);
        EXPECT_EQ(host.memory.read(f.slot), 1);
        QTest::mouseRelease(b, Qt::LeftButton);
        EXPECT_EQ(host.memory.read(f.slot), 0);
    }
}

TEST_F(ElevatorCabinPanelTest, TheDisplayShowsSlot35AfterEachNotification) {
    build(AppLocalizations::turkish, noPictures.path());
    const auto* title = panel->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(title->text(), "Kabin Düğmeleri");
    EXPECT_EQ(panel->display()->text(), "0");
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
    // int.
    for (const auto& [value, shown] : {std::pair{-12, "-12"}, {7, "7"}, {2147483647, "2147483647"},
                                       {-2147483647 - 1, "-2147483648"}}) {
        host.memory.write(elevator::cabinDisplay, value);
        // The display changes only when listeners are notified; writing the slot alone does not
        // update the label.
        host.model->notifyListeners();
        EXPECT_EQ(panel->display()->text(), shown);
    }
}

TEST_F(ElevatorCabinPanelTest, WithoutItsPictureThePlateIsDrawnPlain) {
    build(AppLocalizations::turkish, noPictures.path());
    const QImage shot = panel->display()->parentWidget()->grab().toImage();
    // Away from the display and the buttons: the plain plate colour.
    EXPECT_EQ(shot.pixelColor(4, 320), QColor(0xFFB9BEC4));
}

TEST(ElevatorControls, CabinMotorThenTheFloorDoorsFromTheTop) {
    struct Button {
        QString turkish;
        QString english;
        int slot;
        int value;
    };
    // Buttons are expected in widget order: the motor's Up, Stop and Down, then each floor row
    // from floor 3 to floor 1.
    const std::vector<Button> expected{
        {"Yukarı", "Up", 27, 1},    {"Dur", "Stop", 27, 0},   {"Aşağı", "Down", 27, 2},
        {"Kapat", "Close", 26, 2},  {"Dur", "Stop", 26, 0},   {"Aç", "Open", 26, 1},
        {"Kapat", "Close", 17, 2},  {"Dur", "Stop", 17, 0},   {"Aç", "Open", 17, 1},
        {"Kapat", "Close", 8, 2},   {"Dur", "Stop", 8, 0},    {"Aç", "Open", 8, 1},
    };
    for (const AppLocalizations* texts : {&AppLocalizations::turkish, &AppLocalizations::english}) {
        SCOPED_TRACE(texts->localeName.toStdString());
        AppLocalizations::setCurrent(*texts);
        SimHost host(SimHost::modelOf<ElevatorModel>());
        auto* controls = new ElevatorControls(254, &host.window);
        controls->resize(controls->sizeHint().width(), controls->heightForWidth(254));
        host.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));

        QStringList labels;
        for (const QLabel* label : controls->findChildren<QLabel*>()) labels << label->text();
        EXPECT_EQ(labels, texts->isEnglish() ? QStringList({"Cabin Motor", "Floor Doors", "3.", "2.", "1."})
                                             : QStringList({"Kabin Motoru", "Kat Kapıları", "3.", "2.", "1."}));

        const QList<CommandButton*> buttons = controls->findChildren<CommandButton*>();
        ASSERT_EQ(buttons.size(), static_cast<qsizetype>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            CommandButton* b = buttons[static_cast<qsizetype>(i)];
            EXPECT_EQ(b->text(), texts->isEnglish() ? expected[i].english : expected[i].turkish);
            // Writing 99 first means even Stop's value 0 shows that the click really wrote the
            // slot.
            host.memory.write(expected[i].slot, 99);
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_EQ(host.memory.read(expected[i].slot), expected[i].value) << i;
        }

        // The motor's buttons in one run; each floor row: its 22-wide label, then three equal
        // buttons that reach the right edge.
        const auto g = [&](int i) { return buttons[i]->geometry(); };
        EXPECT_EQ(g(0).top(), g(2).top());
        for (int row = 0; row < 3; ++row) {
            // The first two labels are the section headings, so the floor labels start at index 2.
            const QLabel* label = controls->findChildren<QLabel*>()[2 + row];
            const int first = 3 + 3 * row;
            EXPECT_EQ(label->width(), 22);
            EXPECT_EQ(g(first).top(), g(first + 2).top());
            EXPECT_LE(std::abs(g(first).width() - g(first + 2).width()), 1);
            // A panel 254 wide has its last pixel column at 253, so the third button of each row
            // must end exactly at the right edge.
            EXPECT_EQ(g(first + 2).right(), 253);
            EXPECT_GT(g(first).top(), g(first - 1).bottom());
        }
    }
    AppLocalizations::setCurrent(AppLocalizations::turkish);
}

TEST(ElevatorControls, TheMotorButtonsWrapWhenThePanelIsNarrow) {
    SimHost host(SimHost::modelOf<ElevatorModel>());
    auto* controls = new ElevatorControls(254, &host.window);
    const QList<CommandButton*> buttons = controls->findChildren<CommandButton*>();
    // This is room for exactly two motor buttons plus one 4-unit gap, so the third button has to
    // wrap.
    const int narrow = buttons[0]->sizeHint().width() + buttons[1]->sizeHint().width() + 4;
    controls->resize(narrow, controls->heightForWidth(narrow));
    host.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    EXPECT_EQ(buttons[0]->y(), buttons[1]->y());
    // The third starts the next run, 4 below the first.
    EXPECT_EQ(buttons[2]->x(), buttons[0]->x());
    EXPECT_EQ(buttons[2]->y(), buttons[0]->geometry().bottom() + 1 + 4);
    EXPECT_GT(controls->heightForWidth(narrow), controls->heightForWidth(254));
}

TEST(ElevatorModule, IsFoundByItsIdAndReportsTheModelsErrorSignal) {
    const SimulationModule* module = findModule("elevator");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->name("tr"), "Asansör");
    EXPECT_EQ(module->name("en"), "Elevator");

    LocalSharedMemory memory;
    // The value written here is cleared when the model is built, so the layers below still show
    // the cabin at the top.
    memory.write(27, 1);
    const std::unique_ptr<SimulationModel> model = testing::runTask(module->createModelAsync(memory, assetRoot()));
    auto* elevator = dynamic_cast<ElevatorModel*>(model.get());
    ASSERT_NE(elevator, nullptr);
    EXPECT_EQ(memory.read(elevator::floor3CabinHere), 1);
    EXPECT_EQ(testing::describeLayers(module->layers(*model)), picture(0, {0, 0, 0}, {floorLamp(3)}));
    EXPECT_EQ(module->sceneControls().size(), 6u);

    EXPECT_FALSE(module->errorActive(*model));
    // Up at the top hits the end stop at once; the signal lasts that step and ten more.
    memory.write(27, 1);
    // Steps 1 to 10 report the error; the motor is stopped after the first step, so the 11th step
    // clears it.
    elevator->step();
    EXPECT_TRUE(module->errorActive(*model));
    memory.write(27, 0);
    for (int i = 0; i < 9; ++i) elevator->step();
    EXPECT_TRUE(module->errorActive(*model));
    elevator->step();
    EXPECT_FALSE(module->errorActive(*model));
}

}  // namespace
}  // namespace corvane

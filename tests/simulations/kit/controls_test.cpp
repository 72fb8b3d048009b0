/*
 * Tests the kit's slot-writing widgets against a SimHost's memory. MomentaryButton writes 1 on
 * press and 0 on release or on any loss of the press. It lights its label from an optional lamp
 * slot and repaints only when the lamp changes. CommandButton writes its value on every click and
 * sizes itself around its label. SimSlider shows the model's value clamped to its range and hands
 * back positions rounded to whole numbers. SimScope finds the model through a widget's parent
 * chain. Widgets are children of host.window and are deleted with it, unless a test deletes them
 * first.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>
#include <QTest>

#include "support/sim_host.h"
#include "simulations/kit/controls/command_button.h"
#include "simulations/kit/controls/momentary_button.h"
#include "simulations/kit/controls/sim_slider.h"

namespace corvane {
namespace {

using testing::SimHost;

// slot is the slot the buttons write, and lampSlot is the one a panel button watches for its lamp.
constexpr int slot = 10;
constexpr int lampSlot = 20;

class MomentaryButtonTest : public ::testing::Test {
protected:
    // Each button is placed at twice its 24x23 logical size, 48x46, and gets a lamp slot only when
    // one is passed.
    MomentaryButton* addButton(MomentaryButtonStyle style, std::optional<int> lamp = std::nullopt) {
        auto* button = new MomentaryButton("#", slot, lamp, QSizeF(24, 23), 12, style, &host.window);
        button->setGeometry(10, 10, 48, 46);
        return button;
    }
    void showHost() {
        host.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
    }
    int slotValue() const { return host.memory.read(slot); }

    SimHost host;
};

TEST_F(MomentaryButtonTest, WritesOneWhileHeldAndZeroOnRelease) {
    MomentaryButton* button = addButton(MomentaryButtonStyle::flat);
    showHost();

    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(slotValue(), 1);
    // Frames come and go while the key is held; the slot stays 1.
    for (int frame = 0; frame < 3; ++frame) {
        host.model->notifyListeners();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(slotValue(), 1);

    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(slotValue(), 0);
}

// The press stays tracked after the pointer moves off onto another widget, and the release there
// still writes 0.
TEST_F(MomentaryButtonTest, ReleasingAfterDraggingOffStillEndsThePress) {
    MomentaryButton* button = addButton(MomentaryButtonStyle::flat);
    auto* elsewhere = new QWidget(&host.window);
    elsewhere->setGeometry(200, 100, 100, 100);
    showHost();

    host.pressAt(button, button->rect().center());
    EXPECT_EQ(slotValue(), 1);
    host.moveTo(elsewhere, QPoint(50, 50));
    EXPECT_EQ(slotValue(), 1);
    host.releaseAt(elsewhere, QPoint(50, 50));
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(slotValue(), 0);
}

// Each case ends the press without a release: cancel, hide, disable, disable the parent, or
// deactivate the window.
TEST_F(MomentaryButtonTest, EveryWayOfLosingThePressWritesZero) {
    const std::vector<std::pair<const char*, std::function<void(MomentaryButton*)>>> cancels{
        {"cancel", [](MomentaryButton* b) { b->cancel(); }},
        {"hidden", [](MomentaryButton* b) { b->hide(); }},
        {"disabled", [](MomentaryButton* b) { b->setEnabled(false); }},
        {"parent disabled", [](MomentaryButton* b) { b->parentWidget()->setEnabled(false); }},
        {"window deactivated", [](MomentaryButton* b) {
             QEvent deactivate(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(b, &deactivate);
         }},
    };
    showHost();
    for (const auto& [name, loseIt] : cancels) {
        SCOPED_TRACE(name);
        MomentaryButton* button = addButton(MomentaryButtonStyle::flat);
        button->show();
        QTest::mousePress(button, Qt::LeftButton);
        ASSERT_EQ(slotValue(), 1);
        loseIt(button);
        EXPECT_FALSE(button->isPressed());
        EXPECT_EQ(slotValue(), 0);
        // The release that follows a cancel writes nothing more.
        host.memory.write(slot, 7);
        // The release is sent to the window, since the button may be hidden or disabled by now.
        QTest::mouseRelease(&host.window, Qt::LeftButton);
        EXPECT_EQ(slotValue(), 7);
        // The "parent disabled" case disabled host.window, which is the buttons' parent, so it is
        // enabled again for the next case.
        host.window.setEnabled(true);
        delete button;
    }
}

TEST_F(MomentaryButtonTest, OnlyALampSlotHoldingOneLightsThePanelLabel) {
    MomentaryButton* button = addButton(MomentaryButtonStyle::panel, lampSlot);
    showHost();
    // labelHas grabs the button and scans every pixel for an exact colour match.
    const auto labelHas = [button](QRgb colour) {
        const QImage look = button->grab().toImage();
        for (int y = 0; y < look.height(); ++y)
            for (int x = 0; x < look.width(); ++x)
                if (look.pixel(x, y) == colour) return true;
        return false;
    };

    // Only the exact value 1 lights the lamp; 0, 2 and -1 leave it dark.
    for (const int value : {0, 2, -1}) {
        host.memory.write(lampSlot, value);
        EXPECT_FALSE(button->isLit()) << value;
    }
    EXPECT_TRUE(labelHas(0xFF8B0000));

    // At 1 the lit colour appears and the unlit colour is gone from the whole grab.
    host.memory.write(lampSlot, 1);
    EXPECT_TRUE(button->isLit());
    EXPECT_TRUE(labelHas(0xFFFF8C00));
    EXPECT_FALSE(labelHas(0xFF8B0000));

    // Pressed wins over lit.
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_TRUE(labelHas(0xFF0000FF));
    QTest::mouseRelease(button, Qt::LeftButton);
}

TEST_F(MomentaryButtonTest, ALampButtonRepaintsOnlyWhenItsLampGoesOnOrOff) {
    MomentaryButton* button = addButton(MomentaryButtonStyle::panel, lampSlot);
    showHost();
    // Pending events from showing the window are processed before counting, so leftover paints are
    // not counted.
    QCoreApplication::processEvents();
    struct PaintCounter : QObject {
        int paints = 0;
        // The filter only counts and returns false, so painting still happens.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    button->installEventFilter(&counter);
    const auto paintsAfterNotifying = [&] {
        counter.paints = 0;
        host.model->notifyListeners();
        QCoreApplication::processEvents();
        return counter.paints;
    };
    // Notifying with an unchanged lamp causes no paint. A change from 0 to 1, or from 1 to 0,
    // causes at least one paint, and a second notification with no change causes none.
    EXPECT_EQ(paintsAfterNotifying(), 0);
    host.memory.write(lampSlot, 1);
    EXPECT_GE(paintsAfterNotifying(), 1);
    EXPECT_EQ(paintsAfterNotifying(), 0);
    host.memory.write(lampSlot, 0);
    EXPECT_GE(paintsAfterNotifying(), 1);
}

TEST_F(MomentaryButtonTest, ColoursFollowTheStyleAndThePress) {
    struct Case {
        MomentaryButtonStyle style;
        QRgb released;
        QRgb pressed;
    };
    showHost();
    for (const Case& c : {Case{MomentaryButtonStyle::flat, 0xFFABABAB, 0xFF7A7A7A},
                          Case{MomentaryButtonStyle::panel, 0xFFF5F5F5, 0xFFE0E0E0}}) {
        MomentaryButton* button = addButton(c.style);
        button->show();
        // A point inside the border, away from the label.
        EXPECT_EQ(button->grab().toImage().pixel(6, 6), c.released);
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_EQ(button->grab().toImage().pixel(6, 6), c.pressed);
        QTest::mouseRelease(button, Qt::LeftButton);
        delete button;
    }
}

TEST(CommandButton, EveryClickWritesItsValue) {
    SimHost host;
    auto* button = new CommandButton("Kapı Aşağı", 12, 2, &host.window);
    host.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));

    // Every click writes, even when the slot already holds the value or the program overwrote it
    // in between.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(host.memory.read(12), 2);
    host.memory.write(12, 0);  // the learner's program writes in between
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(host.memory.read(12), 2);
    // Nothing else is touched.
    for (int i = 0; i < SharedMemory::slotCount; ++i)
        if (i != 12) {
            EXPECT_EQ(host.memory.read(i), 0) << i;
        }
}

TEST(CommandButton, KeepsItsLabelOnOneLineWithTenOfInnerSpace) {
    CommandButton button("Kapı Durdur", 12, 0);
    const int textWidth = static_cast<int>(std::ceil(QFontMetricsF(button.font()).horizontalAdvance("Kapı Durdur")));
    // The width is the text width plus 20, ten on each side, but never below 56, so a label 30
    // wide would still get 56; the height is 32.
    EXPECT_EQ(button.sizeHint().width(), std::max(56, textWidth + 20));
    EXPECT_EQ(button.sizeHint().height(), 32);
}

class SimSliderTest : public ::testing::Test {
protected:
    SimSlider* addSlider(int minimum, int maximum) {
        // The getter returns modelValue and the setter records every value handed back. The width
        // is 180, and the label shows the text, a colon, the value and the " C" suffix.
        auto* slider = new SimSlider(
            "target", "Hedef", minimum, maximum, [this] { return modelValue; },
            [this](int v) { handed.push_back(v); }, 180, " C", &host.window);
        host.window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host.window));
        return slider;
    }

    SimHost host;
    int modelValue = 0;
    std::vector<int> handed;
};

TEST_F(SimSliderTest, ShowsTheModelValueClampedToItsRange) {
    modelValue = 50;
    SimSlider* slider = addSlider(12, 45);
    EXPECT_EQ(slider->objectName(), "target");
    EXPECT_EQ(slider->width(), 180);
    // 50 is clamped to the maximum of 45, and the label and bar show 45, while a model value of 3
    // later shows the minimum of 12.
    EXPECT_EQ(slider->shownValue(), 45);
    EXPECT_EQ(slider->label()->text(), "Hedef: 45 C");
    EXPECT_EQ(slider->slider()->value(), slider->slider()->maximum());

    modelValue = 3;
    host.model->notifyListeners();
    EXPECT_EQ(slider->label()->text(), "Hedef: 12 C");
    EXPECT_EQ(slider->slider()->value(), slider->slider()->minimum());
    EXPECT_TRUE(handed.empty());  // showing the model's value hands nothing back
}

TEST_F(SimSliderTest, HandsTheNearestWholeNumberAndShowsItAfterTheNextNotification) {
    modelValue = 20;
    SimSlider* slider = addSlider(-30, 30);
    QSlider* bar = slider->slider();
    struct Case {
        double position;
        int expected;
    };
    // The bar runs in steps of 1/resolution. Handed values round to the nearest whole number with
    // halves away from zero, so 20.5 gives 21 and -20.5 gives -21. Each setValue hands back
    // exactly one value.
    for (const Case& c : {Case{20.4, 20}, Case{20.6, 21}, Case{20.5, 21}, Case{-20.5, -21}, Case{-20.4, -20}}) {
        handed.clear();
        bar->setValue(static_cast<int>(std::lround(c.position * SimSlider::resolution)));
        ASSERT_EQ(handed.size(), 1u) << c.position;
        EXPECT_EQ(handed.back(), c.expected) << c.position;
    }
    // The label keeps the model's 20 after the moves; it only changes when the model's value
    // changes and listeners are notified.
    EXPECT_EQ(slider->label()->text(), "Hedef: 20 C");
    modelValue = -20;
    host.model->notifyListeners();
    EXPECT_EQ(slider->label()->text(), "Hedef: -20 C");
}

TEST(SimScope, FindsTheModelThroughTheParentChainAndOnlyThere) {
    SimHost host;
    QWidget middle(&host.window);
    QWidget leaf(&middle);
    // read walks up from leaf through middle to host.window and returns the host's model.
    EXPECT_EQ(&SimScope::read(&leaf), host.model.get());

    int calls = 0;
    // of registers a callback that the model's notification calls once.
    SimScope::of(&leaf, [&calls] { ++calls; });
    host.model->notifyListeners();
    EXPECT_EQ(calls, 1);

    QWidget outside;
    EXPECT_EQ(SimScope::find(&outside), nullptr);
    // A widget without a SimHost ancestor gives nullptr from find, and read and of throw
    // std::logic_error.
    EXPECT_THROW(SimScope::read(&outside), std::logic_error);
    EXPECT_THROW(SimScope::of(&outside), std::logic_error);
}

}  // namespace
}  // namespace corvane

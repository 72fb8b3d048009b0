/*
 * Builds the cabin's button panel: a bold title above a fixed-size plate widget. The floor display
 * and three floor buttons are children of the plate, placed at fixed coordinates in plate units.
 * The plate paints its picture, read once at double size, or flat grey when reading failed. The
 * display shows the cabin display slot from the simulation memory, and each MomentaryButton gets
 * its own press and lamp slots.
 */
#include "simulations/elevator/elevator_cabin_panel.h"

#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <array>

#include "core/l10n/app_localizations.h"
#include "simulations/elevator/elevator_slots.h"
#include "simulations/kit/controls/momentary_button.h"
#include "simulations/kit/sim_scope.h"

namespace corvane {
namespace {

// Panel units, inside the plate.
constexpr QRect displayRect(23, 19, 124, 44);
constexpr QRgb displayBackground = 0xFFD7E4F2;
constexpr int displayFontSize = 24;
constexpr int buttonLeft = 14;
constexpr QSizeF buttonSize(141, 63);
constexpr double buttonFontSize = 36;
constexpr int titleGap = 6;
// Drawn when the plate's picture is missing: a brushed-steel grey.
constexpr QRgb plainPlate = 0xFFB9BEC4;

struct FloorButton {
    const char* label;
    int top;
    elevator::Slot slot;
    elevator::Slot lampSlot;
};

// Listed top to bottom, so floor 3's button sits highest. Each top is in plate units, and every
// button shares the left edge buttonLeft.
constexpr std::array<FloorButton, 3> floorButtons{{
    {"3", 95, elevator::cabinButton3, elevator::cabinButton3Lamp},
    {"2", 160, elevator::cabinButton2, elevator::cabinButton2Lamp},
    {"1", 227, elevator::cabinButton1, elevator::cabinButton1Lamp},
}};

// The panel's picture, stretched over the whole plate.
class Plate final : public QWidget {
public:
    Plate(QImage picture, QWidget* parent) : QWidget(parent), m_picture(std::move(picture)) {
        setFixedSize(ElevatorCabinPanel::plateSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // readPlate yields a null image when the asset cannot be read, so a missing file still
        // gives a working panel.
        if (m_picture.isNull()) {
            painter.fillRect(rect(), QColor::fromRgba(plainPlate));
            return;
        }
        // Smooth filtering matters because the double-size image is scaled down into the widget's
        // rect.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), m_picture);
    }

private:
    QImage m_picture;
};

// Shows slot 35 as the learner's program last wrote it, refreshed after every notification.
class Display final : public QLabel {
public:
    explicit Display(QWidget* parent) : QLabel(parent) {
        setObjectName(QStringLiteral("cabin-display"));
        setGeometry(displayRect);
        setAlignment(Qt::AlignCenter);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor::fromRgba(displayBackground));
        colours.setColor(QPalette::WindowText, Qt::black);
        setPalette(colours);
        QFont digits = font();
        digits.setBold(true);
        digits.setPixelSize(displayFontSize);
        setFont(digits);
        SimScope::followWhenShown(this, [this] { refresh(); });
    }

private:
    // Shows the value as a plain decimal number, so whatever number the program writes appears as
    // written, not only 1 to 3.
    void refresh() { setText(QString::number(SimScope::read(this).memory().read(elevator::cabinDisplay))); }
};

QImage readPlate(const QString& root) {
    QImageReader reader(assetFilePath(QString::fromLatin1(ElevatorCabinPanel::plateAsset), root));
    // Stretched to the plate once, at twice its size so it stays sharp on high-density
    // screens; painting then only scales ready pixels.
    reader.setScaledSize(ElevatorCabinPanel::plateSize * 2);
    return reader.read();
}

}  // namespace

ElevatorCabinPanel::ElevatorCabinPanel(QWidget* parent, const QString& root) : QWidget(parent) {
    const AppLocalizations& t = AppLocalizations::current();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(titleGap);

    auto* title = new QLabel(t.elevatorCabinButtons, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title, 0, Qt::AlignLeft);

    // The display and buttons are children of the plate rather than the layout. Their geometries
    // are therefore in plate units and stay aligned with the picture wherever the layout places
    // the plate.
    auto* plate = new Plate(readPlate(root), this);
    layout->addWidget(plate, 0, Qt::AlignLeft);
    m_display = new Display(plate);
    for (const FloorButton& b : floorButtons) {
        const QString label = QString::fromLatin1(b.label);
        auto* button = new MomentaryButton(label, b.slot, b.lampSlot, buttonSize, buttonFontSize,
                                           MomentaryButtonStyle::panel, plate);
        // Names become cabin-button-3, cabin-button-2 and cabin-button-1, after each floor's
        // label.
        button->setObjectName(QStringLiteral("cabin-button-") + label);
        button->setGeometry(QRect(QPoint(buttonLeft, b.top), buttonSize.toSize()));
    }
}

}  // namespace corvane

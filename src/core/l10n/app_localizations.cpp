/*
 * Holds two fixed text tables, Turkish and English, built with designated initializers, and a
 * file-local pointer that selects the current one. lookupAppLocalizations maps a language code to
 * a table and setCurrent repoints what current() returns; both hand out references to the two
 * static tables, which live for the whole program. Turkish is the default for current() and for
 * every code lookup does not recognise.
 */
#include "core/l10n/app_localizations.h"

namespace corvane {

// Designated initializers must follow the struct's declaration order, and a field left out becomes
// an empty QString. Texts ending in ": " are prefixes: callers append the detail, as with
// unknownSimulation plus the id or sharedMemoryOpenFailed plus the failure message. The units " C"
// and " Lux" start with a space so they can follow a number directly.
const AppLocalizations AppLocalizations::turkish{
    .localeName = QStringLiteral("tr"),
    .close = QStringLiteral("Kapat"),
    .unknownSimulation = QStringLiteral("Bilinmeyen simülasyon: "),
    .simulationAlreadyOpen = QStringLiteral("Bu simülasyon zaten açık."),
    .sharedMemoryOpenFailed = QStringLiteral("Paylaşımlı bellek açılamadı: "),
    .simulationFileLoadFailed = QStringLiteral("Simülasyon dosyası yüklenemedi: "),
    .fileMenu = QStringLiteral("Dosya"),
    .exit = QStringLiteral("Çıkış"),
    .manualControl = QStringLiteral("Elle Kontrol"),
    .restartSim = QStringLiteral("Yenile"),
    .stopSim = QStringLiteral("Sim Durdur"),
    .startSim = QStringLiteral("Sim Başlat"),
    .alwaysOnTop = QStringLiteral("En Üstte"),
    .animationSpeed = QStringLiteral("Animasyon Hızı"),
    .error = QStringLiteral("HATA"),
    .garageLightOn = QStringLiteral("Işık Aç"),
    .garageLightOff = QStringLiteral("Işık Kapat"),
    .garageDoorUp = QStringLiteral("Kapı Yukarı"),
    .garageDoorStop = QStringLiteral("Kapı Durdur"),
    .garageDoorDown = QStringLiteral("Kapı Aşağı"),
    .appTitle = QStringLiteral("Corvane"),
    .elevatorCabinButtons = QStringLiteral("Kabin Düğmeleri"),
    .elevatorCabinMotor = QStringLiteral("Kabin Motoru"),
    .elevatorUp = QStringLiteral("Yukarı"),
    .elevatorStop = QStringLiteral("Dur"),
    .elevatorDown = QStringLiteral("Aşağı"),
    .elevatorFloorDoors = QStringLiteral("Kat Kapıları"),
    .elevatorDoorClose = QStringLiteral("Kapat"),
    .elevatorDoorOpen = QStringLiteral("Aç"),
    .roomTemperatureUnit = QStringLiteral(" C"),
    .roomLuxUnit = QStringLiteral(" Lux"),
    .roomChangeTemperature = QStringLiteral("Oda Sıcaklığını Değiştir"),
    .roomChangeDaylight = QStringLiteral("Gün Işığını Değiştir"),
    .roomLightOn = QStringLiteral("Lamba Aç"),
    .roomLightOff = QStringLiteral("Lamba Kapat"),
    .roomAcOn = QStringLiteral("Klima Aç"),
    .roomAcOff = QStringLiteral("Klima Kapat"),
    .roomCurtainUp = QStringLiteral("Perde Yukarı"),
    .roomCurtainStop = QStringLiteral("Perde Dur"),
    .roomCurtainDown = QStringLiteral("Perde Aşağı"),
    .selfDrivingDirection = QStringLiteral("Yön"),
    .selfDrivingForward = QStringLiteral("İleri"),
    .selfDrivingStop = QStringLiteral("Dur"),
    .selfDrivingBackward = QStringLiteral("Geri"),
    .selfDrivingSteeringAngle = QStringLiteral("Direksiyon Açısı"),
    .selfDrivingSteerStraight = QStringLiteral("0 Derece"),
    .selfDrivingDegreeUnit = QStringLiteral("°"),
};

// Same fields in the same order as the Turkish table. Some entries repeat within a table, such as
// "Close" for close and elevatorDoorClose or "Stop" for elevatorStop and selfDrivingStop; they are
// separate fields, so one language can word them differently without touching the other.
const AppLocalizations AppLocalizations::english{
    .localeName = QStringLiteral("en"),
    .close = QStringLiteral("Close"),
    .unknownSimulation = QStringLiteral("Unknown simulation: "),
    .simulationAlreadyOpen = QStringLiteral("This simulation is already open."),
    .sharedMemoryOpenFailed = QStringLiteral("Shared memory could not be opened: "),
    .simulationFileLoadFailed = QStringLiteral("A simulation file could not be loaded: "),
    .fileMenu = QStringLiteral("File"),
    .exit = QStringLiteral("Exit"),
    .manualControl = QStringLiteral("Manual Control"),
    .restartSim = QStringLiteral("Restart Sim"),
    .stopSim = QStringLiteral("Stop Sim"),
    .startSim = QStringLiteral("Start Sim"),
    .alwaysOnTop = QStringLiteral("Always Top"),
    .animationSpeed = QStringLiteral("Animation Speed"),
    .error = QStringLiteral("ERROR"),
    .garageLightOn = QStringLiteral("Light On"),
    .garageLightOff = QStringLiteral("Light Off"),
    .garageDoorUp = QStringLiteral("Door Up"),
    .garageDoorStop = QStringLiteral("Door Stop"),
    .garageDoorDown = QStringLiteral("Door Down"),
    .appTitle = QStringLiteral("Corvane"),
    .elevatorCabinButtons = QStringLiteral("Cabin Buttons"),
    .elevatorCabinMotor = QStringLiteral("Cabin Motor"),
    .elevatorUp = QStringLiteral("Up"),
    .elevatorStop = QStringLiteral("Stop"),
    .elevatorDown = QStringLiteral("Down"),
    .elevatorFloorDoors = QStringLiteral("Floor Doors"),
    .elevatorDoorClose = QStringLiteral("Close"),
    .elevatorDoorOpen = QStringLiteral("Open"),
    .roomTemperatureUnit = QStringLiteral(" C"),
    .roomLuxUnit = QStringLiteral(" Lux"),
    .roomChangeTemperature = QStringLiteral("Change Room Temperature"),
    .roomChangeDaylight = QStringLiteral("Change Daylight"),
    .roomLightOn = QStringLiteral("Light On"),
    .roomLightOff = QStringLiteral("Light Off"),
    .roomAcOn = QStringLiteral("AC On"),
    .roomAcOff = QStringLiteral("AC Off"),
    .roomCurtainUp = QStringLiteral("Curtain Up"),
    .roomCurtainStop = QStringLiteral("Curtain Stop"),
    .roomCurtainDown = QStringLiteral("Curtain Down"),
    .selfDrivingDirection = QStringLiteral("Direction"),
    .selfDrivingForward = QStringLiteral("Forward"),
    .selfDrivingStop = QStringLiteral("Stop"),
    .selfDrivingBackward = QStringLiteral("Backward"),
    .selfDrivingSteeringAngle = QStringLiteral("Steering Angle"),
    .selfDrivingSteerStraight = QStringLiteral("0 Degree"),
    .selfDrivingDegreeUnit = QStringLiteral("°"),
};

namespace {
// Initialized with the address of a static object, which is a constant expression, so it points at
// the Turkish table before setCurrent is ever called.
const AppLocalizations* currentTexts = &AppLocalizations::turkish;
}  // namespace

const AppLocalizations& AppLocalizations::current() { return *currentTexts; }

// Only the address is kept: the table passed in must outlive every later current() call, which the
// two static tables do and a local or temporary would not.
void AppLocalizations::setCurrent(const AppLocalizations& texts) { currentTexts = &texts; }

const AppLocalizations& lookupAppLocalizations(std::string_view languageCode) {
    // Exact match only: "en" gives English, while "EN", "en-US", an empty code and every other
    // code give Turkish.
    return languageCode == "en" ? AppLocalizations::english : AppLocalizations::turkish;
}

}  // namespace corvane

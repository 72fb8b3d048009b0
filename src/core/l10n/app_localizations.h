#pragma once

#include <QString>
#include <string_view>

namespace corvane {

// Every text the user sees, one member per text, in Turkish and in English. To add a text,
// add a member at the end of the struct and one line at the end of each of the two lists in
// app_localizations.cpp (designated initializers must follow declaration order).
struct AppLocalizations {
    // "tr" or "en".
    QString localeName;

    // Message screens and dialogs.
    QString close;

    // Simulation start-up refusals; the id or the reason follows where the text ends in ": ".
    QString unknownSimulation;
    QString simulationAlreadyOpen;
    QString sharedMemoryOpenFailed;
    QString simulationFileLoadFailed;

    // Simulation menu bar.
    QString fileMenu;
    QString exit;
    QString manualControl;
    QString restartSim;
    QString stopSim;
    QString startSim;
    QString alwaysOnTop;
    QString animationSpeed;
    QString error;

    // Garage manual panel.
    QString garageLightOn;
    QString garageLightOff;
    QString garageDoorUp;
    QString garageDoorStop;
    QString garageDoorDown;

    // The program's name: the application title, and the start of every window title.
    QString appTitle;

    // Elevator cabin panel and manual panel.
    QString elevatorCabinButtons;
    QString elevatorCabinMotor;
    QString elevatorUp;
    QString elevatorStop;
    QString elevatorDown;
    QString elevatorFloorDoors;
    QString elevatorDoorClose;
    QString elevatorDoorOpen;

    // Room picture and manual panel. The units follow the number they belong to, blank included.
    QString roomTemperatureUnit;
    QString roomLuxUnit;
    QString roomChangeTemperature;
    QString roomChangeDaylight;
    QString roomLightOn;
    QString roomLightOff;
    QString roomAcOn;
    QString roomAcOff;
    QString roomCurtainUp;
    QString roomCurtainStop;
    QString roomCurtainDown;

    // Self-driving manual panel. The degree sign follows the steering angle's number.
    QString selfDrivingDirection;
    QString selfDrivingForward;
    QString selfDrivingStop;
    QString selfDrivingBackward;
    QString selfDrivingSteeringAngle;
    QString selfDrivingSteerStraight;
    QString selfDrivingDegreeUnit;

    // Launcher: headings, links and the start button.
    QString simulationsHeading;
    QString workspaceHeading;
    QString documentsHeading;
    QString videosHeading;
    QString openWebDocs;
    QString startSimulation;
    // Launcher: the start button's refusals; the system's reason follows the last one.
    QString selectSimulationFirst;
    QString createProjectFolderFirst;
    QString simulationStartFailed;
    // Launcher: the content boxes, and opening a document or video (its address follows).
    QString contentLoadFailed;
    QString noContent;
    QString linkOpenFailed;
    // Launcher status bar: the connection state, a prefix and one word per state.
    QString connectionStatus;
    QString connectionUnknown;
    QString connectionOk;
    QString connectionError;
    // Launcher: the workspace panel, its tool lines and its messages.
    QString selectLanguages;
    QString languageCpp;
    QString languagePython;
    QString checkAgain;
    QString selectedWorkspace;
    QString notSelectedYet;
    QString openFolder;
    QString openInVsCode;
    QString createProjectFolder;
    // Followed by "done/total".
    QString downloadingLibraries;
    QString pickLibraryFolder;
    QString workspaceCreated;
    QString manifestRejected;
    QString manifestNetwork;
    QString manifestClock;
    QString manifestSignature;
    QString workspaceFailed;
    // Follows the number of failed files.
    QString filesNotDownloaded;
    QString vsCodeNotInstalled;
    QString downloadVsCode;
    // The system's reason follows.
    QString vsCodeOpenFailed;
    QString toolChecking;
    QString toolInstalled;
    QString toolMissing;
    QString cppToolName;
    QString pythonToolName;
    // Follows the tool's name.
    QString toolNotFoundHint;
    QString setupGuideUnavailable;
    // Update dialog and the status bar's update part. The dialog's sentence is built as
    // updateAvailableStart + new version + updateAvailableMiddle + running version + updateAvailableEnd.
    QString updateRequired;
    QString updateAvailableStart;
    QString updateAvailableMiddle;
    QString updateAvailableEnd;
    QString updateDownloading;  // the percentage follows, then updateDownloadingEnd
    QString updateDownloadingEnd;
    QString updateInstalling;
    QString updateDownloadFailed;
    QString updateIntegrityFailed;
    QString updateLater;
    QString updateNow;
    QString appVersionPrefix;
    QString checkForUpdates;
    QString programUpToDate;
    QString updateCheckFailed;
    // The simulation window's slot inspector: its File menu item, heading and column titles.
    QString showSlots;
    QString slotsHeading;
    QString slotColumn;
    QString slotWriterColumn;
    QString slotValueColumn;
    // Who writes a slot, in one or two words.
    QString slotWriterProgram;
    QString slotWriterProgramAndPanel;
    QString slotWriterScreenButton;
    QString slotWriterSimulation;
    // Tooltips of the value boxes: how to write one, and why a box takes no typing.
    QString slotWriteHint;
    QString slotSensorRefused;
    QString slotScreenButtonRefused;
    // The plot: what it shows, a hint while no row is chosen, the seconds' unit after a number.
    QString slotPlotCaption;
    QString slotPlotHint;
    QString secondsUnit;

    bool isEnglish() const { return localeName == QLatin1String("en"); }

    static const AppLocalizations turkish;
    static const AppLocalizations english;

    // The texts of the running application root; Turkish until a root installs others.
    static const AppLocalizations& current();
    // Called by the application root when it installs a language.
    static void setCurrent(const AppLocalizations& texts);
};

// "en" selects the English texts; every other code the Turkish ones, the program's default.
const AppLocalizations& lookupAppLocalizations(std::string_view languageCode);

}  // namespace corvane

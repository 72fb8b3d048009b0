/*
 * Checks PrefsSettingsStore against an ini file in a fresh temporary folder, running each call to
 * completion with runTask. Missing keys, and keys holding the other kind, read as empty. Values
 * survive into a new store on the same file. Edits that another writer makes to the file show up
 * on the next read, and each set is on disk once its task ends.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include "core/storage/prefs_settings_store.h"
#include "core/storage/settings_keys.h"
#include "support/run_task.h"

namespace corvane {
namespace {

class PrefsSettingsStoreTest : public ::testing::Test {
protected:
    // Declared before path, which is built from it; each test gets its own folder, removed with
    // the fixture.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("corvane.ini"));
};

TEST_F(PrefsSettingsStoreTest, KeepsTextsAndBooleansAndReportsAbsentKeys) {
    PrefsSettingsStore store(path);
    EXPECT_EQ(testing::runTask(store.getString(SettingsKeys::language())), std::nullopt);
    EXPECT_EQ(testing::runTask(store.getBool(SettingsKeys::workspaceCpp())), std::nullopt);

    // Bounds hold commas, which an ini file would otherwise read back as a list.
    testing::runTask(store.setString(SettingsKeys::window(QStringLiteral("garage")), QStringLiteral("-8,100,1035,827")));
    testing::runTask(store.setBool(SettingsKeys::workspacePython(), true));
    testing::runTask(store.setBool(SettingsKeys::workspaceCpp(), false));

    // A second store on the same file reads by plain key names, which shows what SettingsKeys
    // produces.
    PrefsSettingsStore reopened(path);
    EXPECT_EQ(testing::runTask(reopened.getString(QStringLiteral("window.garage"))), QStringLiteral("-8,100,1035,827"));
    EXPECT_EQ(testing::runTask(reopened.getBool(QStringLiteral("workspace.python"))), true);
    EXPECT_EQ(testing::runTask(reopened.getBool(QStringLiteral("workspace.cpp"))), false);
}

TEST_F(PrefsSettingsStoreTest, AKeyHoldingAnotherKindReadsAsAbsent) {
    PrefsSettingsStore store(path);
    testing::runTask(store.setString(SettingsKeys::workspacePath(), QStringLiteral("/home/learner/project")));
    // A stored text is not converted; reading it as a boolean gives nullopt.
    EXPECT_EQ(testing::runTask(store.getBool(SettingsKeys::workspacePath())), std::nullopt);
}

TEST_F(PrefsSettingsStoreTest, SeesWhatAnotherProcessWroteSinceItsLastRead) {
    PrefsSettingsStore store(path);
    testing::runTask(store.setString(SettingsKeys::language(), QStringLiteral("tr")));
    EXPECT_EQ(testing::runTask(store.getString(SettingsKeys::language())), QStringLiteral("tr"));

    // The launcher switches to English while this store is open: it writes the file itself.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The window value is quoted in the file, yet it reads back without the quotes.
    file.write("[General]\nlanguage=en\nwindow.main=\"10,20,1000,680\"\n");
    file.close();

    // The already open store reads the replaced value, not the "tr" it wrote earlier.
    EXPECT_EQ(testing::runTask(store.getString(SettingsKeys::language())), QStringLiteral("en"));
    EXPECT_EQ(testing::runTask(store.getString(SettingsKeys::window(QStringLiteral("main")))),
              QStringLiteral("10,20,1000,680"));
}

TEST_F(PrefsSettingsStoreTest, AWriteReachesTheDiskAtOnce) {
    PrefsSettingsStore store(path);
    testing::runTask(store.setString(SettingsKeys::language(), QStringLiteral("en")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read straight after setString, while the store is still alive, so the write was not held
    // back until the store closed.
    EXPECT_TRUE(file.readAll().contains("language=en"));
}

}  // namespace
}  // namespace corvane

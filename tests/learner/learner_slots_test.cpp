// The learner's libraries carry the simulations' slot numbers a second time, in C and in
// Python. These tests read the numbers the simulations use and fail as soon as either library
// lacks one, holds a stale one, or gives another value.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>

#include "core/shared_memory/shared_memory.h"
#include "simulations/registry.h"
#include "simulations/slot_descriptions.h"

namespace corvane {
namespace {

const QDir sourceRoot(QStringLiteral(CORVANE_SOURCE_ROOT));
const QString cHeader = sourceRoot.filePath(QStringLiteral("learner/c/corvane.h"));
const QString pythonFolder = sourceRoot.filePath(QStringLiteral("learner/python"));

// A learner-side name and its value: a number, or a block name in quotes.
using Constants = std::map<QString, QString>;

// If the file cannot be opened, this records a non-fatal failure and returns empty text, so
// callers go on and report the resulting mismatches too.
QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "cannot read " << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// floor1UpLight → FLOOR1_UP_LIGHT
QString upperSnake(const QString& camel) {
    // Puts an underscore before every uppercase letter except the first and none before digits. So
    // "floor1UpLight" becomes "FLOOR1_UP_LIGHT", and consecutive capitals each get their own
    // underscore ("ABc" becomes "A_BC").
    QString result;
    for (qsizetype i = 0; i < camel.size(); ++i) {
        if (i > 0 && camel[i].isUpper()) result += QLatin1Char('_');
        result += camel[i].toUpper();
    }
    return result;
}

// The learner's name of a C++ constant: the simulation as prefix, a trailing "Slot" dropped
// (airConditionerSlot → ROOM_AIR_CONDITIONER), the values of SomethingCommand under
// SOMETHING_ (CabinCommand::up → ELEVATOR_CABIN_UP).
QString learnerName(const QString& prefix, const QString& name, const QString& enumClass = {}) {
    // chop(7) removes exactly "Command". An enum class with any other name keeps its full name as
    // the group.
    if (!enumClass.isEmpty()) {
        QString group = enumClass;
        if (group.endsWith(QLatin1String("Command"))) group.chop(7);
        return prefix + upperSnake(group) + QLatin1Char('_') + upperSnake(name);
    }
    QString base = name;
    // The size test keeps a constant named just "Slot" from shrinking to an empty name.
    if (base.endsWith(QLatin1String("Slot")) && base.size() > 4) base.chop(4);
    return prefix + upperSnake(base);
}

void addEntries(Constants& constants, const QString& prefix, const QString& body, const QString& enumClass,
                const QString& file) {
    // The body is a comma-separated enum body or one name=value pair. The whitespace-only piece
    // left by a trailing comma is skipped, and a name seen twice keeps its last value.
    for (const QString& entry : body.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (entry.trimmed().isEmpty()) continue;
        // Only an optional minus sign and decimal digits count. Implicit enum values, hex literals
        // and expressions are all reported as failures.
        static const QRegularExpression pair(QStringLiteral(R"(^\s*(\w+)\s*=\s*(-?\d+)\s*$)"));
        const auto match = pair.match(entry);
        if (!match.hasMatch()) {
            ADD_FAILURE() << file.toStdString() << ": give every value as a plain number: " << entry.toStdString();
            continue;
        }
        constants[learnerName(prefix, match.captured(1), enumClass)] = match.captured(2);
    }
}

// Every slot number and value the simulations' slot headers define, under the learner's names.
Constants slotHeaderConstants() {
    Constants constants;
    // The prefix is the module id uppercased with its underscores kept, then an underscore.
    for (const ModuleDescriptor& module : simulationRegistry()) {
        const QString id = QString::fromStdString(module.id);
        const QString prefix = id.toUpper() + QLatin1Char('_');
        // Block names are stored inside double quotes, the same form the C program and the Python
        // script print, so they compare directly.
        constants[prefix + QStringLiteral("BLOCK")] = QLatin1Char('"') + QString::fromStdString(module.mappingName) + QLatin1Char('"');

        const QString file = sourceRoot.filePath(QStringLiteral("src/simulations/%1/%1_slots.h").arg(id));
        QString text = readText(file);
        // Only // comments are stripped, so an enum or constant commented out that way is not
        // read.
        text.remove(QRegularExpression(QStringLiteral("//[^\n]*")));
        const std::size_t before = constants.size();

        // Matches only enums declared with an int underlying type whose bodies contain no braces.
        static const QRegularExpression enumClass(QStringLiteral(R"(enum\s+class\s+(\w+)\s*:\s*int\s*\{([^}]*)\})"));
        for (auto it = enumClass.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            addEntries(constants, prefix, match.captured(2), match.captured(1), file);
        }
        text.remove(enumClass);
        static const QRegularExpression plainEnum(QStringLiteral(R"(enum\s+\w+\s*:\s*int\s*\{([^}]*)\})"));
        for (auto it = plainEnum.globalMatch(text); it.hasNext();) addEntries(constants, prefix, it.next().captured(1), {}, file);
        // The value captured up to the semicolon is rejoined as name=value, so it passes through
        // the same plain-number rule as enum entries.
        static const QRegularExpression constant(QStringLiteral(R"(constexpr\s+int\s+(\w+)\s*=\s*([^;]+);)"));
        for (auto it = constant.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            addEntries(constants, prefix, match.captured(1) + QLatin1Char('=') + match.captured(2), {}, file);
        }
        // before is counted after the BLOCK entry, so this needs at least four new names from the
        // header itself. Names that merely overwrite existing keys do not count.
        EXPECT_GT(constants.size(), before + 3) << file.toStdString() << " defines hardly any slot";
    }
    // Added the same way in simulationConstants, so neither side reports these two as missing or
    // extra.
    constants[QStringLiteral("CORVANE_SLOT_COUNT")] = QString::number(SharedMemory::slotCount);
    constants[QStringLiteral("CORVANE_BLOCK_SIZE")] = QString::number(SharedMemory::byteSize);
    return constants;
}

// Every slot number and value the simulations' slot descriptions give, under the learner's
// names: the one source the slot headers and both libraries are held to.
Constants simulationConstants() {
    Constants constants;
    for (const slots::Description& description : slotDescriptions()) {
        const QString prefix = QString::fromUtf8(description.id).toUpper() + QLatin1Char('_');
        constants[prefix + QStringLiteral("BLOCK")] = QLatin1Char('"') + QString::fromUtf8(description.blockName) + QLatin1Char('"');
        // A slot with count 1 is a single name. A range, say number 20 with count 4, becomes
        // NAME_FIRST=20 and NAME_SLOT_COUNT=4.
        for (const slots::Slot& slot : description.slots) {
            const QString name = QString::fromUtf8(slot.name);
            if (slot.count == 1) {
                constants[name] = QString::number(slot.number);
            } else {
                constants[name + QStringLiteral("_FIRST")] = QString::number(slot.number);
                constants[name + QStringLiteral("_SLOT_COUNT")] = QString::number(slot.count);
            }
        }
        for (const slots::Value& value : description.values) constants[QString::fromUtf8(value.name)] = QString::number(value.value);
    }
    constants[QStringLiteral("CORVANE_SLOT_COUNT")] = QString::number(SharedMemory::slotCount);
    constants[QStringLiteral("CORVANE_BLOCK_SIZE")] = QString::number(SharedMemory::byteSize);
    return constants;
}

// name value lines, as the C program and the Python script print them.
Constants parseLines(const QString& output) {
    Constants constants;
    // The name runs up to the first space. A line without a space has indexOf -1, so left and mid
    // both return the whole line, which then shows up as an unknown name.
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        constants[line.left(space)] = line.mid(space + 1).trimmed();
    }
    return constants;
}

// Every way `found` differs from `expected`, one readable line each.
std::string differences(const Constants& found, const Constants& expected) {
    // An empty result means an exact match. Lines follow the map's sorted key order: first missing
    // or differing names, then extra ones.
    QStringList lines;
    for (const auto& [name, value] : expected) {
        const auto it = found.find(name);
        if (it == found.end()) {
            lines << name + QStringLiteral(" missing (") + value + QLatin1Char(')');
        } else if (it->second != value) {
            lines << name + QStringLiteral(" is ") + it->second + QStringLiteral(", the simulation's is ") + value;
        }
    }
    for (const auto& [name, value] : found) {
        if (!expected.contains(name)) lines << name + QStringLiteral(" is not a simulation's name");
    }
    return lines.join(QLatin1Char('\n')).toStdString();
}

struct ProcessRun {
    int exitCode = -1;
    QString output;
};

ProcessRun run(const QString& program, const QStringList& arguments, const QString& folder = {}) {
    QProcess process;
    // Merging the channels puts compiler diagnostics and program output into one text for failure
    // messages.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty()) process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // On a time-out or crash this still returns whatever output was read, with exit code -1.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return {-1, process.readAll()};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

bool have(const char* tool) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty();
}

// The descriptions' numbers are literal, so a transposed number in a slot header, which the
// libraries and the golden trace would faithfully repeat, is caught here.
TEST(LearnerLibraries, SlotHeadersHaveExactlyTheDescriptionsNumbers) {
    // The headers are first compared with the descriptions. Then every registered module must have
    // a description whose block name equals its mapping name; ASSERT stops at the first module
    // without one.
    EXPECT_EQ(differences(slotHeaderConstants(), simulationConstants()), "");
    for (const ModuleDescriptor& module : simulationRegistry()) {
        const slots::Description* description = findSlotDescription(module.id);
        ASSERT_NE(description, nullptr) << module.id << " has no slot description";
        EXPECT_EQ(description->blockName, module.mappingName) << module.id;
    }
}

TEST(LearnerLibraries, CHeaderHasExactlyTheSimulationsNumbersInCAndCpp) {
    if (!have("gcc") || !have("g++")) GTEST_SKIP() << "gcc/g++ not found";
    const Constants expected = simulationConstants();

    // No name of a simulation's slots beyond those: a stale one would mislead the learner.
    Constants declared;
    // Catches a prefixed name followed by '=' or by whitespace and more text, which covers both
    // #define lines and enum entries. Only the names are kept here; their presence and values are
    // checked by the compiled program.
    static const QRegularExpression name(
        QStringLiteral(R"(\b((?:ROOM|GARAGE|ELEVATOR|SELF_DRIVING|CORVANE)_[A-Z0-9_]+)\s*(?:=|\s+\S))"));
    const QString header = readText(cHeader);
    for (auto it = name.globalMatch(header); it.hasNext();) {
        const QString found = it.next().captured(1);
        // CORVANE_H is skipped, so the name matching the prefix pattern on the header's
        // include-guard line is not reported as extra.
        if (found != QLatin1String("CORVANE_H")) declared[found];
    }
    for (const auto& [key, value] : declared) {
        EXPECT_TRUE(expected.contains(key)) << key.toStdString() << " is not a simulation's name";
    }

    // Each value as the compilers see it: a C program prints every expected name.
    QTemporaryDir folder;
    // corvane.h is included first because the header demands that order in strict C. Quoted values
    // print inside quotes through %s; numbers are cast to long for %ld, whatever type the header
    // gives them.
    QString program = QStringLiteral("#include \"corvane.h\"\n#include <stdio.h>\nint main(void) {\n");
    for (const auto& [key, value] : expected) {
        program += value.startsWith(QLatin1Char('"'))
                       ? QStringLiteral("    printf(\"%1 \\\"%s\\\"\\n\", %1);\n").arg(key)
                       : QStringLiteral("    printf(\"%1 %ld\\n\", (long)(%1));\n").arg(key);
    }
    program += QStringLiteral("    return 0;\n}\n");
    QFile source(folder.filePath(QStringLiteral("names.c")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(program.toUtf8());
    source.close();
    const QString include = QStringLiteral("-I") + QFileInfo(cHeader).path();

    // One source, compiled once as pedantic C99 and once as C++17, both with warnings as errors.
    for (const auto& [compiler, flags] : {std::pair{QStringLiteral("gcc"), QStringList{"-std=c99", "-pedantic"}},
                                          std::pair{QStringLiteral("g++"), QStringList{"-x", "c++", "-std=c++17"}}}) {
        const QString binary = folder.filePath(compiler + QStringLiteral("_names"));
        const ProcessRun build = run(compiler, QStringList{"-Wall", "-Wextra", "-Werror"} + flags +
                                            QStringList{include, source.fileName(), "-o", binary});
        ASSERT_EQ(build.exitCode, 0) << compiler.toStdString() << ":\n" << build.output.toStdString();
        const ProcessRun names = run(binary, {});
        ASSERT_EQ(names.exitCode, 0);
        // The program prints only expected names, so this comparison catches missing names and
        // wrong values; extra names were checked above.
        EXPECT_EQ(differences(parseLines(names.output), expected), "") << compiler.toStdString();
    }
}

TEST(LearnerLibraries, PythonModuleHasExactlyTheSimulationsNumbers) {
    if (!have("python3")) GTEST_SKIP() << "python3 not found";
    // A name is taken when its first underscore-separated part is a prefix, which is why SELF
    // stands in for SELF_DRIVING. Lowercase names such as functions are never printed, and string
    // values are printed in quotes.
    const QString script = QStringLiteral(
        "import corvane\n"
        "for name in sorted(dir(corvane)):\n"
        "    if name.split('_')[0] in ('ROOM', 'GARAGE', 'ELEVATOR', 'SELF', 'CORVANE'):\n"
        "        value = getattr(corvane, name)\n"
        "        print(name, '\"%s\"' % value if isinstance(value, str) else value)\n");
    const ProcessRun names = run(QStringLiteral("python3"), {QStringLiteral("-B"), QStringLiteral("-c"), script}, pythonFolder);
    ASSERT_EQ(names.exitCode, 0) << names.output.toStdString();
    EXPECT_EQ(differences(parseLines(names.output), simulationConstants()), "");
}

TEST(LearnerLibraries, ExamplesBuildAsCAndCppAndPythonCompiles) {
    if (!have("gcc") || !have("g++") || !have("python3")) GTEST_SKIP() << "gcc, g++ or python3 not found";
    QTemporaryDir folder;
    const QString cFolder = QFileInfo(cHeader).path();
    // The .py examples are only parsed with ast: syntax errors fail the test, but nothing in them
    // runs. The file path reaches the one-liner as sys.argv[1].
    for (const QString example : {"garage", "elevator", "room", "self_driving"}) {
        const QString source = QDir(cFolder).filePath(example + QStringLiteral(".c"));
        const ProcessRun c = run(QStringLiteral("gcc"), {"-std=c99", "-pedantic", "-Wall", "-Wextra", "-Werror", source, "-o",
                                                  folder.filePath(example)});
        EXPECT_EQ(c.exitCode, 0) << example.toStdString() << ".c as C:\n" << c.output.toStdString();
        const ProcessRun cpp = run(QStringLiteral("g++"), {"-x", "c++", "-std=c++17", "-Wall", "-Wextra", "-Werror", source,
                                                    "-o", folder.filePath(example + QStringLiteral("_cpp"))});
        EXPECT_EQ(cpp.exitCode, 0) << example.toStdString() << ".c as C++:\n" << cpp.output.toStdString();
        const ProcessRun python = run(QStringLiteral("python3"),
                               {"-c", "import ast, sys; ast.parse(open(sys.argv[1], encoding='utf-8').read())",
                                QDir(pythonFolder).filePath(example + QStringLiteral(".py"))});
        EXPECT_EQ(python.exitCode, 0) << example.toStdString() << ".py:\n" << python.output.toStdString();
    }
}

}  // namespace
}  // namespace corvane

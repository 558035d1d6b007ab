#include "ProgramSwap.h"
#include "TreeSnapshot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QMap<QString, QByteArray> treeOf(const QMap<QString, QByteArray> &files)
{
    QMap<QString, QByteArray> tree = files;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        for (QString folder = QFileInfo(it.key()).path(); folder != u"."_s; folder = QFileInfo(folder).path())
            tree.insert(folder, "<dir>");
    }
    return tree;
}

void writeTree(const QString &root, const QMap<QString, QByteArray> &files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = QDir(root).filePath(it.key());
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(it.value());
    }
}

// The old program has a folder the new one lacks, and the other way round; one file is in both.
const QMap<QString, QByteArray> oldFiles{
    {u"bin/corvane"_s, "old program"},
    {u"bin/libQt6Core.so.6"_s, "old library"},
    {u"bin/plugins/platforms/libqxcb.so"_s, "old plugin"},
    {u"share/doc/README"_s, "old readme"},
};
const QMap<QString, QByteArray> newFiles{
    {u"bin/corvane"_s, "new program"},
    {u"bin/libQt6Core.so.6"_s, "new library"},
    {u"bin/plugins/platforms/libqxcb.so"_s, "new plugin"},
    {u"lib/extra/libnew.so"_s, "only in the new one"},
};
constexpr int renamesInASwap = 8; // every old file out, every new file in
const QString program = u"bin/corvane"_s;

struct Scratch
{
    QTemporaryDir folder;
    QString root = folder.filePath(u"Corvane"_s);
    QString staging = folder.filePath(u"Corvane.corvane-update"_s);
    QString newRoot = staging + u"/package/Corvane-9.9.9"_s;
    QString aside = staging + u"/old"_s;
    QString journal = ProgramSwap::journalPath(root);

    Scratch()
    {
        writeTree(root, oldFiles);
        writeTree(newRoot, newFiles);
    }
};

// Counts the calls of each step and fails the chosen ones; a step that is not failed does the real thing.
struct FaultyOperations
{
    int failRename = 0;     // the n-th rename fails (from 1); 0: none
    int failFolder = 0;     // the n-th folder creation fails
    int failUndoRename = 0; // the n-th rename after the first failure fails as well
    bool exchangeUnsupported = true;
    bool exchangeFails = false;
    int renames = 0;
    int folders = 0;
    int undoRenames = 0;
    bool failed = false;

    ProgramSwap::Operations operations()
    {
        const ProgramSwap::Operations real = ProgramSwap::systemOperations();
        return {
            [this, real](const QString &a, const QString &b, QString *error, bool *unsupported) {
                if (exchangeUnsupported || exchangeFails) {
                    *unsupported = exchangeUnsupported;
                    *error = u"injected"_s;
                    return false;
                }
                return real.exchange(a, b, error, unsupported);
            },
            [this, real](const QString &from, const QString &to, QString *error) {
                if (failed && ++undoRenames == failUndoRename) {
                    *error = u"injected undo failure"_s;
                    return false;
                }
                if (!failed && ++renames == failRename) {
                    failed = true;
                    *error = u"injected failure"_s;
                    return false;
                }
                return real.rename(from, to, error);
            },
            [this, real](const QString &path) {
                if (!failed && ++folders == failFolder) {
                    failed = true;
                    return false;
                }
                return real.makeFolder(path);
            },
        };
    }
};

// What a kill does to the swap: every step before the n-th one happened, that one and every later one
// never did, and nothing was undone. Thrown by the n-th step, before it touches the disk.
struct Killed
{
};

// Counts every step, and dies at the chosen one (from 1; 0: never).
struct DyingOperations
{
    int dieAt = 0;
    int steps = 0;

    ProgramSwap::Operations operations()
    {
        const ProgramSwap::Operations real = ProgramSwap::systemOperations();
        const auto step = [this] {
            if (++steps == dieAt)
                throw Killed{};
        };
        ProgramSwap::Operations dying;
        dying.exchange = [](const QString &, const QString &, QString *error, bool *unsupported) {
            *unsupported = true;
            *error = u"injected"_s;
            return false;
        };
        dying.rename = [step, real](const QString &from, const QString &to, QString *error) {
            step();
            return real.rename(from, to, error);
        };
        dying.makeFolder = [step, real](const QString &path) {
            step();
            return real.makeFolder(path);
        };
        dying.removeFolder = [step, real](const QString &path) {
            step();
            return real.removeFolder(path);
        };
        dying.writeFile = [step, real](const QString &path, const QByteArray &bytes) {
            step();
            return real.writeFile(path, bytes);
        };
        dying.removeFile = [step, real](const QString &path) {
            step();
            return real.removeFile(path);
        };
        dying.removeTree = [step, real](const QString &path) {
            step();
            return real.removeTree(path);
        };
        return dying;
    }
};

// Runs the swap until it dies at the step; false when it ended before.
bool swapKilledAt(const Scratch &scratch, int step)
{
    DyingOperations dying{step};
    try {
        ProgramSwap::swap(scratch.root, scratch.newRoot, scratch.aside, dying.operations(), program);
    } catch (const Killed &) {
        return true;
    }
    return false;
}

// Recovers with steps counted, dying at the step; the number of steps it took, or -1 when it died.
int recoverKilledAt(const Scratch &scratch, int step)
{
    DyingOperations dying{step};
    try {
        ProgramSwap::recover(scratch.root, dying.operations());
    } catch (const Killed &) {
        return -1;
    }
    return dying.steps;
}

// The versioned layout: the stub and bin/current beside the installed version's folder, a leftover
// of an earlier attempt at the new version's name, and the package's version folder to move in.
const QMap<QString, QByteArray> oldVersion{
    {u"corvane.exe"_s, "old program"},
    {u"Qt6Core.dll"_s, "old library"},
    {u"platforms/qwindows.dll"_s, "old plugin"},
};
const QMap<QString, QByteArray> newVersion{
    {u"corvane.exe"_s, "new program"},
    {u"Qt6Core.dll"_s, "new library"},
    {u"styles/qwindowsvistastyle.dll"_s, "only in the new one"},
};

struct Versions
{
    QTemporaryDir folder;
    QString bin = folder.filePath(u"Corvane/bin"_s);
    QString newFolder = folder.filePath(u"Corvane.corvane-update/package/Corvane-9.9.9/bin/app-9.9.9"_s);

    Versions()
    {
        writeTree(bin, {{u"corvane.exe"_s, "stub"}, {u"current"_s, "app-1.0.0\n"}});
        writeTree(bin + u"/app-1.0.0"_s, oldVersion);
        writeTree(bin + u"/app-9.9.9"_s, {{u"Qt6Core.dll"_s, "half of an earlier attempt"}});
        writeTree(newFolder, newVersion);
    }
    QString current() const { return ProgramSwap::currentFolder(bin).value_or(QString()); }
};

} // namespace

Q_DECLARE_METATYPE(ProgramSwap::Recovery::Outcome)

class TestProgramSwap : public QObject
{
    Q_OBJECT

private slots:
    void exchangesFolders();
    void swapsFileByFile();
    void interruptedSwapLeavesTheOldProgram_data();
    void interruptedSwapLeavesTheOldProgram();
    void failedExchangeTouchesNothing();
    void undoThatFailsSaysWhereTheOldFilesAre();
    void killedSwapEndsWhole_data();
    void killedSwapEndsWhole();
    void recoveryThatCannotMoveLeavesEverything();
    void reallyKilledSwapEndsWhole_data();
    void reallyKilledSwapEndsWhole();
    void swapsWhileTheOldProgramRuns_data();
    void swapsWhileTheOldProgramRuns();
    void killedVersionSwitchLeavesAWholeVersion_data();
    void killedVersionSwitchLeavesAWholeVersion();
    void badCurrentTouchesNothing_data();
    void badCurrentTouchesNothing();
};

void TestProgramSwap::exchangesFolders()
{
    Scratch scratch;
    const auto oldTree = snapshotTree(scratch.root);
    const auto newTree = snapshotTree(scratch.newRoot);

    const ProgramSwap::Result result = ProgramSwap::swap(scratch.root, scratch.newRoot, scratch.aside);
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(describeTree(snapshotTree(scratch.root)), describeTree(newTree));
    // Where the folders trade places the old program lies where the package was; where the file
    // system cannot, file by file puts it aside.
    QVERIFY(snapshotTree(scratch.newRoot) == oldTree || snapshotTree(scratch.aside) == oldTree);
}

void TestProgramSwap::swapsFileByFile()
{
    Scratch scratch;
    FaultyOperations faults;
    const auto oldTree = snapshotTree(scratch.root);
    const auto newTree = snapshotTree(scratch.newRoot);

    ProgramSwap::Operations operations = faults.operations();
    QStringList renamed;
    operations.rename = [&renamed, rename = operations.rename](const QString &from, const QString &to,
                                                               QString *error) {
        renamed << QDir::cleanPath(from);
        return rename(from, to, error);
    };
    const ProgramSwap::Result result =
        ProgramSwap::swap(scratch.root, scratch.newRoot, scratch.aside, operations, program);
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(faults.renames, renamesInASwap);
    // Exactly the new package: the old program's own folder is gone, nothing of it stays.
    QCOMPARE(describeTree(snapshotTree(scratch.root)), describeTree(newTree));
    QCOMPARE(describeTree(snapshotTree(scratch.aside)), describeTree(oldTree));
    QVERIFY(!QFileInfo::exists(scratch.journal));
    // The program is missing from root for the one rename between its two moves only.
    const qsizetype out = renamed.indexOf(QDir(scratch.root).filePath(program));
    QCOMPARE(out, qsizetype(oldFiles.size() - 1));
    QCOMPARE(renamed.value(out + 1), QDir(scratch.newRoot).filePath(program));
}

void TestProgramSwap::interruptedSwapLeavesTheOldProgram_data()
{
    QTest::addColumn<int>("failRename");
    QTest::addColumn<int>("failFolder");

    for (int n = 1; n <= renamesInASwap; ++n)
        QTest::addRow("rename %d of %d fails", n, renamesInASwap) << n << 0;
    // The folders: "old" itself, the three the old files need in it, the one only the new files need.
    for (int n = 1; n <= 5; ++n)
        QTest::addRow("folder %d fails", n) << 0 << n;
}

void TestProgramSwap::interruptedSwapLeavesTheOldProgram()
{
    QFETCH(int, failRename);
    QFETCH(int, failFolder);

    Scratch scratch;
    FaultyOperations faults;
    faults.failRename = failRename;
    faults.failFolder = failFolder;
    const auto oldTree = snapshotTree(scratch.root);
    const auto newTree = snapshotTree(scratch.newRoot);

    const ProgramSwap::Result result =
        ProgramSwap::swap(scratch.root, scratch.newRoot, scratch.aside, faults.operations());
    QVERIFY2(faults.failed, "the injected failure was never reached");
    QVERIFY(!result.error.isEmpty());
    QVERIFY2(result.error.contains(u"injected"_s) || result.error.contains(u"cannot create"_s),
             qPrintable(result.error));
    QVERIFY(result.oldFilesAt.isEmpty());
    // The old program whole, as it was, with no folder of the new one left in it; the package is
    // still there to try again.
    QCOMPARE(describeTree(snapshotTree(scratch.root)), describeTree(oldTree));
    QCOMPARE(describeTree(snapshotTree(scratch.newRoot)), describeTree(newTree));
    QVERIFY(!QFileInfo::exists(scratch.journal));
}

void TestProgramSwap::failedExchangeTouchesNothing()
{
    Scratch scratch;
    FaultyOperations faults;
    faults.exchangeUnsupported = false;
    faults.exchangeFails = true;
    const auto oldTree = snapshotTree(scratch.root);

    const ProgramSwap::Result result =
        ProgramSwap::swap(scratch.root, scratch.newRoot, scratch.aside, faults.operations());
    QVERIFY(result.error.contains(u"injected"_s));
    // Not a half-hearted second way: an exchange that the system refused for a reason is the end.
    QCOMPARE(faults.renames, 0);
    QCOMPARE(snapshotTree(scratch.root), oldTree);
}

void TestProgramSwap::undoThatFailsSaysWhereTheOldFilesAre()
{
    Scratch scratch;
    FaultyOperations faults;
    faults.failRename = renamesInASwap - 1;
    faults.failUndoRename = renamesInASwap - 2; // the last undo: the first old file moved out
    const ProgramSwap::Result result =
        ProgramSwap::swap(scratch.root, scratch.newRoot, scratch.aside, faults.operations());
    QVERIFY(result.error.contains(u"could not be put back"_s));
    QCOMPARE(result.oldFilesAt, scratch.aside);
    QFile stuck(scratch.aside + u"/bin/corvane"_s);
    QVERIFY(stuck.open(QIODevice::ReadOnly));
    QCOMPARE(stuck.readAll(), QByteArray("old program"));
    stuck.close();

    // The journal stays for the next start, which puts the old program back.
    QVERIFY(QFileInfo::exists(scratch.journal));
    const ProgramSwap::Recovery recovery = ProgramSwap::recover(scratch.root);
    QCOMPARE(recovery.outcome, ProgramSwap::Recovery::Outcome::RolledBack);
    QCOMPARE(describeTree(snapshotTree(scratch.root)), describeTree(treeOf(oldFiles)));
    QVERIFY(!QFileInfo::exists(scratch.journal));
}

void TestProgramSwap::killedSwapEndsWhole_data()
{
    QTest::addColumn<int>("swapDiesAt");
    QTest::addColumn<int>("recoveryDiesAt");

    // Every step a whole swap takes: the journal, the folders, the renames, the end, the clean-up.
    int steps = 0;
    {
        Scratch scratch;
        DyingOperations counting;
        const ProgramSwap::Result result =
            ProgramSwap::swap(scratch.root, scratch.newRoot, scratch.aside, counting.operations(), program);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        steps = counting.steps;
        QVERIFY(steps > renamesInASwap);
    }
    for (int n = 1; n <= steps; ++n) {
        QTest::addRow("swap killed at step %d of %d", n, steps) << n << 0;
        // And each step of the recovery from there.
        Scratch scratch;
        QVERIFY(swapKilledAt(scratch, n));
        const int recoverySteps = recoverKilledAt(scratch, 0);
        for (int m = 1; m <= recoverySteps; ++m)
            QTest::addRow("swap killed at step %d, recovery at step %d of %d", n, m, recoverySteps) << n << m;
    }
}

// A kill (process killed, power lost) at any step of a swap, or of the recovery at the next start,
// leaves root with one whole program once a recovery ran to its end: the old one or the new one.
void TestProgramSwap::killedSwapEndsWhole()
{
    QFETCH(int, swapDiesAt);
    QFETCH(int, recoveryDiesAt);

    Scratch scratch;
    const auto oldTree = snapshotTree(scratch.root);
    const auto newTree = snapshotTree(scratch.newRoot);
    QVERIFY2(swapKilledAt(scratch, swapDiesAt), "the swap ended before that step");
    if (recoveryDiesAt > 0)
        QCOMPARE(recoverKilledAt(scratch, recoveryDiesAt), -1);

    const ProgramSwap::Recovery recovery = ProgramSwap::recover(scratch.root);
    QVERIFY2(recovery.error.isEmpty(), qPrintable(recovery.error));
    const auto rootTree = snapshotTree(scratch.root);
    if (rootTree == newTree) {
        QCOMPARE(recovery.outcome, ProgramSwap::Recovery::Outcome::Finished);
        QCOMPARE(describeTree(snapshotTree(scratch.aside)), describeTree(oldTree));
    } else {
        QCOMPARE(describeTree(rootTree), describeTree(oldTree));
        QVERIFY(recovery.outcome != ProgramSwap::Recovery::Outcome::Finished);
        // The package is whole again, for another try.
        QCOMPARE(describeTree(snapshotTree(scratch.newRoot)), describeTree(newTree));
    }
    QVERIFY(!QFileInfo::exists(scratch.journal));

    const ProgramSwap::Recovery again = ProgramSwap::recover(scratch.root);
    QCOMPARE(again.outcome, ProgramSwap::Recovery::Outcome::NothingToDo);
    QCOMPARE(snapshotTree(scratch.root), rootTree);
}

// A rename that the system refuses (a file locked by another program) stops the recovery: the
// journal and every file stay where they are, for a later start.
void TestProgramSwap::recoveryThatCannotMoveLeavesEverything()
{
    Scratch scratch;
    const auto oldTree = snapshotTree(scratch.root);
    // Two old files aside: root holds neither program whole.
    QVERIFY(swapKilledAt(scratch, 7));
    QVERIFY(QFileInfo::exists(scratch.aside + u"/bin/libQt6Core.so.6"_s));
    QVERIFY(QFileInfo::exists(scratch.root + u"/bin/corvane"_s));
    const auto disk = snapshotTree(scratch.folder.path());

    ProgramSwap::Operations refusing = ProgramSwap::systemOperations();
    refusing.rename = [](const QString &, const QString &, QString *error) {
        *error = u"injected: the file is in use"_s;
        return false;
    };
    const ProgramSwap::Recovery failed = ProgramSwap::recover(scratch.root, refusing);
    QCOMPARE(failed.outcome, ProgramSwap::Recovery::Outcome::Failed);
    QVERIFY2(failed.error.contains(u"in use"_s), qPrintable(failed.error));
    QVERIFY(!failed.rootWhole);
    QCOMPARE(describeTree(snapshotTree(scratch.folder.path())), describeTree(disk));

    const ProgramSwap::Recovery recovered = ProgramSwap::recover(scratch.root);
    QCOMPARE(recovered.outcome, ProgramSwap::Recovery::Outcome::RolledBack);
    QCOMPARE(describeTree(snapshotTree(scratch.root)), describeTree(oldTree));
    QVERIFY(!QFileInfo::exists(scratch.journal));
}

void TestProgramSwap::swapsWhileTheOldProgramRuns_data()
{
    QTest::addColumn<bool>("exchangeUnsupported");
    QTest::addColumn<bool>("lastRenameFails");

    QTest::newRow("the system's way") << false << false;
    QTest::newRow("file by file") << true << false;
    QTest::newRow("file by file, undone after the last step") << true << true;
}

// Windows neither deletes nor overwrites the program file of a running process, but renames it:
// the old program (support/ProgramStandInProgram.cpp) runs from root through the swap and its undo.
void TestProgramSwap::swapsWhileTheOldProgramRuns()
{
    QFETCH(bool, exchangeUnsupported);
    QFETCH(bool, lastRenameFails);

    Scratch scratch;
#if defined(Q_OS_WIN)
    const QString program = scratch.root + u"/bin/corvane.exe"_s;
#else
    const QString program = scratch.root + u"/bin/corvane"_s;
#endif
    QFile::remove(program);
    QVERIFY(QFile::copy(QStringLiteral(PROGRAM_STAND_IN), program));
    writeTree(scratch.root, {{QDir(scratch.root).relativeFilePath(program) + u".answer"_s, "linger\n"}});
    QProcess running;
    running.start(program, {u"--playing"_s});
    QVERIFY2(running.waitForStarted(20000), qPrintable(running.errorString()));
    // Written once it runs.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(scratch.root + u"/started"_s), 20000);
    const auto oldTree = snapshotTree(scratch.root);
    const auto newTree = snapshotTree(scratch.newRoot);

    FaultyOperations faults;
    faults.exchangeUnsupported = exchangeUnsupported;
    // Every old file out, every new file in: the last step is the last new file's.
    if (lastRenameFails)
        faults.failRename = int(oldTree.size() - oldTree.values().count("<dir>") + newFiles.size());
    const ProgramSwap::Result result =
        ProgramSwap::swap(scratch.root, scratch.newRoot, scratch.aside, faults.operations());
    QCOMPARE(running.state(), QProcess::Running);
    if (lastRenameFails) {
        QVERIFY2(faults.failed && faults.renames == faults.failRename, "the last step never came");
        QVERIFY(result.error.contains(u"injected"_s));
        QVERIFY2(result.oldFilesAt.isEmpty(), qPrintable(result.error));
        QCOMPARE(describeTree(snapshotTree(scratch.root)), describeTree(oldTree));
        QCOMPARE(describeTree(snapshotTree(scratch.newRoot)), describeTree(newTree));
    } else {
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QCOMPARE(describeTree(snapshotTree(scratch.root)), describeTree(newTree));
        QVERIFY(snapshotTree(scratch.newRoot) == oldTree || snapshotTree(scratch.aside) == oldTree);
    }
    running.closeWriteChannel();
    QVERIFY(running.waitForFinished(20000));
    QCOMPARE(running.exitStatus(), QProcess::NormalExit);
    QCOMPARE(running.exitCode(), 0);
}

void TestProgramSwap::reallyKilledSwapEndsWhole_data()
{
    QTest::addColumn<int>("step");
    Scratch scratch;
    DyingOperations counting;
    ProgramSwap::swap(scratch.root, scratch.newRoot, scratch.aside, counting.operations(), program);
    for (int n = 1; n <= counting.steps; ++n)
        QTest::addRow("killed at step %d of %d", n, counting.steps) << n;
}

// The process itself dies (SIGKILL, TerminateProcess): what it wrote is on disk only as far as the
// system took it, nothing is undone on the way out.
void TestProgramSwap::reallyKilledSwapEndsWhole()
{
    QFETCH(int, step);

    Scratch scratch;
    const auto oldTree = snapshotTree(scratch.root);
    const auto newTree = snapshotTree(scratch.newRoot);
    QProcess swapper;
    swapper.start(QStringLiteral(SWAP_KILLER),
                  {scratch.root, scratch.newRoot, scratch.aside, program, QString::number(step)});
    QVERIFY2(swapper.waitForFinished(60000), qPrintable(swapper.errorString()));
#if defined(Q_OS_WIN)
    QCOMPARE(swapper.exitCode(), 137);
#else
    QCOMPARE(swapper.exitStatus(), QProcess::CrashExit);
#endif

    const ProgramSwap::Recovery recovery = ProgramSwap::recover(scratch.root);
    QVERIFY2(recovery.error.isEmpty(), qPrintable(recovery.error));
    const auto rootTree = snapshotTree(scratch.root);
    QVERIFY2(rootTree == oldTree || rootTree == newTree, qPrintable(describeTree(rootTree).join(u'\n')));
    QCOMPARE(recovery.outcome == ProgramSwap::Recovery::Outcome::Finished, rootTree == newTree);
    QVERIFY(!QFileInfo::exists(scratch.journal));
}

void TestProgramSwap::killedVersionSwitchLeavesAWholeVersion_data()
{
    QTest::addColumn<int>("dieAt"); // 0: never
    QTest::addColumn<bool>("diesAfterTheTemporaryFile");
    QTest::addColumn<bool>("switched");

    // Its steps: the leftover removed, the folder moved, the pointer written.
    QTest::newRow("killed before the leftover goes") << 1 << false << false;
    QTest::newRow("killed before the folder move") << 2 << false << false;
    QTest::newRow("killed after the folder move") << 3 << false << false;
    QTest::newRow("killed after the pointer's temporary file") << 3 << true << false;
    QTest::newRow("killed after the pointer write") << 0 << false << true;
}

// A kill at any step of a switch leaves bin/current naming one whole version, the old one until the
// pointer's rename and the new one after it; the next start's clean-up leaves that one alone.
void TestProgramSwap::killedVersionSwitchLeavesAWholeVersion()
{
    QFETCH(int, dieAt);
    QFETCH(bool, diesAfterTheTemporaryFile);
    QFETCH(bool, switched);

    Versions versions;
    DyingOperations dying{dieAt};
    ProgramSwap::Operations operations = dying.operations();
    if (diesAfterTheTemporaryFile) {
        // As QSaveFile leaves it when the process dies before its rename: the whole new pointer in
        // "current.XXXXXX" beside it.
        operations.writeFile = [](const QString &path, const QByteArray &bytes) -> QString {
            QFile temporary(path + u".a1B2c3"_s);
            if (!temporary.open(QIODevice::WriteOnly) || temporary.write(bytes) != bytes.size())
                return u"cannot write the temporary file"_s;
            temporary.close();
            throw Killed{};
        };
    }
    try {
        const ProgramSwap::Result result =
            ProgramSwap::switchVersion(versions.bin, versions.newFolder, operations);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QCOMPARE(dieAt, 0);
    } catch (const Killed &) {
        QVERIFY(dieAt > 0);
    }

    const QString current = versions.current();
    QCOMPARE(current, switched ? u"app-9.9.9"_s : u"app-1.0.0"_s);
    QCOMPARE(describeTree(snapshotTree(versions.bin + u'/' + current)),
             describeTree(treeOf(switched ? newVersion : oldVersion)));

    // The next start runs the current version and removes the rest, the pointer's temporary file too.
    ProgramSwap::removeUnusedVersions(versions.bin, current);
    QCOMPARE(QDir(versions.bin).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{current, u"corvane.exe"_s, u"current"_s}));
    QCOMPARE(versions.current(), current);
    QCOMPARE(describeTree(snapshotTree(versions.bin + u'/' + current)),
             describeTree(treeOf(switched ? newVersion : oldVersion)));
    if (!switched) {
        // And an update tried again switches.
        writeTree(versions.newFolder, newVersion);
        const ProgramSwap::Result again = ProgramSwap::switchVersion(versions.bin, versions.newFolder);
        QVERIFY2(again.error.isEmpty(), qPrintable(again.error));
        QCOMPARE(versions.current(), u"app-9.9.9"_s);
        QCOMPARE(describeTree(snapshotTree(versions.bin + u"/app-9.9.9"_s)),
                 describeTree(treeOf(newVersion)));
    }
}

void TestProgramSwap::badCurrentTouchesNothing_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("pointer");
    QTest::addColumn<QString>("name"); // what it names; empty: nothing

    QTest::newRow("missing") << false << QByteArray() << QString();
    QTest::newRow("empty") << true << QByteArray() << QString();
    QTest::newRow("a line break only") << true << QByteArray("\n") << QString();
    QTest::newRow("up and out") << true << QByteArray("..\n") << QString();
    QTest::newRow("a path") << true << QByteArray("..\\app-1.0.0\n") << QString();
    QTest::newRow("a slash") << true << QByteArray("app-1.0.0/x") << QString();
    QTest::newRow("a drive") << true << QByteArray("C:app-1.0.0") << QString();
    QTest::newRow("not ASCII") << true << QByteArray("app-1.0.0-h\xc3\xb6hle") << QString();
    QTest::newRow("two lines") << true << QByteArray("app-1.0.0\napp-9.9.9\n") << QString();
    QTest::newRow("a blank") << true << QByteArray("app-1.0.0 ") << QString();
    QTest::newRow("too long") << true << QByteArray("app-" + QByteArray(100, '1')) << QString();
    // The good ones, as the package writes it and as an editor on Windows may.
    QTest::newRow("with LF") << true << QByteArray("app-1.0.0\n") << u"app-1.0.0"_s;
    QTest::newRow("with CRLF") << true << QByteArray("app-1.0.0\r\n") << u"app-1.0.0"_s;
    QTest::newRow("without a break") << true << QByteArray("app-1.0.0") << u"app-1.0.0"_s;
}

// What bin/current cannot tell is never guessed: no switch, no clean-up.
void TestProgramSwap::badCurrentTouchesNothing()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, pointer);
    QFETCH(QString, name);

    Versions versions;
    QFile::remove(versions.bin + u"/current"_s);
    if (present)
        writeTree(versions.bin, {{u"current"_s, pointer}});
    QString error;
    QCOMPARE(ProgramSwap::currentFolder(versions.bin, &error).value_or(QString()), name);
    if (!name.isEmpty())
        return;
    QVERIFY2(error.contains(present ? u"names no version folder"_s : u"cannot read"_s), qPrintable(error));
    const auto disk = snapshotTree(versions.folder.path());

    QVERIFY(ProgramSwap::removeUnusedVersions(versions.bin, u"app-1.0.0"_s).isEmpty());
    const ProgramSwap::Result result = ProgramSwap::switchVersion(versions.bin, versions.newFolder);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(describeTree(snapshotTree(versions.folder.path())), describeTree(disk));
}

QTEST_GUILESS_MAIN(TestProgramSwap)
#include "tst_programswap.moc"

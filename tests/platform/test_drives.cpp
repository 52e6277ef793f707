// The drives of the machine ("A:" is the mounted floppy, "C:" the root folder) and the simulated
// diskette drive whose free space shrinks as files are written into it.

#include "platform/drives/simulated_drive.h"
#include "output/texto_legible.h"
#include "platform/drives/system_drives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using drives::SimulatedDrive;
using drives::SystemDrives;

// Writes the bytes over whatever the file held. Because ASSERT_* inside a void helper only returns
// from the helper, a failed open or short write is recorded but the calling test keeps running.
void escribirArchivo(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    // Truncate matters when a file is rewritten smaller: uno.per going from 1500 to 100 bytes must
    // free 1400 bytes on the simulated diskette.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
    ASSERT_EQ(bytes.size(), f.write(bytes));
}

// Each case pairs an input spelling with the normalized name expected. An empty expected name
// means the text is rejected. Per these cases, one ASCII letter is accepted with an optional
// colon, a trailing slash or backslash, and surrounding blanks, and it is upper-cased. Two
// letters, digits, paths and non-ASCII letters such as "Ñ" give an empty name.
TEST(DriveName, AcceptsTheUsualSpellingsOfADrive)
{
    const struct {
        const char* text;
        const char* name;
    } casos[] = {{"A:", "A:"}, {"a:", "A:"}, {"a", "A:"}, {"A:\\", "A:"}, {"c:/", "C:"}, {" C: ", "C:"},
                 {"", ""},     {"AB:", ""},  {"1:", ""},  {"/media/floppy", ""}, {"Ñ:", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(QString::fromUtf8(c.name), drives::driveName(QString::fromUtf8(c.text))) << c.text;
}

// Each test gets its own temporary folder holding a mount table file, so SystemDrives reads
// controlled contents instead of the machine's table.
struct SystemDrivesTest : ::testing::Test {
    QTemporaryDir dir;
    QString tabla() const { return dir.path() + QStringLiteral("/mounts"); }
    void montajes(const QByteArray& texto) { escribirArchivo(tabla(), texto); }
};

// Mount tables write a blank in a mount point as the octal escape \040. SystemDrives is expected
// to undo it, report the real folder, and resolve "A:" from any accepted spelling.
TEST_F(SystemDrivesTest, TheFloppyIsWhereverTheDeviceIsMounted)
{
    // A mount point with a blank, written as the kernel writes it.
    const QString punto = dir.path() + QStringLiteral("/dis kette");
    ASSERT_TRUE(QDir().mkpath(punto));
    QByteArray escapado = QFile::encodeName(punto);
    escapado.replace(" ", "\\040");
    // Only the /dev/fd0 line names the floppy; the sysfs and root-partition lines must be ignored.
    montajes("sysfs /sys sysfs rw 0 0\n/dev/sda1 / ext4 rw 0 0\n/dev/fd0 " + escapado + " vfat rw 0 0\n");

    SystemDrives unidades(tabla());
    EXPECT_EQ(punto, unidades.floppyMountPoint());
    EXPECT_EQ(punto, unidades.root(QStringLiteral("A:")));
    EXPECT_EQ(punto, unidades.root(QStringLiteral("a")));
    const auto libre = unidades.freeSpace(QStringLiteral("A:"));
    ASSERT_TRUE(libre.has_value());
    // The free space of A: must equal what the volume itself reports for that folder, not any
    // simulated figure.
    EXPECT_EQ(QStorageInfo(punto).bytesAvailable(), *libre);
}

// /dev/fd0u1440 counts as the floppy too. With two floppy lines the later one decides, so
// "segundo" wins; /dev/fd1 is another device and is ignored.
TEST_F(SystemDrivesTest, FormatSpecificDeviceNamesCountAsTheFloppyAndTheLastMountWins)
{
    const QString primero = dir.path() + QStringLiteral("/uno");
    const QString segundo = dir.path() + QStringLiteral("/dos");
    QDir().mkpath(primero);
    QDir().mkpath(segundo);
    montajes("/dev/fd0u1440 " + QFile::encodeName(primero) + " vfat rw 0 0\n/dev/fd0 " + QFile::encodeName(segundo) +
             " msdos rw 0 0\n/dev/fd1 /mnt/otra vfat rw 0 0\n");
    EXPECT_EQ(segundo, SystemDrives(tabla()).root(QStringLiteral("A:")));
}

// None of these tables has a floppy line. /dev/fd00 must not match by prefix. An absent A: shows
// as an empty root and an empty optional.
TEST_F(SystemDrivesTest, WithoutAMountedFloppyDriveAHasNoVolume)
{
    const QByteArray sinDisquete[] = {
        "/dev/sda1 / ext4 rw 0 0\n",
        "/dev/fd1 /mnt/b vfat rw 0 0\n/dev/fd00 /mnt/c vfat rw 0 0\n", // other devices
        "",
    };
    for (const QByteArray& t : sinDisquete) {
        montajes(t);
        SystemDrives unidades(tabla());
        EXPECT_TRUE(unidades.root(QStringLiteral("A:")).isEmpty()) << t.constData();
        EXPECT_FALSE(unidades.freeSpace(QStringLiteral("A:")).has_value()) << t.constData();
    }
    // An unreadable mount table is no floppy either.
    SystemDrives sinTabla(dir.path() + QStringLiteral("/no-existe"));
    // A mount table path that does not exist yields no A: volume instead of an error.
    EXPECT_FALSE(sinTabla.freeSpace(QStringLiteral("A:")).has_value());
}

// Only A: and C: are listed, in that order. C: maps to "/" and has free space even with an empty
// table; other letters and malformed text have no volume.
TEST_F(SystemDrivesTest, DriveCIsTheRootFolderAndOtherLettersHaveNoVolume)
{
    montajes("");
    SystemDrives unidades(tabla());
    EXPECT_EQ(QStringList({QStringLiteral("A:"), QStringLiteral("C:")}), unidades.letters());
    EXPECT_EQ(QStringLiteral("/"), unidades.root(QStringLiteral("C:")));
    EXPECT_TRUE(unidades.freeSpace(QStringLiteral("c:")).has_value());
    for (const char* otra : {"B:", "D:", "Z:", "", "no"}) {
        EXPECT_TRUE(unidades.root(QString::fromLatin1(otra)).isEmpty()) << otra;
        EXPECT_FALSE(unidades.freeSpace(QString::fromLatin1(otra)).has_value()) << otra;
    }
}

// Reads the running machine's own mount table, so either outcome for A: is accepted; only C: is
// required to report free space.
TEST(SystemDrives, TheMachinesOwnMountTableIsRead)
{
    SystemDrives unidades;
    const QString a = unidades.root(QStringLiteral("A:"));
    if (a.isEmpty())
        EXPECT_FALSE(unidades.freeSpace(QStringLiteral("A:")).has_value());
    else
        EXPECT_TRUE(QFileInfo(a).isDir()) << a.toStdString();
    EXPECT_TRUE(unidades.freeSpace(QStringLiteral("C:")).has_value());
}

// Members initialize in declaration order, so dir exists and has a path before the drive is built
// on it.
struct SimulatedDriveTest : ::testing::Test {
    QTemporaryDir dir;
    SimulatedDrive unidad{dir.path()};
};

// Free space is the inserted capacity minus bytes on disk. 20000 − 1500 = 18500; the flushed 500
// bytes give 18000; shrinking uno.per to 100 gives 20000 − 100 − 500 = 19400; 30000 more would be
// negative and is clamped to 0.
TEST_F(SimulatedDriveTest, FreeSpaceShrinksAsBytesAreWrittenAndFlushed)
{
    EXPECT_FALSE(unidad.freeSpace(QStringLiteral("A:")).has_value()); // it starts empty
    EXPECT_TRUE(unidad.root(QStringLiteral("A:")).isEmpty());

    unidad.insert(20000);
    const QString raiz = unidad.root(QStringLiteral("A:"));
    ASSERT_FALSE(raiz.isEmpty());
    EXPECT_EQ(20000, unidad.freeSpace(QStringLiteral("A:")));

    escribirArchivo(raiz + QStringLiteral("/uno.per"), QByteArray(1500, 'x'));
    EXPECT_EQ(18500, unidad.freeSpace(QStringLiteral("a:")));
    {
        // Bytes still in a writer's buffer are not on the diskette yet.
        QFile f(raiz + QStringLiteral("/dos.per"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(500, 'y'));
        // Flushing puts the 500 bytes in the file while it is still open, so they count even
        // before close.
        f.flush();
        EXPECT_EQ(18000, unidad.freeSpace(QStringLiteral("A:")));
    }
    escribirArchivo(raiz + QStringLiteral("/uno.per"), QByteArray(100, 'x')); // rewritten smaller
    EXPECT_EQ(19400, unidad.freeSpace(QStringLiteral("A:")));
    escribirArchivo(raiz + QStringLiteral("/lleno.per"), QByteArray(30000, 'z'));
    EXPECT_EQ(0, unidad.freeSpace(QStringLiteral("A:"))); // never below zero
    EXPECT_FALSE(unidad.freeSpace(QStringLiteral("C:")).has_value()); // only its own letter
}

// Enqueued diskettes wait in order, and change swaps in the next one. current numbers diskettes
// from 1 in insertion order and is 0 when the drive is empty.
TEST_F(SimulatedDriveTest, ChangingTakesTheNextWaitingDiskette)
{
    unidad.insert(15000);
    escribirArchivo(unidad.root(QStringLiteral("A:")) + QStringLiteral("/v1.per"), QByteArray(1000, 'a'));
    unidad.enqueue(12000);
    unidad.enqueue(11000);

    ASSERT_TRUE(unidad.change());
    // The first diskette was number 1, so the first waiting one becomes 2.
    EXPECT_EQ(2, unidad.current());
    EXPECT_EQ(12000, unidad.freeSpace(QStringLiteral("A:"))); // a new, empty diskette
    EXPECT_EQ(unidad.disketteFolder(2), unidad.root(QStringLiteral("A:")));
    ASSERT_TRUE(unidad.change());
    EXPECT_EQ(11000, unidad.freeSpace(QStringLiteral("A:")));
    EXPECT_FALSE(unidad.change()); // nothing waiting: the drive is left empty
    EXPECT_EQ(0, unidad.current());
    EXPECT_FALSE(unidad.freeSpace(QStringLiteral("A:")).has_value());

    // What was written on the first diskette stays there.
    EXPECT_EQ(3, unidad.inserted());
    EXPECT_EQ(1000, QFileInfo(unidad.disketteFolder(1) + QStringLiteral("/v1.per")).size());
    unidad.insert(500);
    // eject leaves the drive empty without needing anything queued.
    unidad.eject();
    EXPECT_TRUE(unidad.root(QStringLiteral("A:")).isEmpty());
}

} // namespace

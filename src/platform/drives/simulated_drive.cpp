/*
 * Simulates a diskette drive inside a folder. Each inserted diskette gets a numbered subfolder and
 * a capacity. current_ holds the 1-based number of the diskette in the drive, or 0 when it is
 * empty. root and freeSpace answer only for this drive's letter while a diskette is in. Free space
 * is worked out anew on each call by adding up the file sizes under the diskette's folder.
 */
#include "platform/drives/simulated_drive.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

namespace drives {

SimulatedDrive::SimulatedDrive(QString folder, QString letter)
    : folder_(std::move(folder)), letter_(driveName(letter))
{
}

void SimulatedDrive::insert(qint64 capacity)
{
    diskettes_.push_back(capacity);
    // The new diskette's number is its 1-based position: the third insert makes current_ 3 and
    // creates disquete-3.
    current_ = int(diskettes_.size());
    QDir().mkpath(disketteFolder(current_));
}

void SimulatedDrive::enqueue(qint64 capacity) { waiting_.push_back(capacity); }

bool SimulatedDrive::change()
{
    if (waiting_.empty()) {
        eject();
        return false;
    }
    const qint64 next = waiting_.front();
    waiting_.pop_front();
    insert(next);
    return true;
}

// Ejecting keeps the folder and the capacity, so the diskette's files can still be read through
// disketteFolder.
void SimulatedDrive::eject() { current_ = 0; }

QString SimulatedDrive::disketteFolder(int n) const
{
    return folder_ + QStringLiteral("/disquete-%1").arg(n);
}

qint64 SimulatedDrive::usedBytes() const
{
    if (current_ == 0)
        return 0;
    qint64 used = 0;
    // Hidden files, system files and files in subfolders all count against the capacity.
    QDirIterator it(disketteFolder(current_), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        used += QFileInfo(it.filePath()).size();
    }
    return used;
}

bool SimulatedDrive::isThisDrive(const QString& drive) const { return driveName(drive) == letter_; }

QStringList SimulatedDrive::letters() { return {letter_}; }

QString SimulatedDrive::root(const QString& drive)
{
    if (!isThisDrive(drive) || current_ == 0)
        return {};
    return disketteFolder(current_);
}

std::optional<qint64> SimulatedDrive::freeSpace(const QString& drive)
{
    if (!isThisDrive(drive) || current_ == 0)
        return std::nullopt;
    // Clamped at zero: 1000 bytes of files on a 700-byte diskette report 0, not -300.
    return std::max<qint64>(0, diskettes_[size_t(current_ - 1)] - usedBytes());
}

} // namespace drives

#pragma once

#include "platform/drives/drives.h"

#include <deque>
#include <vector>

namespace drives {

// A diskette drive that exists only in a folder, for tests and trials of the volume rule.
// Each diskette is a subfolder ("disquete-1", "disquete-2", ... in the order they were put in);
// its free space is its capacity less the bytes of the files written into it, so it shrinks as
// a writer fills the diskette. Diskettes can wait in a queue: `change` takes the one in the
// drive out and puts the next waiting one in, as a user does when asked for a new diskette.
class SimulatedDrive : public Drives {
public:
    // A drive named `letter` whose diskettes are kept under `folder`; it starts empty.
    explicit SimulatedDrive(QString folder, QString letter = QStringLiteral("A:"));

    // Puts a new, empty diskette of `capacity` bytes into the drive now.
    void insert(qint64 capacity);
    // One more empty diskette of `capacity` bytes waits to be put in.
    void enqueue(qint64 capacity);
    // Takes the diskette out and puts the next waiting one in; false (and an empty drive) when
    // none was waiting.
    bool change();
    // Takes the diskette out; the drive stays empty.
    void eject();

    // Diskettes put in so far, and the folder of the n-th one (1-based).
    int inserted() const { return int(diskettes_.size()); }
    QString disketteFolder(int n) const;
    // The number of the diskette in the drive, 0 when the drive is empty.
    int current() const { return current_; }
    // Bytes of the files on the diskette in the drive.
    qint64 usedBytes() const;

    QStringList letters() override;
    QString root(const QString& drive) override;
    std::optional<qint64> freeSpace(const QString& drive) override;

private:
    bool isThisDrive(const QString& drive) const;

    QString folder_;
    QString letter_;
    std::vector<qint64> diskettes_; // capacities, in the order they were put in
    std::deque<qint64> waiting_;
    int current_ = 0;
};

} // namespace drives

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace drives {

// The drives of the machine as the program names them: "A:" is the diskette drive, "C:" the
// system disk. Whatever writes diskettes asks this interface for the folder of a drive's root
// and for the free space of its volume, so that the volume rule can be tried out on a simulated
// drive.
class Drives {
public:
    virtual ~Drives() = default;
    // The drives that can be chosen, in order ("A:", "C:").
    virtual QStringList letters() = 0;
    // The folder where the root of the drive's volume lies; empty when the drive holds no
    // readable volume or is unknown.
    virtual QString root(const QString& drive) = 0;
    // Free bytes of the volume in the drive; none when the drive holds no readable volume.
    virtual std::optional<qint64> freeSpace(const QString& drive) = 0;
};

// A drive written in any of the usual ways ("a", "A:", "a:\", "A:/") as "A:"; empty when the
// text does not name a drive.
QString driveName(const QString& text);

} // namespace drives

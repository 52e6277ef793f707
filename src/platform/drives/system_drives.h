#pragma once

#include "platform/drives/drives.h"

namespace drives {

// The drives of this machine. "A:" is the diskette drive: the mount point of the floppy device
// (/dev/fd0) when a diskette is mounted, and no volume otherwise. "C:" is the root folder "/".
// No other letter has a volume.
class SystemDrives : public Drives {
public:
    // `mountTable` is the kernel's table of mounted file systems (tests give one of their own).
    explicit SystemDrives(QString mountTable = QStringLiteral("/proc/mounts"));

    QStringList letters() override;
    QString root(const QString& drive) override;
    std::optional<qint64> freeSpace(const QString& drive) override;

    // Where the floppy device is mounted (the last mount of it in the table); empty when it is not.
    QString floppyMountPoint() const;

private:
    QString mountTable_;
};

} // namespace drives

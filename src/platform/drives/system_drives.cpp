#include "platform/drives/system_drives.h"

#include <QFile>
#include <QStorageInfo>

namespace drives {

namespace {

// The mount table writes a blank, a tab, a line break and a backslash as "\040", "\011",
// "\012" and "\134".
QByteArray unescape(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray octal = field.mid(i + 1, 3);
            bool ok = false;
            const int code = octal.toInt(&ok, 8);
            if (ok && octal.size() == 3 && code < 256) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += c;
    }
    return out;
}

bool isFloppyDevice(const QByteArray& device)
{
    // "/dev/fd0" itself, or one of its format-specific names such as "/dev/fd0u1440".
    return device == "/dev/fd0" || device.startsWith("/dev/fd0u") || device.startsWith("/dev/fd0H") ||
           device.startsWith("/dev/fd0D");
}

std::optional<qint64> availableBytes(const QString& folder)
{
    if (folder.isEmpty())
        return std::nullopt;
    QStorageInfo info(folder);
    if (!info.isValid() || !info.isReady())
        return std::nullopt;
    const qint64 bytes = info.bytesAvailable();
    if (bytes < 0)
        return std::nullopt;
    return bytes;
}

} // namespace

SystemDrives::SystemDrives(QString mountTable) : mountTable_(std::move(mountTable)) {}

QStringList SystemDrives::letters() { return {QStringLiteral("A:"), QStringLiteral("C:")}; }

QString SystemDrives::floppyMountPoint() const
{
    QFile table(mountTable_);
    if (!table.open(QIODevice::ReadOnly))
        return {};
    QString mountPoint;
    // The table is a pseudo-file: its size is unknown, so it is read to the end line by line.
    while (true) {
        const QByteArray line = table.readLine();
        if (line.isEmpty())
            break;
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && isFloppyDevice(unescape(fields.at(0))))
            mountPoint = QFile::decodeName(unescape(fields.at(1)));
    }
    return mountPoint;
}

QString SystemDrives::root(const QString& drive)
{
    const QString name = driveName(drive);
    if (name == QLatin1String("A:"))
        return floppyMountPoint();
    if (name == QLatin1String("C:"))
        return QStringLiteral("/");
    return {};
}

std::optional<qint64> SystemDrives::freeSpace(const QString& drive) { return availableBytes(root(drive)); }

} // namespace drives

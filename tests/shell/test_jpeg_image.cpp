/*
 * Tests the JPEG decoder on the program's own pictures and on pictures produced by Qt's writer.
 * cargarJpeg takes a path and decodificarJpeg takes bytes. Both are expected to return a null
 * image for anything they cannot decode completely, including cut, broken or inconsistent data,
 * and for paths that cannot be read. Since JPEG loses detail, colours are compared within a
 * tolerance, and samples are taken away from the seams between the test picture's quarters.
 */
#include "shell/banner_texts.h"
#include "shell/jpeg_image.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A picture with four coloured quarters, written as JPEG by Qt's own writer.
QByteArray quarters(QImage::Format format, int quality = 95, QImage* written = nullptr)
{
    // Painted in RGB32 and converted to the requested format only when written, so the colour case
    // and the grey case share the same layout.
    QImage img(64, 48, QImage::Format_RGB32);
    QPainter g(&img);
    g.fillRect(0, 0, 32, 24, QColor(200, 30, 30));
    g.fillRect(32, 0, 32, 24, QColor(30, 200, 30));
    g.fillRect(0, 24, 32, 24, QColor(30, 30, 200));
    g.fillRect(32, 24, 32, 24, Qt::white);
    g.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    const QImage converted = img.convertToFormat(format);
    EXPECT_TRUE(writer.write(converted)) << writer.errorString().toStdString();
    // The converted image is handed back so callers compare against what was actually encoded,
    // meaning grey levels in the grey case rather than the colour original.
    if (written)
        *written = converted;
    return bytes;
}

// True when each channel differs by at most the tolerance. The default of 24 out of 255 allows for
// JPEG's loss on flat areas.
bool near(QRgb a, QColor b, int tolerance = 24)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

TEST(JpegImage, ProgramPicturesDecodeAtTheirSize)
{
    const struct {
        const QString& path;
        QSize size;
        QPoint whitePixel; // a point known to be white, or (-1,-1)
    } cases[] = {
        {shell::kImagenEscudo, QSize(440, 400), QPoint(3, 3)},
        {shell::kImagenAcercaDe, QSize(150, 210), QPoint(-1, -1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QImage img = shell::cargarJpeg(c.path);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(c.size, img.size());
        if (c.whitePixel.x() >= 0) {
            EXPECT_TRUE(near(img.pixel(c.whitePixel), Qt::white)) << std::hex << img.pixel(c.whitePixel);
        }
        QFile f(c.path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file is opened again only to check that its size stays under 100 KiB.
        EXPECT_LT(f.size(), 100 * 1024) << "pictures are kept small";
    }
}

TEST(JpegImage, ColourAndGreyPicturesRoundTrip)
{
    const struct {
        const char* name;
        QImage::Format format;
        bool grey;
    } cases[] = {
        {"colour", QImage::Format_RGB32, false},
        {"grey", QImage::Format_Grayscale8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage source;
        const QImage img = shell::decodificarJpeg(quarters(c.format, 95, &source));
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(QSize(64, 48), img.size());
        // Grey input must also come back as RGB32, so callers only ever handle one format.
        EXPECT_EQ(QImage::Format_RGB32, img.format());
        // Each sample lies 8 pixels in from a corner of its quarter, well away from the seams at
        // x=32 and y=24, where compression blends neighbouring colours.
        for (QPoint at : {QPoint(8, 6), QPoint(56, 6), QPoint(8, 42), QPoint(56, 42)}) {
            const QColor want = source.pixelColor(at);
            EXPECT_TRUE(near(img.pixel(at), want)) << at.x() << "," << at.y() << " " << std::hex << img.pixel(at);
            // A grey source must decode with equal red, green and blue, never as a tinted grey.
            if (c.grey) {
                EXPECT_EQ(qRed(img.pixel(at)), qGreen(img.pixel(at)));
                EXPECT_EQ(qRed(img.pixel(at)), qBlue(img.pixel(at)));
            }
        }
        // The four quarters differ from each other: the picture is not one flat colour.
        EXPECT_NE(img.pixel(8, 6), img.pixel(56, 42));
    }
}

TEST(JpegImage, DamagedDataGivesANullImage)
{
    const QByteArray good = quarters(QImage::Format_RGB32, 90);
    // More than 600 bytes, so the 300-byte cut and the half-length cut both land inside real data
    // rather than past its end.
    ASSERT_GT(good.size(), 600);
    const struct {
        const char* name;
        std::function<QByteArray()> bytes;
    } cases[] = {
        {"empty", [] { return QByteArray(); }},
        {"not a picture", [] { return QByteArray("Esto no es una imagen JPEG, es un texto cualquiera."); }},
        {"start marker only", [&] { return good.left(2); }},
        {"header only", [&] { return good.left(300); }},
        {"cut in the middle", [&] { return good.left(good.size() / 2); }},
        {"end marker missing", [&] { return good.left(good.size() - 2); }},
        {"start marker broken",
         [&] {
             QByteArray b = good;
             // A JPEG stream begins with a two-byte start-of-image marker, and this overwrites its
             // second byte.
             b[1] = 'X';
             return b;
         }},
        {"frame claims a giant picture",
         [&] {
             QByteArray b = good;
             // FF C0 is the baseline start-of-frame marker, and the frame's header fields follow
             // it.
             const int sof = b.indexOf(QByteArray("\xFF\xC0", 2));
             // EXPECT is used because ASSERT cannot be used inside a lambda that returns a value.
             EXPECT_GT(sof, 0);
             // Height and width, big-endian, after the length and the precision.
             b[sof + 5] = char(0xFF);
             b[sof + 6] = char(0xD0);
             b[sof + 7] = char(0xFF);
             b[sof + 8] = char(0xD0);
             return b;
         }},
        {"frame with no components",
         [&] {
             QByteArray b = good;
             const int sof = b.indexOf(QByteArray("\xFF\xC0", 2));
             // Byte 9 after the marker is the component count, and zero leaves no channels to
             // decode.
             b[sof + 9] = 0;
             return b;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(shell::decodificarJpeg(c.bytes()).isNull());
    }
    // The good one, for contrast.
    EXPECT_FALSE(shell::decodificarJpeg(good).isNull());
}

TEST(JpegImage, FilesThatCannotBeReadGiveANullImage)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("texto.jpg"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hola");
    f.close();
    EXPECT_TRUE(shell::cargarJpeg(text).isNull());
    EXPECT_TRUE(shell::cargarJpeg(dir.filePath(QStringLiteral("no-existe.jpg"))).isNull());
    // A resource path that does not exist, so the lookup in Qt's resource system fails as well.
    EXPECT_TRUE(shell::cargarJpeg(QStringLiteral(":/imagenes/no-existe.jpg")).isNull());
    // A path that exists but names a directory.
    EXPECT_TRUE(shell::cargarJpeg(dir.path()).isNull()) << "a folder";
}

} // namespace

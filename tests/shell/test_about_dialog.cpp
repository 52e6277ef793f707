/*
 * Checks the about box in two ways. The first test looks at its title, finds each program line by
 * exact label text and checks that line's colour and weight, then checks the raised panel, the
 * decoded picture's size and the teal centre of the icon. The second test makes sure OK is the
 * default button and accepts the dialog, whether it is clicked, pressed with Enter or reached with
 * Alt+O. It also checks that the dialog is centred on the screen while it runs.
 */
#include "shell/about_dialog.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Returns the first child label, at any depth, whose text equals the given text exactly, or null
// when none does. A single changed character, such as the first line's trailing space, therefore
// makes the line count as missing.
QLabel* labelWithText(QWidget& w, const QString& text)
{
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text() == text)
            return l;
    return nullptr;
}

TEST(AboutBox, ShowsTheProgramLinesInTheirColours)
{
    TOKBottomDlg dlg;
    EXPECT_EQ(QStringLiteral("Acerca de"), dlg.windowTitle());
    const QColor teal(0, 128, 128), navy(0, 0, 128);
    const struct {
        QString text;
        QColor colour;
        bool bold;
    } lines[] = {
        {QStringLiteral("Declaración Jurada "), teal, true},
        {QStringLiteral("Agentes de Percepción"), teal, true},
        {QStringLiteral("(Resolución General Nº 15/2007 - Régimen de Agentes de Percepción)"), teal, true},
        {QStringLiteral("Version 2.3"), navy, true},
        {QStringLiteral("Dirección de Rentas VELQ"), navy, true},
        {QStringLiteral("Gobierno de la Provincia de VALDORIA"), navy, false},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.text.toStdString());
        QLabel* label = labelWithText(dlg, l.text);
        ASSERT_NE(nullptr, label);
        // WindowText is the palette role a label paints its text with, so this is the colour the
        // user actually sees.
        EXPECT_EQ(l.colour, label->palette().color(QPalette::WindowText));
        EXPECT_EQ(l.bold, label->font().bold());
    }
    auto* frame = dlg.findChild<QFrame*>(QStringLiteral("Panel1"));
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(QFrame::Raised, frame->frameShadow());

    auto* picture = dlg.findChild<QLabel*>(QStringLiteral("ProgramIcon"));
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(QSize(150, 210), picture->pixmap().size()) << "the JPEG picture was decoded";
    auto* icon = dlg.findChild<QLabel*>(QStringLiteral("Icono"));
    ASSERT_NE(nullptr, icon);
    EXPECT_FALSE(icon->pixmap().isNull());
    // The icon's square is teal in its middle column, between the sheet and the border.
    const QImage square = icon->pixmap().toImage();
    // Samples the middle column four pixels above the bottom edge. The limits accept any teal-like
    // shade (red under 60, green and blue over 90), so scaling or smoothing of the icon cannot
    // fail the check.
    const QColor edge = square.pixelColor(square.width() / 2, square.height() - 4);
    EXPECT_LT(edge.red(), 60);
    EXPECT_GT(edge.green(), 90);
    EXPECT_GT(edge.blue(), 90);
}

TEST(AboutBox, OkIsTheDefaultButtonAndCloses)
{
    const struct {
        const char* name;
        std::function<void(TOKBottomDlg&)> act;
    } ways[] = {
        {"click", [](TOKBottomDlg& d) { QTest::mouseClick(d.OKBtn, Qt::LeftButton); }},
        {"Enter", [](TOKBottomDlg& d) { QTest::keyClick(&d, Qt::Key_Return); }},
        {"access letter", [](TOKBottomDlg& d) { QTest::keyClick(&d, Qt::Key_O, Qt::AltModifier); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        // Each way gets a new dialog, so one action's result cannot carry into the next.
        TOKBottomDlg dlg;
        ASSERT_NE(nullptr, dlg.OKBtn);
        EXPECT_EQ(QStringLiteral("&OK"), dlg.OKBtn->text());
        EXPECT_TRUE(dlg.OKBtn->isDefault());
        bool centred = false;
        // Queued with zero delay, so it runs inside exec's event loop once the dialog is shown. It
        // waits for the window to become active before it measures and acts.
        QTimer::singleShot(0, &dlg, [&] {
            if (!QTest::qWaitForWindowActive(&dlg))
                return; // the guard below ends the test
            const QRect screen = dlg.screen()->availableGeometry();
            // Counts as centred when both centre coordinates of the frame lie within 2 pixels of
            // the centre of the available screen area, which allows for rounding.
            centred = std::abs(dlg.frameGeometry().center().x() - screen.center().x()) <= 2 &&
                      std::abs(dlg.frameGeometry().center().y() - screen.center().y()) <= 2;
            w.act(dlg);
        });
        // If the action never closes the dialog, the guard rejects it after 3 seconds. exec then
        // returns Rejected and the test fails instead of hanging.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &dlg, &QDialog::reject);
        guard.start(3000);
        EXPECT_EQ(QDialog::Accepted, dlg.exec());
        EXPECT_TRUE(centred);
    }
}

} // namespace

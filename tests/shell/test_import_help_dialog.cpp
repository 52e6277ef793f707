/*
 * Checks the import help in two ways. The static line list is compared with a fixed copy, then the
 * dialog is checked for showing those lines, read-only, in a list placed directly inside the
 * "Errores" group. It also checks that the text column lines up, that no sideways scrolling is
 * needed and that Ok accepts the dialog. kLines is both the expected text and the sample for the
 * alignment check, so any change to the help text must be made here too.
 */
#include "shell/import_help_dialog.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The list as the user reads it: labels, blanks and texts exactly.
const QStringList kLines = {
    QStringLiteral("Error 1:   Causa:  Formato Númerico Inválido"),
    QStringLiteral("           Acción: El Formato numerico debe ser ####.## (Ej. 12547.45)"),
    QString(),
    QStringLiteral("Error 2:   Causa:  Diferencia entre lo percibido y el calculo Cobrado*(Alicuota/100)"),
    QStringLiteral("           Acción: Chequear los montos Cobrados y la Alicuota."),
    QString(),
    QStringLiteral("Error 3:   Causa:  Error Númerico"),
    QStringLiteral("           Acción: Chequear los montos de los Importes."),
    QString(),
    QStringLiteral("Error 4:   Causa:  Faltan Datos Obligatorios"),
    QStringLiteral("           Acción: Completar todos los Datos."),
    QString(),
    QStringLiteral("Error 5:   Causa:  Numero de CUIT Inválido"),
    QStringLiteral("           Acción: Según el chequeo de CUIT el  mismo NO ES CORRECTO"),
    QString(),
    QStringLiteral("Error 6:   Causa:  El Contribuyente no Existe"),
    QStringLiteral("           Acción: Debe Ingresar los Datos del Contribuyente"),
    QStringLiteral("                   antes de cargar la declaración Jurada"),
    QString(),
    QStringLiteral("Error 7:   Causa:  La Fecha de Percepción es mayor a la fecha de la"),
    QStringLiteral("                   Declaración Jurada, o bien la misma es menor a 3 meses"),
    QStringLiteral("           Acción:Corregir la Fecha."),
    QString(),
    QStringLiteral("Error 8:   Causa:  El código de la alícuota es incorrecto debe existir y tener"),
    QStringLiteral("                   tres digitos ej: 001."),
    QString(),
    QStringLiteral("Error 9:   Causa:  El código del Tipo de Sujeto es incorrecto debe existir y tener"),
    QStringLiteral("                   tres digitos ej: 001."),
    QString(),
    QStringLiteral("Error 10:  Causa:  El código del Tipo de Comprobante es incorrecto debe existir"),
    QStringLiteral("                   y tener tres digitos ej: 001."),
    QString(),
    QStringLiteral("Error 11:  Causa:  El campo inscripción debe contener el valor 'S' o 'N'."),
};

TEST(ImportHelp, ListHoldsTheErrorLinesExactly)
{
    const QStringList lines = TAyCarga::lineas();
    // The sizes are asserted first, so the loop below never indexes past the end of either list.
    ASSERT_EQ(kLines.size(), lines.size());
    for (qsizetype i = 0; i < kLines.size(); ++i)
        EXPECT_EQ(kLines.at(i), lines.at(i)) << "line " << i;
}

TEST(ImportHelp, DialogShowsTheListReadOnlyAndOkCloses)
{
    TAyCarga dlg;
    EXPECT_EQ(QStringLiteral("Ayuda"), dlg.windowTitle());
    auto* group = dlg.findChild<QGroupBox*>();
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(QStringLiteral("Errores"), group->title());
    ASSERT_NE(nullptr, dlg.ListBox1);
    // The list must sit directly inside the group box, not merely somewhere in the dialog.
    EXPECT_EQ(group, dlg.ListBox1->parentWidget());
    ASSERT_EQ(kLines.size(), dlg.ListBox1->count());
    for (int i = 0; i < dlg.ListBox1->count(); ++i) {
        EXPECT_EQ(kLines.at(i), dlg.ListBox1->item(i)->text());
        // Each item is checked for the editable flag, and the view's edit triggers are checked
        // below, so neither route to editing stays open.
        EXPECT_FALSE(dlg.ListBox1->item(i)->flags() & Qt::ItemIsEditable);
    }
    EXPECT_EQ(QAbstractItemView::NoEditTriggers, dlg.ListBox1->editTriggers());
    // The texts line up: every line's first 19 characters take the same width on screen.
    const QFontMetrics fm(dlg.ListBox1->font());
    // Nineteen characters is the width of the label column. For example, "Error 1:   Causa:  " and
    // the eleven spaces plus "Acción: " both come to 19. In a fixed-width font any 19 characters
    // measure the same, so a proportional font fails here, and the failure names the font family.
    const int column = fm.horizontalAdvance(QString(19, QLatin1Char(' ')));
    for (const QString& l : kLines) {
        // Blank lines and short lines are skipped, because only lines longer than 19 characters
        // have text past the column.
        if (l.size() > 19) {
            EXPECT_EQ(column, fm.horizontalAdvance(l.left(19))) << l.toStdString() << " in "
                                                                << QFontInfo(dlg.ListBox1->font()).family().toStdString();
        }
    }
    ASSERT_NE(nullptr, dlg.BitBtn1);
    EXPECT_EQ(QStringLiteral("&Ok"), dlg.BitBtn1->text());
    // Starts true, so the check fails if the queued lambda never runs.
    bool scrollsSideways = true;
    // Runs inside exec, after the dialog is laid out and shown, because the scroll bar's
    // visibility only means something on a visible list. The click then ends exec with Accepted.
    QTimer::singleShot(0, dlg.BitBtn1, [&] {
        // The longest line fits.
        scrollsSideways = dlg.ListBox1->horizontalScrollBar()->isVisible();
        QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(QDialog::Accepted, dlg.exec());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(scrollsSideways);
}

} // namespace

/*
 * Table-driven tests of the widget text helpers. displayText and editText are checked against one
 * engine field that carries each case's display and edit formats. formatDate is checked against
 * date patterns, numberFromText against typed numbers, and EditMask against field masks turned
 * into line-edit masks. The expectations record the rules the helpers keep: a number with an empty
 * edit format is edited as it is displayed, a date is edited as dd/mm/yyyy whatever its display
 * format, and a null value gives empty text for both.
 */
#include "platform/engine/dataset.h"
#include "platform/engine/session.h"
#include "widgets/edit_mask.h"
#include "widgets/field_text.h"

#include <gtest/gtest.h>

using engine::FieldType;

namespace {

// One table row: the field type, its two format strings, the stored value, and the texts expected
// when showing and when editing it. A null QVariant stands for an empty field.
struct TextCase {
    const char* name;
    FieldType type;
    const char* displayFormat;
    const char* editFormat;
    QVariant value;
    const char* display;
    const char* edit;
};

// A field of the given type with the formats of the case; no table is needed.
class OneField {
public:
    // Text fields get a size of 20 in the field definition and every other type gets 0. The
    // formats are written through fieldByName after setFieldDefs has created the field.
    OneField(FieldType type, const QString& display, const QString& edit)
        : session_(QStringLiteral("textos")), ds_(session_, QStringLiteral("T"))
    {
        ds_.setFieldDefs({{QStringLiteral("Campo"), type, type == FieldType::Text ? 20 : 0, false}});
        field().displayFormat = display;
        field().editFormat = edit;
    }
    engine::Field& field() { return ds_.fieldByName(QStringLiteral("Campo")); }

private:
    // Declared before ds_, so it is built before the dataset that takes a reference to it and
    // destroyed after it.
    engine::Session session_;
    engine::Dataset ds_;
};

TEST(FieldText, DisplayAndEditTextsFollowTheFieldFormats)
{
    // In the first case, 1234.5 under #,##0.00 groups thousands with a space and keeps two
    // decimals, giving 1 234.50. Under ###0.00 the grouping goes for editing, giving 1234.50.
    const TextCase cases[] = {
        {"amount", FieldType::Float, "#,##0.00", "###0.00", 1234.5, "1 234.50", "1234.50"},
        {"negative amount, edit falls back to display", FieldType::Float, "#,##0.00", "", -1234.5, "-1 234.50",
         "-1 234.50"},
        {"general number", FieldType::Float, "", "", 2.5, "2.5", "2.5"},
        {"rate", FieldType::Float, "0.00%", "", 2.5, "2.50%", "2.50%"},
        {"currency", FieldType::Float, "$#,##0.00", "###0.00", 1234567.891, "$1 234 567.89", "1234567.89"},
        {"month with two digits", FieldType::Int16, "0#", "", qlonglong(3), "03", "03"},
        {"integer", FieldType::Int32, "", "", qlonglong(200803), "200803", "200803"},
        {"date", FieldType::Date, "", "", QDate(2008, 3, 15), "15/03/2008", "15/03/2008"},
        {"month name", FieldType::Date, "mmmm", "", QDate(1980, 3, 1), "marzo", "01/03/1980"},
        {"short date format", FieldType::Date, "d/m/yy", "", QDate(2008, 3, 5), "5/3/08", "05/03/2008"},
        {"text", FieldType::Text, "", "", QStringLiteral("SAN JUAN "), "SAN JUAN ", "SAN JUAN "},
        {"empty amount", FieldType::Float, "#,##0.00", "###0.00", QVariant(), "", ""},
        {"empty date", FieldType::Date, "mmmm", "", QVariant(), "", ""},
        {"empty text", FieldType::Text, "", "", QVariant(), "", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new field for each case, so the formats of one case never reach the next.
        OneField f(c.type, QString::fromUtf8(c.displayFormat), QString::fromUtf8(c.editFormat));
        EXPECT_EQ(QString::fromUtf8(c.display), widgets::displayText(f.field(), c.value));
        EXPECT_EQ(QString::fromUtf8(c.edit), widgets::editText(f.field(), c.value));
    }
}

TEST(FieldText, DateFormatsWriteNamesAndLiterals)
{
    const struct {
        const char* format;
        QDate date;
        const char* text;
    } cases[] = {
        {"dd/mm/yyyy", QDate(2008, 1, 2), "02/01/2008"},
        {"mmm yyyy", QDate(2008, 9, 1), "sep 2008"},
        {"dddd d", QDate(2008, 3, 15), "sábado 15"},
        {"'Año' yyyy", QDate(2007, 12, 31), "Año 2007"},
        {"MMMM", QDate(2008, 12, 1), "diciembre"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(QString::fromUtf8(c.text), widgets::formatDate(c.date, QString::fromUtf8(c.format)));
    }
    // An invalid date gives an empty string whatever the pattern.
    EXPECT_EQ(QString(), widgets::formatDate(QDate(), QStringLiteral("dd/mm/yyyy")));
}

TEST(FieldText, NumbersTypedWithTheirDisplayDecorationsAreRead)
{
    const struct {
        const char* typed;
        const char* read;
    } cases[] = {
        {"$1 234.50", "1234.50"}, {"-$1 234.50", "-1234.50"}, {"2.50%", "2.50"}, {" 12 ", "12"}, {"1234.5", "1234.5"},
    };
    // The currency sign, grouping spaces, percent sign and surrounding blanks are dropped, while
    // the sign and the decimals typed are kept. For example, -$1 234.50 reads as -1234.50.
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromUtf8(c.read), widgets::numberFromText(QString::fromUtf8(c.typed))) << c.typed;
}

// A second section of 0 turns keepsLiterals off, while 1 or no section keeps it on. The third
// section becomes the line edit's blank character, with _ when none is given. A leading ! does not
// reach the input mask, and an empty mask stays empty.
TEST(EditMask, FieldMasksBecomeLineEditMasks)
{
    const struct {
        const char* fieldMask;
        const char* inputMask;
        bool keepsLiterals;
    } cases[] = {
        {"!99/99/0000;1;_", "99/99/9999;_", true},
        {"000;0;_", "999;_", false},
        {"9999", "0000;_", true},
        {"LL-00;1; ", "AA-99; ", true},
        {"\\H00", "\\H99;_", true},  // a literal that means something to the line edit is escaped
        {">ll", ">aa;_", true},
        {"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fieldMask);
        const widgets::EditMask m{QString::fromUtf8(c.fieldMask)};
        EXPECT_EQ(QString::fromUtf8(c.inputMask), m.inputMask());
        EXPECT_EQ(c.keepsLiterals, m.keepsLiterals());
    }
}

// With literals kept, only the blank characters are removed, so an untouched date leaves just its
// slashes. With literals dropped, literals and blanks both go, so 1_-2_ gives 12.
TEST(EditMask, ValueKeepsOrDropsTheLiterals)
{
    EXPECT_EQ(QStringLiteral("15/03/2008"), widgets::EditMask(QStringLiteral("!99/99/0000;1;_")).valueFromText(QStringLiteral("15/03/2008")));
    EXPECT_EQ(QStringLiteral("//"), widgets::EditMask(QStringLiteral("!99/99/0000;1;_")).valueFromText(QStringLiteral("__/__/____")));
    EXPECT_EQ(QStringLiteral("1234"), widgets::EditMask(QStringLiteral("00-00;0;_")).valueFromText(QStringLiteral("12-34")));
    EXPECT_EQ(QStringLiteral("12"), widgets::EditMask(QStringLiteral("00-00;0;_")).valueFromText(QStringLiteral("1_-2_")));
}

} // namespace

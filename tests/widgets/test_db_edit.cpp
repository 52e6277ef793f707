/*
 * Checks DbEdit, the line edit bound to one field, inside a small window where focus can move
 * away. Typed characters are filtered by the field's valid characters and the letter case. Text is
 * given to the field on leaving, on Enter or on commitPendingEdits, and Escape drops it. Refused
 * or unreadable values bring back the old text and keep the focus. The tests also cover display
 * and edit formats, date masks, length limits, read-only rules, following the dataset's row, and
 * focus requests.
 */
#include "widget_fixture.h"

#include "platform/engine/engine_error.h"
#include "platform/engine/field.h"
#include "widgets/data_control.h"
#include "widgets/db_edit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

using widgets::CharCase;
using widgets::DbEdit;

namespace {

// A window with a plain line edit (first in the tab chain, so it has the focus when the
// window opens), the control under test, and a button.
struct Screen {
    QWidget window;
    QLineEdit* other;
    DbEdit* edit;
    QPushButton* button;
    explicit Screen(engine::Dataset& ds, const QString& field)
    {
        auto* layout = new QVBoxLayout(&window);
        other = new QLineEdit(&window);
        edit = new DbEdit(&ds, field, &window);
        button = new QPushButton(QStringLiteral("Grabar"), &window);
        layout->addWidget(other);
        layout->addWidget(edit);
        layout->addWidget(button);
    }
};

struct DbEditTest : WidgetFixture {
    engine::Field& field(engine::Dataset& ds, const char* name) { return ds.fieldByName(QString::fromLatin1(name)); }
};

TEST_F(DbEditTest, TypedCharactersFollowTheFieldAndTheLetterCase)
{
    const struct {
        const char* name;
        const char* field;
        const char* chars;
        bool exclude;
        CharCase charCase;
        const char* typed;
        const char* shown;
        int beeps;
    } cases[] = {
        {"digits only", "CUIT", "0123456789", false, CharCase::Normal, "20-1a2", "2012", 2},
        {"no asterisk, upper case", "Razon_Social_R", "*", true, CharCase::Upper, "perez*sa", "PEREZSA", 1},
        {"any character, as typed", "Domicilio_R", "", false, CharCase::Normal, "Calle 1*b", "Calle 1*b", 0},
        {"lower case", "Localidad", "", false, CharCase::Lower, "RoSaRiO", "rosario", 0},
    };
    engine::Dataset& r = registry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops any edit left by the previous case, so each case starts from the stored row.
        r.cancel();
        field(r, c.field).setValidChars(QString::fromLatin1(c.chars), c.exclude);
        Screen s(r, QString::fromLatin1(c.field));
        s.edit->setCharCase(c.charCase);
        showActive(s.window);
        tabInto(*s.edit);
        // Tab selects the whole text; typing replaces it, also as the row goes into editing.
        ASSERT_EQ(!s.edit->text().isEmpty(), s.edit->hasSelectedText());
        // Beeps are zeroed so only those from typing are counted.
        dialogs.beeps = 0;
        QTest::keyClicks(s.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(QString::fromLatin1(c.shown), s.edit->text());
        EXPECT_EQ(c.beeps, dialogs.beeps);
        EXPECT_TRUE(r.isEditing()) << "the first change puts the row into editing";
        tabInto(*s.other);
        EXPECT_EQ(QString::fromLatin1(c.shown), field(r, c.field).asString());
    }
}

TEST_F(DbEditTest, LeavingTheControlGivesTheTextToTheField)
{
    engine::Dataset& r = registry();
    Screen s(r, QStringLiteral("Domicilio_R"));
    showActive(s.window);
    tabInto(*s.edit);
    QTest::keyClicks(s.edit, QStringLiteral("SAN MARTIN 100"));
    EXPECT_TRUE(field(r, "Domicilio_R").isNull()) << "nothing is given while typing";
    tabInto(*s.other);
    EXPECT_EQ(QStringLiteral("SAN MARTIN 100"), field(r, "Domicilio_R").asString());
    EXPECT_EQ(engine::DatasetState::Edit, r.state());
    // Posting and moving to the first row reads the stored value back, showing it reached the
    // table and not only the field buffer.
    r.post();
    r.first();
    EXPECT_EQ(QStringLiteral("SAN MARTIN 100"), field(r, "Domicilio_R").asString());
}

TEST_F(DbEditTest, EnterGivesTheTextToTheField)
{
    engine::Dataset& r = registry();
    Screen s(r, QStringLiteral("Localidad"));
    showActive(s.window);
    tabInto(*s.edit);
    QTest::keyClicks(s.edit, QStringLiteral("ROSARIO"));
    // Return gives the text to the field without the focus leaving.
    QTest::keyClick(s.edit, Qt::Key_Return);
    EXPECT_EQ(QStringLiteral("ROSARIO"), field(r, "Localidad").asString());
}

TEST_F(DbEditTest, EscapeDropsWhatWasTyped)
{
    engine::Dataset& r = registry();
    Screen s(r, QStringLiteral("Razon_Social_R"));
    showActive(s.window);
    tabInto(*s.edit);
    QTest::keyClicks(s.edit, QStringLiteral("XX"));
    QTest::keyClick(s.edit, Qt::Key_Escape);
    // Escape restores the stored "ALFA SA", and leaving afterwards gives nothing new.
    EXPECT_EQ(QStringLiteral("ALFA SA"), s.edit->text());
    tabInto(*s.other);
    EXPECT_EQ(QStringLiteral("ALFA SA"), field(r, "Razon_Social_R").asString());
}

TEST_F(DbEditTest, ARefusedValueKeepsTheOldOneAndTheFocus)
{
    const struct {
        const char* name;
        std::function<void()> refuse;
        QStringList shown; // messages
    } cases[] = {
        {"silent refusal after the rule's own message", [] { throw engine::Abort(); }, {}},
        {"engine error goes to the general report",
         [] { throw engine::EngineError(engine::kDatasetError, QStringLiteral("Valor no admitido")); },
         {QStringLiteral("Valor no admitido")}},
    };
    engine::Dataset& r = registry();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field(r, "Razon_Social_R").onValidate = [&c](engine::Field&, const QVariant& v) {
            if (v.toString() == QLatin1String("MAL"))
                c.refuse();
        };
        Screen s(r, QStringLiteral("Razon_Social_R"));
        showActive(s.window);
        tabInto(*s.edit);
        s.edit->selectAll();
        QTest::keyClicks(s.edit, QStringLiteral("MAL"));
        // Messages so far are discarded, so only those from leaving the control are compared.
        dialogs.takeTexts();
        tabInto(*s.other);
        EXPECT_EQ(QStringLiteral("ALFA SA"), field(r, "Razon_Social_R").asString());
        EXPECT_EQ(QStringLiteral("ALFA SA"), s.edit->text());
        EXPECT_EQ(s.edit, QApplication::focusWidget());
        EXPECT_EQ(c.shown, dialogs.takeTexts());
        // After a refusal no typed text is left pending.
        EXPECT_FALSE(s.edit->hasPendingEdit());
        // Drops the edit so the next case starts from the stored row.
        r.cancel();
    }
}

TEST_F(DbEditTest, ABadNumberIsReportedAndTheOldValueShown)
{
    engine::Dataset& r = registry();
    Screen s(r, QStringLiteral("CodigoPostal"));
    showActive(s.window);
    tabInto(*s.edit);
    s.edit->selectAll();
    // "12x" cannot be read as a number: one error message naming the text, and the field and the
    // control keep 1234.
    QTest::keyClicks(s.edit, QStringLiteral("12x"));
    tabInto(*s.other);
    ASSERT_EQ(1u, dialogs.shown.size());
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("12x")));
    EXPECT_EQ(dialogs::Icon::Error, dialogs.last().icon);
    EXPECT_EQ(1234, field(r, "CodigoPostal").asInteger());
    EXPECT_EQ(QStringLiteral("1234"), s.edit->text());
}

TEST_F(DbEditTest, AClickThatLeavesARefusedValueDoesNotPressTheButton)
{
    engine::Dataset& r = registry();
    field(r, "Razon_Social_R").onValidate = [](engine::Field&, const QVariant& v) {
        // Clearing the text would give null, which is refused.
        if (v.isNull())
            throw engine::Abort();
    };
    Screen s(r, QStringLiteral("Razon_Social_R"));
    QSignalSpy pressed(s.button, &QPushButton::clicked);
    showActive(s.window);
    tabInto(*s.edit);
    s.edit->selectAll();
    QTest::keyClick(s.edit, Qt::Key_Delete);
    // The click that takes focus from the control is swallowed, since leaving failed; focus goes
    // back to the control.
    QTest::mouseClick(s.button, Qt::LeftButton);
    EXPECT_EQ(0, pressed.count());
    EXPECT_EQ(s.edit, QApplication::focusWidget());
    EXPECT_EQ(QStringLiteral("ALFA SA"), field(r, "Razon_Social_R").asString());
    // The next click acts as usual.
    QTest::mouseClick(s.button, Qt::LeftButton);
    EXPECT_EQ(1, pressed.count());
}

TEST_F(DbEditTest, DisplayFormatWithoutFocusEditFormatWithIt)
{
    engine::Dataset& r = registry();
    engine::Field& cp = field(r, "CodigoPostal");
    cp.displayFormat = QStringLiteral("#,##0");
    cp.editFormat = QStringLiteral("###0");
    Screen s(r, QStringLiteral("CodigoPostal"));
    showActive(s.window);
    // "#,##0" shows 1234 with a space as group separator and right-aligned; with the focus the
    // edit format "###0" shows plain digits.
    EXPECT_EQ(QStringLiteral("1 234"), s.edit->text());
    EXPECT_TRUE(s.edit->alignment() & Qt::AlignRight);
    tabInto(*s.edit);
    EXPECT_EQ(QStringLiteral("1234"), s.edit->text());
    s.edit->selectAll();
    QTest::keyClicks(s.edit, QStringLiteral("5678"));
    tabInto(*s.other);
    EXPECT_EQ(5678, cp.asInteger());
    EXPECT_EQ(QStringLiteral("5 678"), s.edit->text());
}

TEST_F(DbEditTest, ANumberEditedInItsDisplayFormatIsRead)
{
    engine::Dataset& r = registry();
    engine::Field& cp = field(r, "CodigoPostal");
    cp.displayFormat = QStringLiteral("#,##0"); // no edit format: the display text is edited
    Screen s(r, QStringLiteral("CodigoPostal"));
    showActive(s.window);
    tabInto(*s.edit);
    EXPECT_EQ(QStringLiteral("1 234"), s.edit->text());
    s.edit->end(false);
    QTest::keyClicks(s.edit, QStringLiteral("5"));
    tabInto(*s.other);
    // Without an edit format the display text "1 234" is edited; adding "5" gives "1 2345", read
    // back as 12345 with the separator ignored.
    EXPECT_EQ(12345, cp.asInteger());
}

TEST_F(DbEditTest, TheDateMaskKeepsItsLiterals)
{
    engine::Dataset& d = table(QStringLiteral("Detalle.DB"));
    field(d, "Fecha_Retencion").editMask = QStringLiteral("!99/99/0000;1;_");
    d.insert();
    Screen s(d, QStringLiteral("Fecha_Retencion"));
    // The field's mask is given to the line edit in the form "99/99/9999;_", with '_' for each
    // empty place.
    EXPECT_EQ(QStringLiteral("99/99/9999;_"), s.edit->inputMask());
    showActive(s.window);
    tabInto(*s.edit);
    s.edit->home(false);
    // Eight digits fill the places around the slashes: "15032008" becomes 15/03/2008.
    QTest::keyClicks(s.edit, QStringLiteral("15032008"));
    EXPECT_EQ(QStringLiteral("15/03/2008"), s.edit->displayText());
    tabInto(*s.other);
    EXPECT_EQ(QDate(2008, 3, 15), field(d, "Fecha_Retencion").asDate());
    EXPECT_EQ(QStringLiteral("15/03/2008"), s.edit->text());
}

TEST_F(DbEditTest, AnUntouchedDateMaskLeavesTheDateEmpty)
{
    engine::Dataset& d = table(QStringLiteral("Detalle.DB"));
    field(d, "Fecha_Retencion").editMask = QStringLiteral("!99/99/0000;1;_");
    d.insert();
    field(d, "Fecha_Retencion").setValue(QDate(2008, 3, 15));
    Screen s(d, QStringLiteral("Fecha_Retencion"));
    showActive(s.window);
    tabInto(*s.edit);
    s.edit->selectAll();
    // Deleting leaves only the mask's literals and blanks, which give a null date and no message.
    QTest::keyClick(s.edit, Qt::Key_Delete);
    tabInto(*s.other);
    EXPECT_TRUE(field(d, "Fecha_Retencion").isNull());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DbEditTest, LengthFollowsTheFieldUnlessTheScreenLimitsIt)
{
    engine::Dataset& r = registry();
    Screen s(r, QStringLiteral("CUIT"));
    // The field's size sets 13; setMaxChars 11 lowers it, so typing 13 digits keeps the first 11.
    EXPECT_EQ(13, s.edit->maxLength());
    s.edit->setMaxChars(11);
    EXPECT_EQ(11, s.edit->maxLength());
    showActive(s.window);
    tabInto(*s.edit);
    QTest::keyClicks(s.edit, QStringLiteral("2012345678612"));
    EXPECT_EQ(QStringLiteral("20123456786"), s.edit->text());
}

TEST_F(DbEditTest, ReadOnlyWhenTheFieldIsOrTheDatasetIsClosed)
{
    engine::Dataset& r = registry();
    Screen s(r, QStringLiteral("Razon_Social_R"));
    EXPECT_FALSE(s.edit->isReadOnly());
    field(r, "Razon_Social_R").readOnly = true;
    // reset re-reads the field, which picks up its new readOnly flag.
    s.edit->reset();
    EXPECT_TRUE(s.edit->isReadOnly());
    field(r, "Razon_Social_R").readOnly = false;
    s.edit->setReadOnly(true);
    EXPECT_TRUE(s.edit->isReadOnly()) << "the screen's choice";
    s.edit->setReadOnly(false);
    EXPECT_FALSE(s.edit->isReadOnly());
    r.close();
    // A closed dataset makes the control read-only and empty; reopening brings back both the text
    // and writing.
    EXPECT_TRUE(s.edit->isReadOnly());
    EXPECT_EQ(QString(), s.edit->text());
    r.open();
    EXPECT_FALSE(s.edit->isReadOnly());
    EXPECT_EQ(QStringLiteral("ALFA SA"), s.edit->text());
}

TEST_F(DbEditTest, FollowsTheDatasetsRowAndValues)
{
    engine::Dataset& r = registry();
    Screen s(r, QStringLiteral("Razon_Social_R"));
    EXPECT_EQ(QStringLiteral("ALFA SA"), s.edit->text());
    r.next();
    EXPECT_EQ(QStringLiteral("BETA SRL"), s.edit->text());
    r.edit();
    field(r, "Razon_Social_R").setValue(QStringLiteral("BETA NUEVA"));
    EXPECT_EQ(QStringLiteral("BETA NUEVA"), s.edit->text());
    r.cancel();
    EXPECT_EQ(QStringLiteral("BETA SRL"), s.edit->text());
    // A new row has no value, so the text is cleared.
    r.insert();
    EXPECT_EQ(QString(), s.edit->text());
}

TEST_F(DbEditTest, TypingIntoAnEmptyTableStartsTheRow)
{
    engine::Dataset& agent = table(QStringLiteral("Agente.DB"));
    ASSERT_TRUE(agent.isEmpty());
    Screen s(agent, QStringLiteral("Razon_Social"));
    s.edit->setCharCase(CharCase::Upper);
    showActive(s.window);
    tabInto(*s.edit);
    QTest::keyClicks(s.edit, QStringLiteral("mi empresa"));
    // The first keystroke into an empty table starts a new row in Insert state.
    EXPECT_EQ(engine::DatasetState::Insert, agent.state());
    tabInto(*s.other);
    EXPECT_EQ(QStringLiteral("MI EMPRESA"), field(agent, "Razon_Social").asString());
}

TEST_F(DbEditTest, AFocusRequestForItsFieldFocusesIt)
{
    engine::Dataset& r = registry();
    Screen s(r, QStringLiteral("CUIT"));
    showActive(s.window);
    tabInto(*s.other);
    // A request for another field leaves the focus where it was; only the control bound to the
    // requested field takes it.
    field(r, "Razon_Social_R").focusControl();
    EXPECT_EQ(s.other, QApplication::focusWidget()) << "another field's request";
    field(r, "CUIT").focusControl();
    EXPECT_EQ(s.edit, QApplication::focusWidget());
}

TEST_F(DbEditTest, PendingTextIsGivenBeforeAnActionThatKeepsTheFocus)
{
    engine::Dataset& r = registry();
    Screen s(r, QStringLiteral("Domicilio_R"));
    showActive(s.window);
    tabInto(*s.edit);
    QTest::keyClicks(s.edit, QStringLiteral("BELGRANO 5"));
    EXPECT_TRUE(s.edit->hasPendingEdit());
    // commitPendingEdits gives pending text to the field without moving the focus and returns true
    // when it is taken.
    EXPECT_TRUE(widgets::commitPendingEdits(&s.window));
    EXPECT_EQ(QStringLiteral("BELGRANO 5"), field(r, "Domicilio_R").asString());

    field(r, "Domicilio_R").onValidate = [](engine::Field&, const QVariant&) { throw engine::Abort(); };
    QTest::keyClicks(s.edit, QStringLiteral("0"));
    // When the field refuses, it returns false and the field keeps "BELGRANO 5".
    EXPECT_FALSE(widgets::commitPendingEdits(&s.window));
    EXPECT_EQ(QStringLiteral("BELGRANO 5"), field(r, "Domicilio_R").asString());
}

} // namespace

/*
 * Checks DbComboBox bound to a text or number field. The list index follows the stored text only
 * on an exact match, and text not in the list is still shown. Typed text is checked per character
 * and given to the field only on leaving. A pick from the list is given at once. A refused text
 * brings back the stored one and keeps the focus. Nothing is written while the box is read-only or
 * the dataset is closed.
 */
#include "widget_fixture.h"

#include "platform/engine/engine_error.h"
#include "platform/engine/field.h"
#include "widgets/db_combo_box.h"

#include <QLineEdit>
#include <QVBoxLayout>

using widgets::CharCase;
using widgets::DbComboBox;

namespace {

// The trailing space in "SAN JUAN " is kept, so matching is exact: "SAN JUAN" without it finds no
// index.
const QStringList kProvinces{QStringLiteral("BUENOS AIRES"), QStringLiteral("CORDOBA"), QStringLiteral("SAN JUAN "),
                             QStringLiteral("SANTA FE")};

struct Screen {
    QWidget window;
    // The plain line edit comes first in the layout and takes the focus when the combo is left,
    // which is what gives typed text to the field.
    QLineEdit* other;
    DbComboBox* combo;
    Screen(engine::Dataset& ds, const QString& field)
    {
        auto* layout = new QVBoxLayout(&window);
        other = new QLineEdit(&window);
        combo = new DbComboBox(&ds, field, &window);
        combo->setItems(kProvinces);
        layout->addWidget(other);
        layout->addWidget(combo);
    }
};

struct DbComboBoxTest : WidgetFixture {
    engine::Field& province(engine::Dataset& r) { return r.fieldByName(QStringLiteral("Provincia")); }
};

TEST_F(DbComboBoxTest, ShowsTheStoredTextListedOrNot)
{
    engine::Dataset& r = registry();
    Screen s(r, QStringLiteral("Provincia"));
    // Before any value is set the box shows no index and no text.
    EXPECT_EQ(-1, s.combo->currentIndex());
    EXPECT_EQ(QString(), s.combo->currentText());
    const struct {
        const char* value;
        int index;
    } cases[] = {{"SAN JUAN ", 2}, {"SAN JUAN", -1}, {"TIERRA DEL FUEGO", -1}, {"CORDOBA", 1}};
    r.edit();
    for (const auto& c : cases) {
        province(r).setValue(QString::fromLatin1(c.value));
        EXPECT_EQ(c.index, s.combo->currentIndex()) << c.value;
        EXPECT_EQ(QString::fromLatin1(c.value), s.combo->currentText());
    }
    // The editor of the combo is limited to 30 characters for Provincia.
    EXPECT_EQ(30, s.combo->lineEdit()->maxLength());
}

TEST_F(DbComboBoxTest, TypedTextIsCheckedAndGivenWhenLeaving)
{
    engine::Dataset& r = registry();
    // The asterisk is excluded. Typing "la *pampa" gives "LA PAMPA" with one beep for the refused
    // '*', and the first keystroke already puts the row into Edit.
    province(r).setValidChars(QStringLiteral("*"), true);
    Screen s(r, QStringLiteral("Provincia"));
    s.combo->setCharCase(CharCase::Upper);
    showActive(s.window);
    tabInto(*s.combo);
    QTest::keyClicks(s.combo, QStringLiteral("la *pampa"));
    EXPECT_EQ(QStringLiteral("LA PAMPA"), s.combo->currentText());
    EXPECT_EQ(1, dialogs.beeps);
    EXPECT_TRUE(province(r).isNull()) << "nothing given while typing";
    EXPECT_EQ(engine::DatasetState::Edit, r.state());
    tabInto(*s.other);
    EXPECT_EQ(QStringLiteral("LA PAMPA"), province(r).asString());
    EXPECT_EQ(kProvinces.size(), s.combo->count()) << "typed text does not join the list";
}

TEST_F(DbComboBoxTest, PickingFromTheListGivesTheValueAtOnce)
{
    engine::Dataset& r = registry();
    Screen s(r, QStringLiteral("Provincia"));
    // Emitting activated stands in for a pick: index 3 gives "SANTA FE" at once and puts the row
    // into Edit.
    Q_EMIT s.combo->activated(3);
    EXPECT_EQ(QStringLiteral("SANTA FE"), province(r).asString());
    EXPECT_EQ(engine::DatasetState::Edit, r.state());

    showActive(s.window);
    tabInto(*s.combo);
    // Up moves from index 3 to index 2, whose text keeps its trailing space.
    QTest::keyClick(s.combo, Qt::Key_Up);
    EXPECT_EQ(QStringLiteral("SAN JUAN "), province(r).asString());
}

TEST_F(DbComboBoxTest, ARefusedTextShowsTheStoredOneAndKeepsTheFocus)
{
    engine::Dataset& r = registry();
    r.edit();
    province(r).setValue(QStringLiteral("CORDOBA"));
    // Only "X" is refused; the stored "CORDOBA" stays as the field value and as the shown text.
    province(r).onValidate = [](engine::Field&, const QVariant& v) {
        if (v.toString() == QLatin1String("X"))
            throw engine::Abort();
    };
    Screen s(r, QStringLiteral("Provincia"));
    showActive(s.window);
    tabInto(*s.combo);
    s.combo->lineEdit()->selectAll();
    QTest::keyClicks(s.combo, QStringLiteral("X"));
    tabInto(*s.other);
    EXPECT_EQ(QStringLiteral("CORDOBA"), province(r).asString());
    EXPECT_EQ(QStringLiteral("CORDOBA"), s.combo->currentText());
    EXPECT_EQ(s.combo, QApplication::focusWidget());
}

TEST_F(DbComboBoxTest, APickOnlyListOfYearsForANumberField)
{
    engine::Dataset& declarations = table(QStringLiteral("Anticipos.DB"));
    declarations.insert();
    DbComboBox years(&declarations, QStringLiteral("Anio"));
    // Not editable, so values come only from the list. The index maps to a year: index 1 is 2008
    // and 2030 is index 23 (2030 - 2007).
    years.setEditable(false);
    QStringList items;
    for (int y = 2007; y <= 2030; ++y)
        items << QString::number(y);
    years.setItems(items);
    EXPECT_EQ(-1, years.currentIndex());
    Q_EMIT years.activated(1);
    EXPECT_EQ(2008, declarations.fieldByName(QStringLiteral("Anio")).asInteger());
    declarations.fieldByName(QStringLiteral("Anio")).setValue(2030);
    EXPECT_EQ(23, years.currentIndex());
}

TEST_F(DbComboBoxTest, NothingChangesWhileTheDatasetIsClosedOrTheBoxReadOnly)
{
    engine::Dataset& r = registry();
    Screen s(r, QStringLiteral("Provincia"));
    // A read-only box ignores the pick and leaves the field null.
    s.combo->setReadOnly(true);
    Q_EMIT s.combo->activated(0);
    EXPECT_TRUE(province(r).isNull());
    EXPECT_TRUE(s.combo->lineEdit()->isReadOnly());
    s.combo->setReadOnly(false);
    r.close();
    // Closing the dataset makes the editor read-only even though the box was set writable. A pick
    // while closed writes nothing, as the null field after reopening shows.
    EXPECT_TRUE(s.combo->lineEdit()->isReadOnly());
    Q_EMIT s.combo->activated(0);
    r.open();
    EXPECT_TRUE(province(r).isNull());
}

} // namespace

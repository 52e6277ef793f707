/*
 * Tests DbLookupCombo, which binds to a detail line and offers rows from another dataset: choosing
 * an entry writes that row's key into the line, and changing the line's key moves the shown entry.
 * The fixture opens the person registry and the rate table as lists, then opens the detail lines
 * with two lookup fields over them and starts a new line, so each test begins with an empty line
 * in insert mode. Choices are simulated by emitting activated with a row index, except in the last
 * test, which drives the open popup with keys. The list must follow its dataset through filters
 * and through inserts made by other cursors.
 */
#include "widget_fixture.h"

#include "platform/engine/engine_error.h"
#include "platform/engine/field.h"
#include "widgets/dataset_model.h"
#include "widgets/db_lookup_combo.h"

#include <QAbstractItemView>
#include <QTableView>

using engine::FieldType;
using widgets::DbLookupCombo;

namespace {

struct DbLookupComboTest : WidgetFixture {
    engine::Dataset* persons = nullptr;
    engine::Dataset* rates = nullptr;
    engine::Dataset* lines = nullptr;

    void SetUp() override
    {
        WidgetFixture::SetUp();
        // The registry lists ALFA SA, BETA SRL and GAMMA SH in name order, the order the combo
        // shows them.
        persons = &registry();
        rates = &table(QStringLiteral("Alicuotas.DB"), QStringLiteral("CODIGO"));
        // Detail lines with the look-ups of a perception line, opened after their lists.
        lines = &table(QStringLiteral("Detalle.DB"), {}, false);
        // Razon_Social shows Razon_Social_R of the person whose CUIT matches the line's CUIT; both
        // lookup fields are added before the open call below.
        lines->addLookupField(QStringLiteral("Razon_Social"), FieldType::Text, 100, QStringLiteral("CUIT"), persons,
                              QStringLiteral("CUIT"), QStringLiteral("Razon_Social_R"));
        // CodAlic matches Cod_Alic against CODIGO and shows the code itself.
        lines->addLookupField(QStringLiteral("CodAlic"), FieldType::Text, 3, QStringLiteral("Cod_Alic"), rates,
                              QStringLiteral("CODIGO"), QStringLiteral("CODIGO"));
        lines->open();
        // The new line starts with empty fields, which is why a fresh combo shows no choice.
        lines->insert();
    }

    // Texts of the combo's entries, in list order.
    static QStringList items(const QComboBox& c)
    {
        QStringList out;
        for (int i = 0; i < c.count(); ++i)
            out << c.itemText(i);
        return out;
    }
    QString cuit() const { return lines->fieldByName(QStringLiteral("CUIT")).asString(); }
};

TEST_F(DbLookupComboTest, ChoosingANameSetsTheKeyOfTheLine)
{
    DbLookupCombo combo;
    combo.bind(lines, QStringLiteral("Razon_Social"));
    EXPECT_EQ((QStringList{QStringLiteral("ALFA SA"), QStringLiteral("BETA SRL"), QStringLiteral("GAMMA SH")}),
              items(combo));
    EXPECT_EQ(-1, combo.currentIndex()) << "a new line names nobody yet";

    // Index 1 is BETA SRL: activation writes its key to the line's CUIT, and the lookup field then
    // reads the name back.
    Q_EMIT combo.activated(1);
    EXPECT_EQ(QStringLiteral("20222222223"), cuit());
    EXPECT_EQ(QStringLiteral("BETA SRL"), lines->fieldByName(QStringLiteral("Razon_Social")).asString());
    EXPECT_EQ(1, combo.currentIndex());
    EXPECT_EQ(QStringLiteral("BETA SRL"), combo.currentText());
}

TEST_F(DbLookupComboTest, ShowsTheRowOfTheKeyTheLineHolds)
{
    DbLookupCombo combo;
    combo.bind(lines, QStringLiteral("Razon_Social"));
    // Setting the key directly, without the combo, moves the shown entry.
    lines->fieldByName(QStringLiteral("CUIT")).setValue(QStringLiteral("20333333334"));
    EXPECT_EQ(QStringLiteral("GAMMA SH"), combo.currentText());
    lines->fieldByName(QStringLiteral("CUIT")).setValue(QStringLiteral("27999999990"));
    EXPECT_EQ(-1, combo.currentIndex()) << "a CUIT that is not in the registry";
    EXPECT_EQ(QString(), combo.currentText());
}

TEST_F(DbLookupComboTest, APersonAddedToTheRegistryIsOfferedAtOnce)
{
    DbLookupCombo combo;
    combo.bind(lines, QStringLiteral("Razon_Social"));
    ASSERT_EQ(3, combo.count());

    // Added through another cursor over the registry, as the registry screen does.
    engine::Dataset& registryScreen = table(QStringLiteral("Retenido.DB"));
    // ZETA SA sorts last, so it appears at index 3.
    person(registryScreen, QStringLiteral("20444444445"), QStringLiteral("ZETA SA"));
    ASSERT_EQ(4, combo.count());
    EXPECT_EQ(QStringLiteral("ZETA SA"), combo.itemText(3));

    Q_EMIT combo.activated(3);
    EXPECT_EQ(QStringLiteral("20444444445"), cuit());
    EXPECT_EQ(QStringLiteral("ZETA SA"), combo.currentText());

    // Added to the list's own cursor in front of the current choice: the choice follows.
    person(*persons, QStringLiteral("20555555556"), QStringLiteral("AAA PRIMERO"));
    // AAA PRIMERO takes index 0, pushing ZETA SA from 3 to 4; the current index follows the key
    // instead of staying at 3.
    EXPECT_EQ(5, combo.count());
    EXPECT_EQ(QStringLiteral("ZETA SA"), combo.currentText());
    EXPECT_EQ(4, combo.currentIndex());
}

TEST_F(DbLookupComboTest, RateCodesShowCodeAndDescriptionInTenRows)
{
    DbLookupCombo combo;
    // List fields and drop-down rows are set before bind; the first list field is what the closed
    // box shows.
    combo.setListFields({QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")});
    combo.setDropDownRows(10);
    combo.bind(lines, QStringLiteral("CodAlic"));
    EXPECT_EQ(10, combo.maxVisibleItems());
    ASSERT_EQ(2, combo.listModel()->columnCount());
    ASSERT_EQ(6, combo.count());
    EXPECT_EQ(QStringLiteral("001"), combo.itemText(0)) << "the closed box shows the first list field";
    EXPECT_TRUE(combo.listModel()->data(combo.listModel()->index(0, 1)).toString().startsWith(QStringLiteral("Percepción general")));

    // Index 2 is the third code in CODIGO order, 003.
    Q_EMIT combo.activated(2);
    EXPECT_EQ(QStringLiteral("003"), lines->fieldByName(QStringLiteral("Cod_Alic")).asString());

    // The rates filtered to a period: the list follows, the choice stays when it is still valid.
    rates->setFilter(QStringLiteral("PERIODO_DESDE <= 200803 AND (PERIODO_HASTA IS NULL OR PERIODO_HASTA >= 200803)"));
    rates->setFiltered(true);
    // Two of the six codes drop out, 002 among them, so 003 moves from index 2 to index 1 and is
    // still the shown text.
    EXPECT_EQ((QStringList{QStringLiteral("001"), QStringLiteral("003"), QStringLiteral("004"), QStringLiteral("005")}),
              items(combo));
    EXPECT_EQ(QStringLiteral("003"), combo.currentText());
}

TEST_F(DbLookupComboTest, BoundToAKeyFieldWithTheListGiven)
{
    DbLookupCombo combo;
    // Binds the key field itself, naming the list dataset, its key and its list fields;
    // Razon_Social_R comes first, so names are shown and index 2 is GAMMA SH.
    combo.bind(lines, QStringLiteral("CUIT"), persons, QStringLiteral("CUIT"),
               {QStringLiteral("Razon_Social_R"), QStringLiteral("CUIT")});
    EXPECT_EQ(3, combo.count());
    Q_EMIT combo.activated(2);
    EXPECT_EQ(QStringLiteral("20333333334"), cuit());
    EXPECT_EQ(QStringLiteral("GAMMA SH"), combo.currentText());
}

TEST_F(DbLookupComboTest, ARefusedChoiceKeepsThePreviousOne)
{
    // Abort refuses without a message; EngineError refuses and shows one dialog.
    const struct {
        const char* name;
        std::function<void()> refuse;
        int messages;
    } cases[] = {
        {"silent refusal", [] { throw engine::Abort(); }, 0},
        {"engine error", [] { throw engine::EngineError(engine::kDatasetError, QStringLiteral("No")); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh inserted line per case, holding ALFA SA's CUIT, so the combo starts on index 0.
        lines->cancel();
        lines->insert();
        lines->fieldByName(QStringLiteral("CUIT")).setValue(QStringLiteral("20111111112"));
        // Refuses only GAMMA SH's CUIT, the key behind index 2.
        lines->fieldByName(QStringLiteral("CUIT")).onValidate = [&c](engine::Field&, const QVariant& v) {
            if (v.toString() == QLatin1String("20333333334"))
                c.refuse();
        };
        DbLookupCombo combo;
        combo.bind(lines, QStringLiteral("Razon_Social"));
        // Cleared just before the choice, so only messages raised by the refusal are counted.
        dialogs.shown.clear();
        Q_EMIT combo.activated(2);
        EXPECT_EQ(QStringLiteral("20111111112"), cuit());
        EXPECT_EQ(QStringLiteral("ALFA SA"), combo.currentText());
        EXPECT_EQ(size_t(c.messages), dialogs.shown.size());
        // Removed at the end because the validator holds c by reference, and c belongs to this
        // iteration.
        lines->fieldByName(QStringLiteral("CUIT")).onValidate = nullptr;
    }
}

TEST_F(DbLookupComboTest, NoChoiceWhenTheLineCannotChange)
{
    DbLookupCombo combo;
    combo.bind(lines, QStringLiteral("Razon_Social"));
    // With the combo read only, activation changes neither the line's key nor the shown entry.
    combo.setReadOnly(true);
    Q_EMIT combo.activated(0);
    EXPECT_EQ(QString(), cuit());
    EXPECT_EQ(-1, combo.currentIndex());
}

} // namespace

namespace {

TEST_F(DbLookupComboTest, TheDropDownListIsChosenFromWithTheKeyboard)
{
    QWidget window;
    // Parented to a window that is shown, so the popup and focus behave as they do on a screen.
    auto* combo = new DbLookupCombo(&window);
    combo->setListFields({QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")});
    combo->bind(lines, QStringLiteral("CodAlic"));
    // Starts on 001, so Down in the popup moves to 002.
    lines->fieldByName(QStringLiteral("Cod_Alic")).setValue(QStringLiteral("001"));
    showActive(window);
    combo->setFocus();
    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());
    auto* table = qobject_cast<QTableView*>(combo->view());
    ASSERT_NE(nullptr, table) << "two list fields drop down as columns";
    // The popup must be wide enough for both columns, with two pixels of slack.
    EXPECT_GE(table->width(), table->columnWidth(0) + table->columnWidth(1) - 2);
    QTest::keyClick(combo->view(), Qt::Key_Down);
    // Return in the popup picks the highlighted row, closes the list and writes its code to the
    // line.
    QTest::keyClick(combo->view(), Qt::Key_Return);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(QStringLiteral("002"), lines->fieldByName(QStringLiteral("Cod_Alic")).asString());
    EXPECT_EQ(QStringLiteral("002"), combo->currentText());
}

} // namespace

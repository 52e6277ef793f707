/*
 * Checks DbCheckBox bound to the Inscripto field of a Detalle.DB row that SetUp leaves inserted.
 * Stored text decides the check state, clicks write "S" or "N" or the values given to setValues,
 * read-only and refused values leave the field unchanged, and Space acts like a click.
 */
#include "widget_fixture.h"

#include "platform/engine/engine_error.h"
#include "platform/engine/field.h"
#include "widgets/db_check_box.h"

using widgets::DbCheckBox;

namespace {

struct DbCheckBoxTest : WidgetFixture {
    engine::Dataset* lines = nullptr;
    void SetUp() override
    {
        WidgetFixture::SetUp();
        lines = &table(QStringLiteral("Detalle.DB"));
        lines->insert();
    }
    engine::Field& registered() { return lines->fieldByName(QStringLiteral("Inscripto")); }
};

TEST_F(DbCheckBoxTest, ShowsTheStoredText)
{
    const struct {
        QVariant value;
        Qt::CheckState state;
        bool null;
    } cases[] = {
        {QVariant(), Qt::PartiallyChecked, true},
        {QStringLiteral("S"), Qt::Checked, false},
        {QStringLiteral("N"), Qt::Unchecked, false},
        {QStringLiteral("s"), Qt::Checked, false},
        {QStringLiteral("X"), Qt::PartiallyChecked, true},
    };
    DbCheckBox box(QStringLiteral("Inscripto"), lines, QStringLiteral("Inscripto"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        registered().setValue(c.value);
        EXPECT_EQ(c.state, box.checkState());
        EXPECT_EQ(c.null, box.isNull());
    }
}

TEST_F(DbCheckBoxTest, AClickStoresSOrN)
{
    // The row is dropped before the box is built and inserted again afterwards, so the box first
    // meets a brand-new row.
    lines->cancel();
    DbCheckBox box(QStringLiteral("Inscripto"), lines, QStringLiteral("Inscripto"));
    lines->insert();
    ASSERT_TRUE(box.isNull()) << "never set on a new line";
    const struct {
        const char* stored;
        Qt::CheckState shown;
    } clicks[] = {{"S", Qt::Checked}, {"N", Qt::Unchecked}, {"S", Qt::Checked}};
    for (const auto& c : clicks) {
        box.click();
        EXPECT_EQ(QString::fromLatin1(c.stored), registered().asString());
        EXPECT_EQ(c.shown, box.checkState());
        EXPECT_FALSE(box.isNull());
    }

    // On a stored line the first click puts it into editing.
    registered().setValue(QStringLiteral("N"));
    lines->fieldByName(QStringLiteral("Anio")).setValue(2008);
    lines->fieldByName(QStringLiteral("Anticipo")).setValue(3);
    lines->fieldByName(QStringLiteral("Rectificativa")).setValue(0);
    lines->fieldByName(QStringLiteral("Detalle_id")).setValue(1);
    lines->fieldByName(QStringLiteral("Fecha_Retencion")).setValue(QDate(2008, 3, 1));
    engine::Dataset& persons = table(QStringLiteral("Retenido.DB"));
    person(persons, QStringLiteral("20111111112"), QStringLiteral("ALFA SA"));
    engine::Dataset& declarations = table(QStringLiteral("Anticipos.DB"));
    declarations.insert();
    declarations.fieldByName(QStringLiteral("Anio")).setValue(2008);
    declarations.fieldByName(QStringLiteral("Anticipo")).setValue(3);
    declarations.fieldByName(QStringLiteral("Rectificativa")).setValue(0);
    declarations.post();
    lines->fieldByName(QStringLiteral("CUIT")).setValue(QStringLiteral("20111111112"));
    lines->post();
    ASSERT_EQ(engine::DatasetState::Browse, lines->state());
    // A click in Browse puts the row into Edit and turns the stored "N" into "S".
    box.click();
    EXPECT_EQ(engine::DatasetState::Edit, lines->state());
    EXPECT_EQ(QStringLiteral("S"), registered().asString());
}

TEST_F(DbCheckBoxTest, OtherValuesAndReadOnly)
{
    DbCheckBox box(QStringLiteral("Procesado"), lines, QStringLiteral("Procesado"));
    // The checked value comes first: from null, the first click stores "1".
    box.setValues(QStringLiteral("1"), QStringLiteral("0"));
    box.click();
    EXPECT_EQ(QStringLiteral("1"), lines->fieldByName(QStringLiteral("Procesado")).asString());
    box.setReadOnly(true);
    // While read-only the click changes neither the field nor the box.
    box.click();
    EXPECT_EQ(QStringLiteral("1"), lines->fieldByName(QStringLiteral("Procesado")).asString());
    EXPECT_EQ(Qt::Checked, box.checkState());
}

TEST_F(DbCheckBoxTest, ARefusedValueLeavesTheBoxAsItWas)
{
    registered().setValue(QStringLiteral("S"));
    // Every value is refused, so the click must leave both the stored "S" and the Checked state.
    registered().onValidate = [](engine::Field&, const QVariant&) { throw engine::Abort(); };
    DbCheckBox box(QStringLiteral("Inscripto"), lines, QStringLiteral("Inscripto"));
    box.click();
    EXPECT_EQ(QStringLiteral("S"), registered().asString());
    EXPECT_EQ(Qt::Checked, box.checkState());
}

TEST_F(DbCheckBoxTest, TheSpaceKeyTicksLikeAClick)
{
    QWidget window;
    auto* box = new DbCheckBox(QStringLiteral("Inscripto"), lines, QStringLiteral("Inscripto"), &window);
    showActive(window);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(QStringLiteral("S"), registered().asString());
}

} // namespace

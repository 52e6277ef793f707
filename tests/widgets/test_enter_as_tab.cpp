/*
 * Tests installEnterAsTab, which makes Return and Enter move focus to the next control of a screen
 * instead of reaching the dialog's default button. Screen builds a dialog whose focus chain runs
 * through a line edit, an editable combo, a check box, a default button and a second line edit.
 * The tests check that the chain wraps, skips controls that cannot take focus, leaves Enter with
 * modifiers alone, lets grids and open lists that own Enter keep it, and holds focus when a field
 * refuses the typed value. Installing twice on one screen must give the same result.
 */
#include "widget_fixture.h"

#include "platform/engine/engine_error.h"
#include "platform/engine/field.h"
#include "widgets/db_edit.h"
#include "widgets/db_grid.h"
#include "widgets/enter_as_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QAbstractItemView>
#include <QVBoxLayout>

using widgets::DbGrid;

namespace {

// A data screen: controls in tab order and a default button that Enter must not press.
struct Screen {
    QDialog dialog;
    QLineEdit* first;
    QComboBox* combo;
    QCheckBox* check;
    QPushButton* accept;
    QLineEdit* last;
    // Widgets are created in this order, which Qt follows for the default tab order; the layout
    // adds them in the same order.
    Screen()
    {
        auto* layout = new QVBoxLayout(&dialog);
        first = new QLineEdit(&dialog);
        combo = new QComboBox(&dialog);
        // Editable, so a plain Enter would normally add the typed text as a new entry, which the
        // first test rules out.
        combo->setEditable(true);
        combo->addItems({QStringLiteral("UNO"), QStringLiteral("DOS")});
        check = new QCheckBox(QStringLiteral("Inscripto"), &dialog);
        accept = new QPushButton(QStringLiteral("&Aceptar"), &dialog);
        // In a plain dialog, Return in a line edit presses this default button.
        accept->setDefault(true);
        last = new QLineEdit(&dialog);
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(combo), static_cast<QWidget*>(check),
                           static_cast<QWidget*>(accept), static_cast<QWidget*>(last)})
            layout->addWidget(w);
    }
};

using EnterAsTabTest = WidgetFixture;

TEST_F(EnterAsTabTest, EnterMovesToTheNextControlInsteadOfPressingAButton)
{
    Screen s;
    widgets::installEnterAsTab(&s.dialog);
    QSignalSpy pressed(s.accept, &QPushButton::clicked);
    showActive(s.dialog);
    const struct {
        QWidget* from;
        Qt::Key key;
        QWidget* to;
    } steps[] = {
        {s.first, Qt::Key_Return, s.combo}, {s.combo, Qt::Key_Enter, s.check}, {s.check, Qt::Key_Return, s.accept},
        {s.accept, Qt::Key_Return, s.last}, {s.last, Qt::Key_Return, s.first},
    };
    // Each step gives focus as if by Tab, then checks where one key leaves it; Return on the
    // button moves on instead of clicking it, and the last step wraps back to first.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.from->metaObject()->className());
        step.from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(step.from, step.key);
        EXPECT_EQ(step.to, QApplication::focusWidget());
    }
    EXPECT_EQ(0, pressed.count());
    EXPECT_TRUE(s.dialog.isVisible());
    EXPECT_EQ(2, s.combo->count()) << "Enter did not add the typed text to the list";

    // Without it the same Enter presses the default button.
    Screen plain;
    QSignalSpy plainPressed(plain.accept, &QPushButton::clicked);
    showActive(plain.dialog);
    plain.first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(plain.first, Qt::Key_Return);
    EXPECT_EQ(1, plainPressed.count());
}

TEST_F(EnterAsTabTest, SkipsDisabledAndHiddenControlsAndLeavesModifiedEnterAlone)
{
    Screen s;
    widgets::installEnterAsTab(&s.dialog);
    // The disabled combo and the hidden check box drop out of the chain, so Return from first
    // lands on accept.
    s.combo->setEnabled(false);
    s.check->hide();
    showActive(s.dialog);
    s.first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(s.first, Qt::Key_Return);
    EXPECT_EQ(s.accept, QApplication::focusWidget());
    s.first->setFocus(Qt::TabFocusReason);
    // With Control held, Return is not turned into a move, so focus stays on first.
    QTest::keyClick(s.first, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(s.first, QApplication::focusWidget());
}

TEST_F(EnterAsTabTest, AGridThatOwnsEnterKeepsIt)
{
    engine::Dataset& r = registry();
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* grid = new DbGrid(&dialog);
    grid->addColumn(QStringLiteral("Razon_Social_R"));
    grid->setDataset(&r);
    auto* after = new QLineEdit(&dialog);
    layout->addWidget(grid);
    layout->addWidget(after);
    widgets::installEnterAsTab(&dialog);
    QSignalSpy enter(grid, &DbGrid::enterPressed);
    showActive(dialog);

    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Return);
    // At its default Enter setting the grid passes Return to the screen, so focus moves to the
    // edit after it.
    EXPECT_EQ(after, QApplication::focusWidget()) << "a grid that leaves Enter to the screen";

    // In Signal mode the grid keeps Return: focus stays and enterPressed fires once.
    grid->setEnterKey(DbGrid::EnterKey::Signal);
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid, QApplication::focusWidget());
    EXPECT_EQ(1, enter.count());
}

TEST_F(EnterAsTabTest, ARefusedValueKeepsTheFocusOnEnter)
{
    engine::Dataset& r = registry();
    // Every value offered to CUIT is refused silently.
    r.fieldByName(QStringLiteral("CUIT")).onValidate = [](engine::Field&, const QVariant&) { throw engine::Abort(); };
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* cuit = new widgets::DbEdit(&r, QStringLiteral("CUIT"), &dialog);
    auto* name = new widgets::DbEdit(&r, QStringLiteral("Razon_Social_R"), &dialog);
    layout->addWidget(cuit);
    layout->addWidget(name);
    widgets::installEnterAsTab(&dialog);
    showActive(dialog);
    cuit->setFocus(Qt::TabFocusReason);
    // Typing 1 makes a pending edit; Return tries to store it, and the refusal keeps focus on the
    // edit while the field keeps 20111111112.
    QTest::keyClicks(cuit, QStringLiteral("1"));
    QTest::keyClick(cuit, Qt::Key_Return);
    EXPECT_EQ(cuit, QApplication::focusWidget());
    EXPECT_EQ(QStringLiteral("20111111112"), r.fieldByName(QStringLiteral("CUIT")).asString());
    // The old value shown again is not a change: Enter moves on.
    EXPECT_FALSE(cuit->hasPendingEdit());
    QTest::keyClick(cuit, Qt::Key_Return);
    EXPECT_EQ(name, QApplication::focusWidget());
}

TEST_F(EnterAsTabTest, AnOpenListKeepsItsEnter)
{
    Screen s;
    widgets::installEnterAsTab(&s.dialog);
    showActive(s.dialog);
    s.combo->setFocus(Qt::TabFocusReason);
    // With the popup open, Return belongs to the list: it picks DOS and closes the popup without
    // moving focus.
    s.combo->showPopup();
    ASSERT_TRUE(s.combo->view()->isVisible());
    QTest::keyClick(s.combo->view(), Qt::Key_Down);
    QTest::keyClick(s.combo->view(), Qt::Key_Return);
    EXPECT_FALSE(s.combo->view()->isVisible());
    EXPECT_EQ(QStringLiteral("DOS"), s.combo->currentText()) << "Enter chose the entry";
    EXPECT_EQ(s.combo, QApplication::focusWidget());
}

TEST_F(EnterAsTabTest, InstalledOncePerScreen)
{
    QDialog dialog;
    EXPECT_EQ(widgets::installEnterAsTab(&dialog), widgets::installEnterAsTab(&dialog));
}

} // namespace

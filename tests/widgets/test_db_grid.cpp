/*
 * Exercises DbGrid over engine datasets: each test binds a dataset through setDataset, then checks
 * the DatasetModel the grid exposes and the grid's current index against the dataset's current
 * record. RowReads hooks SQLite statement tracing to count single-row reads, so the large-table
 * test can show that opening and jumping to the end stay far below one read per row. DbGridTest
 * adds a bulk loader that writes rows below the dataset layer and a helper for the three columns
 * most tests use. Movement goes both ways: moving the dataset moves the selection, and clicks or
 * keys on the grid move the dataset.
 */
#include "widget_fixture.h"

#include "platform/engine/field.h"
#include "widgets/db_grid.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <sqlcipher/sqlite3.h>

using widgets::DatasetModel;
using widgets::DbGrid;

namespace {

// Counts the rows the session reads one by one (the engine reads a row by its rowid).
struct RowReads {
    // Registers onStatement for statement-start events on this connection, with this object as the
    // context pointer; SQLite keeps one trace callback per connection, so a second RowReads on the
    // same connection would replace the first.
    explicit RowReads(sqlite3* db) : db_(db) { sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &RowReads::onStatement, this); }
    // A zero mask unregisters the callback, so SQLite no longer calls back into a destroyed
    // object.
    ~RowReads() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    // For SQLITE_TRACE_STMT the last argument is the statement's SQL text; the statement pointer
    // argument is not used.
    static int onStatement(unsigned, void* self, void*, void* sql)
    {
        // Matches by substring, so any statement containing the rowid lookup counts once each time
        // it starts running.
        if (std::strstr(static_cast<const char*>(sql), "WHERE rowid = ?"))
            ++static_cast<RowReads*>(self)->count;
        return 0;
    }
    sqlite3* db_;
    // Starts at zero when the object is built, so reads made before that, such as the bulk load,
    // are not counted.
    int count = 0;
};

struct DbGridTest : WidgetFixture {
    // `n` persons written straight into the table in one transaction, named in their order.
    void manyPersons(int n)
    {
        const QString file = QStringLiteral("Retenido.DB");
        // The returned name is used both as schema and as table name, hence the doubled quoted
        // identifier in the INSERT.
        const QString schema = session->acquire(file);
        {
            // One transaction keeps the whole load to a single commit.
            engine::Transaction t(*session);
            sqlite3_stmt* st = session->prepare(
                QStringLiteral("INSERT INTO \"%1\".\"%1\" (CUIT, Razon_Social_R, CodigoPostal) VALUES (?, ?, ?)").arg(schema));
            for (int i = 0; i < n; ++i) {
                // Example: i = 99999 gives CUIT 20000099999 and name PERSONA 099999, the values
                // the large-table test reads back; zero padding to six digits makes name order
                // equal insertion order.
                const QByteArray cuit = QByteArray::number(20000000000LL + i);
                const QByteArray name = QStringLiteral("PERSONA %1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since cuit and name are destroyed
                // at the end of each iteration.
                sqlite3_bind_text(st, 1, cuit.constData(), int(cuit.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
                // Postal codes cycle through 1000..9999; i = 99999 gives 1000 + 999 = 1999.
                sqlite3_bind_int(st, 3, 1000 + i % 9000);
                ASSERT_EQ(SQLITE_DONE, sqlite3_step(st));
                // Reset lets the same prepared statement run again; the next iteration rebinds all
                // three parameters.
                sqlite3_reset(st);
            }
            t.commit();
        }
        // Runs after the transaction's scope has closed, so it follows the commit; the release
        // below balances the acquire at the start.
        session->touch(schema);
        session->release(file);
    }

    // Name with a title, CUIT right aligned, postal code with width 60, which the formats test
    // checks.
    static void registryColumns(DbGrid& g)
    {
        g.addColumn(QStringLiteral("Razon_Social_R"), QStringLiteral("Razon Social"));
        g.addColumn(QStringLiteral("CUIT"), QStringLiteral("CUIT"), 0, Qt::AlignRight | Qt::AlignVCenter);
        g.addColumn(QStringLiteral("CodigoPostal"), QStringLiteral("C.P."), 60);
    }
};

TEST_F(DbGridTest, AHundredThousandRowsOpenWithoutReadingThemAll)
{
    manyPersons(100000);
    engine::Dataset& r = table(QStringLiteral("Retenido.DB"), QStringLiteral("Razon_Social_R"));
    // Counting starts after the load and after the dataset is opened, so only reads caused by the
    // grid and the jump below count against the 500 limit, out of 100,000 rows.
    RowReads reads(session->connection());
    DbGrid grid;
    registryColumns(grid);
    grid.resize(600, 300);
    grid.setDataset(&r);
    showActive(grid);

    DatasetModel* m = grid.datasetModel();
    ASSERT_EQ(100000, m->rowCount());
    EXPECT_EQ(QStringLiteral("PERSONA 099999"), m->data(m->index(99999, 0)).toString());
    EXPECT_EQ(QStringLiteral("20000099999"), m->data(m->index(99999, 1)).toString());
    grid.scrollToBottom();
    QApplication::processEvents();
    // Moving the dataset to its last record must move the grid's current row to 99999; events are
    // processed after each step so the view can react.
    r.last();
    QApplication::processEvents();
    EXPECT_EQ(99999, grid.currentIndex().row());
    EXPECT_EQ(QStringLiteral("PERSONA 099999"), r.fieldByName(QStringLiteral("Razon_Social_R")).asString());
    // The view read the rows it showed, not the table.
    EXPECT_LT(reads.count, 500);
}

TEST_F(DbGridTest, CellsUseTheFieldFormatsAndTheColumnTitles)
{
    engine::Dataset& r = registry();
    r.fieldByName(QStringLiteral("CodigoPostal")).displayFormat = QStringLiteral("#,##0");
    r.fieldByName(QStringLiteral("Domicilio_R")).displayLabel = QStringLiteral("Domicilio");
    DbGrid grid;
    registryColumns(grid);
    grid.addColumn(QStringLiteral("Domicilio_R"));
    grid.setDataset(&r);
    DatasetModel* m = grid.datasetModel();
    ASSERT_EQ(4, m->columnCount());
    // The first row holds 1234: the display role goes through the field's #,##0 format, while
    // ValueRole returns the raw integer.
    EXPECT_EQ(QStringLiteral("1 234"), m->data(m->index(0, 2)).toString());
    EXPECT_EQ(QVariant(qlonglong(1234)), m->data(m->index(0, 2), DatasetModel::ValueRole));
    // The numeric column aligns right without the column asking for it; the text name column
    // aligns left.
    EXPECT_TRUE(Qt::Alignment(m->data(m->index(0, 2), Qt::TextAlignmentRole).toInt()) & Qt::AlignRight);
    EXPECT_TRUE(Qt::Alignment(m->data(m->index(0, 0), Qt::TextAlignmentRole).toInt()) & Qt::AlignLeft);
    EXPECT_EQ(QStringLiteral("Razon Social"), m->headerData(0, Qt::Horizontal).toString());
    // Domicilio_R is added without a title, so its header, the fourth after the three from
    // registryColumns, falls back to the displayLabel set above.
    EXPECT_EQ(QStringLiteral("Domicilio"), m->headerData(3, Qt::Horizontal).toString()) << "the field's label";
    EXPECT_EQ(60, grid.columnWidth(2));
    EXPECT_GT(grid.columnWidth(0), grid.columnWidth(2)) << "a 50-character name is wider than a number";
    // The grid is a read-only browser selecting one whole row at a time; cells cannot be edited in
    // place.
    EXPECT_EQ(QHeaderView::Interactive, grid.horizontalHeader()->sectionResizeMode(0));
    EXPECT_EQ(QAbstractItemView::SelectRows, grid.selectionBehavior());
    EXPECT_EQ(QAbstractItemView::SingleSelection, grid.selectionMode());
    EXPECT_EQ(QAbstractItemView::NoEditTriggers, grid.editTriggers());
}

TEST_F(DbGridTest, TheSelectedRowIsTheDatasetsCurrentRow)
{
    engine::Dataset& r = registry();
    DbGrid grid;
    registryColumns(grid);
    grid.resize(600, 300);
    grid.setDataset(&r);
    showActive(grid);
    EXPECT_EQ(0, grid.currentIndex().row());

    // Records count from zero: record 2 is the third row, and the selection holds exactly that
    // row.
    r.setRecNo(2);
    EXPECT_EQ(2, grid.currentIndex().row());
    EXPECT_EQ(QList<int>{2}, [&] {
        QList<int> rows;
        for (const QModelIndex& i : grid.selectionModel()->selectedRows())
            rows << i.row();
        return rows;
    }());

    const QModelIndex second = grid.datasetModel()->index(1, 0);
    // Clicking the second row moves the dataset to record 1, BETA SRL in name order; Down then
    // moves it to record 2.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(second).center());
    EXPECT_EQ(1, r.recNo());
    EXPECT_EQ(QStringLiteral("BETA SRL"), r.fieldByName(QStringLiteral("Razon_Social_R")).asString());

    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(2, r.recNo());
}

TEST_F(DbGridTest, FollowsRowsAddedChangedAndDeleted)
{
    engine::Dataset& r = registry();
    DbGrid grid;
    registryColumns(grid);
    grid.setDataset(&r);
    DatasetModel* m = grid.datasetModel();

    // AAA PRIMERO sorts before ALFA SA, so the new row lands at index 0 and the rows become AAA,
    // ALFA, BETA, GAMMA.
    person(r, QStringLiteral("20444444445"), QStringLiteral("AAA PRIMERO"));
    ASSERT_EQ(4, m->rowCount());
    EXPECT_EQ(QStringLiteral("AAA PRIMERO"), m->data(m->index(0, 0)).toString());
    EXPECT_EQ(0, grid.currentIndex().row()) << "the stored row is current, in name order";

    // Record 2 is now BETA SRL; while it is edited the model shows the unsaved value, and cancel
    // brings back the stored one.
    r.setRecNo(2);
    r.edit();
    r.fieldByName(QStringLiteral("Razon_Social_R")).setValue(QStringLiteral("BETA CAMBIADA"));
    EXPECT_EQ(QStringLiteral("BETA CAMBIADA"), m->data(m->index(2, 0)).toString()) << "the value being typed";
    r.cancel();
    EXPECT_EQ(QStringLiteral("BETA SRL"), m->data(m->index(2, 0)).toString());

    // Deleting BETA leaves three rows, with GAMMA SH moving up to index 2.
    r.del();
    ASSERT_EQ(3, m->rowCount());
    EXPECT_EQ(QStringLiteral("GAMMA SH"), m->data(m->index(2, 0)).toString());

    // Another cursor over the same table changes it: the grid sees it too.
    engine::Dataset& other = table(QStringLiteral("Retenido.DB"));
    person(other, QStringLiteral("20555555556"), QStringLiteral("ZETA SA"));
    EXPECT_EQ(4, m->rowCount());

    // A closed dataset leaves the model with no rows.
    r.close();
    EXPECT_EQ(0, m->rowCount());
}

TEST_F(DbGridTest, WhileARowIsInsertedTheCurrentRowStillShowsItsValues)
{
    engine::Dataset& r = registry();
    DbGrid grid;
    registryColumns(grid);
    grid.setDataset(&r);
    DatasetModel* m = grid.datasetModel();
    r.setRecNo(1);
    // Record 1 is BETA SRL; the pending row's typed name must not appear in its place, before or
    // after cancel.
    r.insert();
    r.fieldByName(QStringLiteral("Razon_Social_R")).setValue(QStringLiteral("NUEVA"));
    EXPECT_EQ(QStringLiteral("BETA SRL"), m->data(m->index(1, 0)).toString());
    r.cancel();
    EXPECT_EQ(QStringLiteral("BETA SRL"), m->data(m->index(1, 0)).toString());
}

TEST_F(DbGridTest, DoubleClickAndEnter)
{
    engine::Dataset& r = registry();
    DbGrid grid;
    registryColumns(grid);
    grid.resize(600, 300);
    grid.setDataset(&r);
    showActive(grid);
    QSignalSpy doubleClicked(&grid, &DbGrid::recordDoubleClicked);
    QSignalSpy enter(&grid, &DbGrid::enterPressed);

    const QModelIndex third = grid.datasetModel()->index(2, 0);
    // A double click: the first click's press and release, then the double-click event.
    const QPoint at = grid.visualRect(third).center();
    // The click lands on the centre of row 2, so the dataset ends on record 2.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(1, doubleClicked.count());
    EXPECT_EQ(2, r.recNo());

    grid.setEnterKey(DbGrid::EnterKey::Signal);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(1, enter.count());

    // Enter as Tab within the grid: next column, then the first column of the next row.
    r.first();
    // NextCell walks the three columns: Return to column 1, Enter to column 2, then Return wraps
    // to row 1, column 0, moving the dataset with it; no enterPressed is emitted, so the count
    // stays 1.
    grid.setEnterKey(DbGrid::EnterKey::NextCell);
    grid.setCurrentIndex(grid.datasetModel()->index(0, 0));
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(1, grid.currentIndex().column());
    QTest::keyClick(&grid, Qt::Key_Enter);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(0, grid.currentIndex().column());
    EXPECT_EQ(1, grid.currentIndex().row());
    EXPECT_EQ(1, r.recNo());
    EXPECT_EQ(1, enter.count());
}

} // namespace

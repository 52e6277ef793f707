#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace engine {

enum class FieldType { AutoInc, Int16, Int32, Float, Text, Date, Memo };

// A stored column of a table file.
struct FieldDef {
    QString name;
    FieldType type;
    int size = 0; // characters, for Text
    bool required = false;
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool unique = false;
};

// One table file: `fileName` is the file in the database folder ("Detalle.DB"); the table
// inside is named like the file without its extension.
struct TableDef {
    QString fileName;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;

    QString tableName() const { return fileName.section(QLatin1Char('.'), 0, 0); }
};

// A referential link: rows of `detailFile` name a row of `masterFile`. The store refuses to
// delete a master row, or to change its key, while detail rows refer to it (9734), and refuses
// a detail row whose master does not exist (9733).
struct LinkDef {
    QString name;
    QString detailFile;
    QStringList detailFields;
    QString masterFile;
    QStringList masterFields;
};

} // namespace engine

#pragma once

#include <QCheckBox>

namespace engine {
class Dataset;
class DataSource;
class Field;
} // namespace engine

namespace widgets {

class FieldLink;

// A check box bound to a field holding one of two texts ("S" ticked, "N" cleared by default).
// An empty field (or a text that is neither) shows the box partly checked: it has not been set
// yet. A click stores the other value at once: from empty or cleared it ticks, from ticked it
// clears; the box never goes back to "not set" by itself.
class DbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget* parent = nullptr);
    DbCheckBox(const QString& text, engine::Dataset* dataset, const QString& fieldName, QWidget* parent = nullptr);

    void bind(engine::Dataset* dataset, const QString& fieldName);
    void bind(const engine::DataSource& source, const QString& fieldName);
    engine::Dataset* dataset() const;
    engine::Field* field() const;

    // The texts stored for ticked and cleared; compared without regard to letter case.
    void setValues(const QString& checked, const QString& unchecked);
    const QString& checkedValue() const { return checked_; }
    const QString& uncheckedValue() const { return unchecked_; }

    // True when the field holds neither value (never set).
    bool isNull() const { return null_; }

    void setReadOnly(bool on);
    bool isReadOnly() const { return readOnly_; }

protected:
    void nextCheckState() override;
    bool hitButton(const QPoint& pos) const override;

private:
    void refresh();
    bool canChange() const;

    FieldLink* link_;
    QString checked_ = QStringLiteral("S");
    QString unchecked_ = QStringLiteral("N");
    bool null_ = true;
    bool readOnly_ = false;
    bool refreshing_ = false;
};

} // namespace widgets

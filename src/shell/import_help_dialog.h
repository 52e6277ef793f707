#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// "Ayuda": what each error number reported by the declaration import means and what to do.
class TAyCarga : public QDialog {
    Q_OBJECT
public:
    explicit TAyCarga(QWidget* parent = nullptr);

    // The lines of the list, in order.
    static QStringList lineas();

    QListWidget* ListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

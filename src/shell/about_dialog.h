#pragma once

#include <QDialog>

class QPushButton;

// "Acerca de": the program's name, regulation and version, with its picture and icon.
class TOKBottomDlg : public QDialog {
    Q_OBJECT
public:
    explicit TOKBottomDlg(QWidget* parent = nullptr);

    static QString version(); // "Version 2.3"

    QPushButton* OKBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

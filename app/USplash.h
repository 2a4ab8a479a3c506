#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TBevel;
class TImage;

// The splash: the language choice, then the loading progress while the tree loads.
class TformSplash : public QWidget {
    Q_OBJECT

public:
    TformSplash();

    // The done flag: 0 until the tree has loaded, then 1.
    int Tag() const { return fTag; }
    void setTag(int tag) { fTag = tag; }

    void FormCreate();
    void btnOkClick();
    // The load step: the catalogue, the chosen frame's start, then the frame in view.
    void tmrSplashTimer();

    QTimer* tmrSplash;
    QWidget* Panel1;
    TImage* imgHeader;
    TImage* Image1;
    QLabel* Label1;
    QLabel* Label2;
    TBevel* Bevel4;
    QLabel* lblProject;
    TBevel* Bevel2;
    QLabel* lblright;
    TBevel* Bevel1;
    QLabel* lblLoading;
    QProgressBar* progressInitialize;
    QLabel* lblAoutLang;
    QComboBox* cmbLanguage;
    QPushButton* btnOk;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int fTag = 0;
};

extern TformSplash* formSplash;

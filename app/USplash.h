#pragma once

#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TBevel;
struct TDataset;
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
    // Names data that is not the official classification by its own name.
    void nameDataset(const std::optional<TDataset>& dataset);
    // Starts the load step once; pressed again while loading, it does nothing.
    void btnOkClick();
    // The load step: the catalogue, the chosen frame's start, then the frame in view. It
    // runs once; any error that ends it ends the program with a message and status 1.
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
    // Closing the splash (the window manager's close) ends the program with status 0.
    void closeEvent(QCloseEvent* event) override;

private:
    // Where the splash stands: the language being chosen, Ok pressed with the load step
    // still to run, the load step run.
    enum class TSplashState { Choosing, LoadPending, Loaded };

    void loadStep();
    void endStartUp(const QString& text, const QString& reason = {});

    int fTag = 0;
    TSplashState fState = TSplashState::Choosing;
};

extern TformSplash* formSplash;

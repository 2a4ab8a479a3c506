#pragma once

#include <QWidget>
#include <memory>
#include <optional>

class TImage;
struct TDataset;
class TformAbout1;
class TformSplash;
class TframeArabic;
class TframeEnglish;

// The main window: it holds both workspace frames and comes on screen only once the
// classification tree has loaded under the splash.
class TformMainAr : public QWidget {
    Q_OBJECT

public:
    TformMainAr();
    ~TformMainAr() override;

    // The start-up wait: shows the splash and serves events until the tree has loaded
    // (true) or the program has been asked to end (false).
    bool FormShow();
    // Closes the main window, which ends the program.
    void closeForm();
    // The first showing runs FormShow, and shows the window only when it succeeds.
    void setVisible(bool visible) override;
    // Connects what both frames signal: the load to the splash, About to the About
    // window, Close to this window.
    void connectFrames(TformSplash& splash, TformAbout1& about);

    TframeArabic* frameArabic;
    TframeEnglish* frameEnglish1;
    TImage* imgHeader;
    TImage* Image1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The windows name the data to be opened, read from the database before the splash.
    void nameDataset(const std::optional<TDataset>& dataset);

    bool fShownBefore = false;
};

// The program's three windows, made hidden in start-up order, connected, and known
// through their globals while they live.
class TWindows {
public:
    TWindows();
    ~TWindows();
    TWindows(const TWindows&) = delete;
    TWindows& operator=(const TWindows&) = delete;

private:
    std::unique_ptr<TformMainAr> fMain;
    std::unique_ptr<TformSplash> fSplash;
    std::unique_ptr<TformAbout1> fAbout;
};

extern TformMainAr* formMainAr;

#pragma once

#include <QDialog>

class TBevel;
class TImage;
class TLabel;
class TPanel;

// The About window: the product title and the credits, with two links. A click almost
// anywhere on it closes it; the links open their web address and leave it open.
class TformAbout1 : public QDialog {
    Q_OBJECT

public:
    // Where the two links lead: the occupation data and the classification it follows.
    static const QString kAddressA;
    static const QString kAddressB;

    TformAbout1();

    // Shows the window and returns once it has been closed. The first showing centres
    // it over the main window, inside the desktop; later ones keep that place.
    void showModally();

    void FormClick();
    void Panel1Click();
    void Label1Click();
    void Label2Click();
    void Label4Click();

    TPanel* Panel1;
    TImage* Image1;
    TImage* imgHeader;
    TLabel* lblHeader;
    TLabel* Label3;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TBevel* Bevel2;
    TBevel* Bevel1;
    TBevel* Bevel3;
    TImage* Image2;
    TLabel* Label1;
    TImage* Image3;
    TLabel* Label2;
    TLabel* Label4;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool fPlaced = false;
};

extern TformAbout1* formAbout1;

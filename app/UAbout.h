#pragma once

#include <QDialog>
#include <optional>

class TBevel;
struct TDataset;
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
    // The data open: its source on the data line (the link leads to its address, if any), and
    // below the credits its name, version and terms. Nothing changes without a dataset.
    void showDataset(const std::optional<TDataset>& dataset);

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
    // Shown only for a database that names its data.
    TBevel* bvlDataset;
    TLabel* lblDataset;
    TLabel* lblAttribution;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool fPlaced = false;
    QString fDataAddress = kAddressB;
};

extern TformAbout1* formAbout1;

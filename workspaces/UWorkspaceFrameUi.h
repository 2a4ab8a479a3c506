#pragma once

#include "classification/UCrossRef.h"
#include "classification/UOccupation.h"
#include "core/USettings.h"
#include "widgets/UStringGrid.h"

#include <QHash>
#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TImage;
class TLabel;
class TPanel;
class TTreeView;
class TCodeTitlesPage;

// What sets one workspace frame apart from the other: its direction, its captions, the
// names of the few controls that differ, and the column order of its grids.
struct TFrameDesign {
    // A side button: its control name and caption.
    struct TSideButton {
        QString name;
        QString caption;
    };

    Qt::LayoutDirection direction;
    QString banner;
    QString pageControlName;
    std::array<QString, 4> pageCaptions;
    // Browse, Search, ASCO to ISCO, ISCO to ASCO, About, Close.
    std::array<TSideButton, 6> sideButtons;
    bool sideColumnBevel;
    // The caption of every other control that has one, by control name.
    QHash<QString, QString> captions;
    std::array<QString, 4> searchHeaderKeys;
    TRecordRows<TOccupation>::TColumns searchColumns;
    std::array<QString, 4> crossReferenceHeaderKeys;
    TRecordRows<TCrossReference>::TColumns crossReferenceColumns;
    // The English frame sets the application title while it is prepared.
    bool setsApplicationTitle;
    // Over data that is not the official classification: the captions that name the
    // classification, as patterns (%1 the dataset's name, %2 its short name) by control or
    // page name; and the banner's words for it, which give way to the dataset's name.
    QHash<QString, QString> datasetCaptions;
    QString bannerClassification;

    TLanguage language() const { return direction == Qt::RightToLeft ? LangArabic : LangEnglish; }
};

// The surface of a workspace frame apart from its behaviour, in the shape of a generated
// form: the controls, and setupUi, which makes, names, captions and lays them out. The
// frame binds its handlers to them.
struct TWorkspaceFrameUi {
    // The places of the side buttons.
    enum TSideButtonPlace { sbBrowse, sbSearch, sbA2I, sbI2A, sbAbout, sbClose };
    // The pages, in container order.
    enum TPage { pgView, pgSearch, pgA2I, pgI2A, pgCodeTitles };

    TPanel* Panel1 = nullptr;
    TImage* imgHeader = nullptr;
    TPanel* pnlButtons = nullptr;
    std::array<QPushButton*, 6> sideButtons{};
    QTabWidget* pageControl = nullptr;
    // The View page.
    TTreeView* treeOccupations = nullptr;
    QLineEdit* edtOccCode = nullptr;
    QLineEdit* edtOccArTitle = nullptr;
    QLineEdit* edtOccErTitle = nullptr;
    QLineEdit* edtOccFrTitle = nullptr;
    QPlainTextEdit* memOccArDesc = nullptr;
    QPlainTextEdit* memOccEnDesc = nullptr;
    QPlainTextEdit* memOccFrDesc = nullptr;
    QPlainTextEdit* memOccDetDesc = nullptr;
    // The Search page.
    QRadioButton* rdSrchCode = nullptr;
    QRadioButton* rdSrchKeyword = nullptr;
    QLineEdit* edtSrchCode = nullptr;
    QLineEdit* edtSrchTitle = nullptr;
    QLineEdit* edtSrchDesc = nullptr;
    std::array<QCheckBox*, 5> chboxLevels{};
    QPushButton* btnSearch = nullptr;
    TLabel* lblSrchStatus = nullptr;
    QComboBox* cmbOrder = nullptr;
    QRadioButton* rdOrderASC = nullptr;
    QRadioButton* rdOrderDESC = nullptr;
    TStringGrid* gridSrchResult = nullptr;
    // The two cross-reference pages.
    QLineEdit* edtA2I = nullptr;
    QPushButton* btnA2ISearch = nullptr;
    TStringGrid* gridA2I = nullptr;
    QLineEdit* edtI2A = nullptr;
    QPushButton* btnsrchI2A = nullptr;
    TStringGrid* gridI2A = nullptr;
    // The Code Titles page and its side button, below the cross-reference buttons.
    QPushButton* btnCodeTitles = nullptr;
    TCodeTitlesPage* pageCodeTitles = nullptr;

    // Makes every control on frame, as design names and captions it.
    void setupUi(QFrame* frame, const TFrameDesign& design);
};

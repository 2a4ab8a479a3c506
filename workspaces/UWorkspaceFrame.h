#pragma once

#include "classification/UCrossRef.h"
#include "classification/UOccupation.h"
#include "platform/UThread.h"
#include "widgets/UStringGrid.h"
#include "workers/USearchController.h"
#include "workers/UTreeLoader.h"

#include <QFrame>
#include <QHash>
#include <QPointer>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TCrossRefController;
class TImage;
class TLabel;
class TTreeControler;
class TTreeView;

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
};

// The working surface of the main window: the header banner, the side buttons and four
// pages (View, Search, ASCO to ISCO, ISCO to ASCO). Both language frames are this one
// surface; each states only its design and the names of its side button handlers.
class TWorkspaceFrame : public QFrame {
    Q_OBJECT

public:
    ~TWorkspaceFrame() override;

    // Opens the database, starts the tree load and makes the cross-reference queries.
    // False when it stopped after telling the user that the database cannot be used.
    bool initilaize();
    // Writes headers, widths and sort choices and fills both cross-reference grids;
    // raises what a query of that first fill raises.
    void prepare();

    // The View page.
    void treeOccupationsClick();
    // The Search page.
    void rdSrchCodeClick();
    void btnSearchClick();
    void gridSrchResultDblClick();
    static int compareSkillLevelAsc(const TOccupation& item1, const TOccupation& item2);
    static int compareSkillLevelDesc(const TOccupation& item1, const TOccupation& item2);
    // The cross-reference pages.
    void btnA2ISearchClick();
    void btnsrchI2AClick();

protected:
    TWorkspaceFrame(const TFrameDesign& design, QWidget* parent);

    // Binds the six side buttons, from Browse down to Close, to the frame's own handlers.
    template <class Frame> void bindSideButtons(Frame* frame, const std::array<void (Frame::*)(), 6>& handlers) {
        for (size_t place = 0; place < handlers.size(); ++place)
            bindClick(fSideButtons[place], [frame, handler = handlers[place]] { (frame->*handler)(); });
    }
    void showPage(int index);
    void showAbout();
    void closeProgram();

    void keyPressEvent(QKeyEvent* event) override;

private:
    void bindClick(QPushButton* button, const std::function<void()>& handler);
    void buildHeader();
    QWidget* buildSideColumn();
    QWidget* buildViewPage();
    QWidget* buildSearchPage();
    struct TCrossReferencePageNames {
        QString page, box, label, edit, button, grid;
    };
    QWidget* buildCrossReferencePage(const TCrossReferencePageNames& names, QLineEdit*& edit, QPushButton*& button,
                                     TStringGrid*& grid);
    template <class Control> Control* make(QWidget* parent, const QString& name);
    TLabel* label(QWidget* parent, const QString& name);

    void treeLoaderProgress(QObject* Sender, int percent, const QString& Status);
    void treeLoaderExit(QObject* Tree, TLoadStatus Result);
    void showOccupationDetails();
    void switchSearchMode();
    void handleSearchExit(TOccupationList SearchResult, TSearchStatus Result);
    void handleSearchProgress(QObject* Sender, int percent);
    void fillSearchResults(TOccupationList list);
    void fillA2IGrid(TCrossReferenceList list);
    void fillI2AGrid(TCrossReferenceList list);
    void fillCrossReferenceGrid(TStringGrid& grid, TCrossReferenceList list);
    QPushButton* defaultButton() const;

    const TFrameDesign fDesign;

    TImage* imgHeader = nullptr;
    std::array<QPushButton*, 6> fSideButtons{};
    QTabWidget* fPages = nullptr;
    TTreeView* treeOccupations = nullptr;
    QLineEdit* edtOccCode = nullptr;
    QLineEdit* edtOccArTitle = nullptr;
    QLineEdit* edtOccErTitle = nullptr;
    QLineEdit* edtOccFrTitle = nullptr;
    QPlainTextEdit* memOccArDesc = nullptr;
    QPlainTextEdit* memOccEnDesc = nullptr;
    QPlainTextEdit* memOccFrDesc = nullptr;
    QPlainTextEdit* memOccDetDesc = nullptr;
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
    QLineEdit* edtA2I = nullptr;
    QPushButton* btnA2ISearch = nullptr;
    TStringGrid* gridA2I = nullptr;
    QLineEdit* edtI2A = nullptr;
    QPushButton* btnsrchI2A = nullptr;
    TStringGrid* gridI2A = nullptr;

    std::unique_ptr<TTreeControler> occupationTreeController;
    std::unique_ptr<TCrossRefController> crossRefController;
    // The search started last; only its outcome is shown.
    QPointer<TSearch> searchController;
    quint64 fSearchGeneration = 0;
    // Declared after the controllers: running searches stop before the queries go.
    TWorkerSet fSearches;
};

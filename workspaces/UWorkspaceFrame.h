#pragma once

#include "classification/UDataset.h"
#include "workers/USearchController.h"
#include "workers/UTreeLoader.h"
#include "workspaces/UWorkspaceFrameUi.h"

#include <QFrame>
#include <QPointer>
#include <functional>
#include <memory>

class TCrossRefController;
class TTreeControler;

// The working surface of the main window: the header banner, the side buttons and four
// pages (View, Search, ASCO to ISCO, ISCO to ASCO). Both language frames are this one
// surface; each states only its design and the names of its side button handlers. What
// reaches beyond the frame (the load's progress and end, About and Close) it signals; the
// window that owns it connects.
class TWorkspaceFrame : public QFrame, protected TWorkspaceFrameUi {
    Q_OBJECT

public:
    ~TWorkspaceFrame() override;

    // Opens the database, starts the tree load and makes the cross-reference queries.
    // False when it stopped after telling the user that the database cannot be used.
    bool initilaize();
    // Writes headers, widths and sort choices and fills both cross-reference grids;
    // raises what a query of that first fill raises.
    void prepare();
    // Names the data to be opened where the frame would otherwise name the official
    // classification: the captions and the banner now, the catalogue's texts in prepare.
    void nameDataset(const std::optional<TDataset>& dataset);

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
    // The Code Titles page.
    void btnCodeTitlesClick();
    // Whether the program may close now: false when the user chose to keep work not yet saved.
    bool mayClose();

signals:
    // The tree load has got to percent (0 to 100); the frame then lets pending events run.
    void loadProgress(int percent);
    // The tree has loaded completely. A load that fails ends the program instead.
    void loadSucceeded();
    // The About button was pressed: the About window shows modally before the emit returns.
    void aboutRequested();
    // The Close button was pressed: the program ends.
    void closeRequested();

protected:
    TWorkspaceFrame(const TFrameDesign& design, QWidget* parent);

    // Binds the six side buttons, from Browse down to Close, to the frame's own handlers.
    template <class Frame> void bindSideButtons(Frame* frame, const std::array<void (Frame::*)(), 6>& handlers) {
        for (size_t place = 0; place < handlers.size(); ++place)
            bindClick(sideButtons[place], [frame, handler = handlers[place]] { (frame->*handler)(); });
    }
    // Shows a page and marks its side button.
    void showPage(TPage page);
    // Shows a page for the user, the focus in its first input.
    void openPage(TPage page);
    void showAbout();
    void closeProgram();

    void keyPressEvent(QKeyEvent* event) override;

private:
    void bindHandlers();
    // Ctrl+1 to Ctrl+5 open the pages; their side buttons show which page is open.
    void bindPageKeys();
    // The side column, then the pages' controls in reading order, About and Close last.
    void orderTabStops();
    QPushButton* pageButton(TPage page) const;
    QWidget* firstInput(TPage page) const;
    void bindClick(QPushButton* button, const std::function<void()>& handler);

    void treeLoaderProgress(QObject* Sender, int percent, const QString& Status);
    void treeLoaderExit(QObject* Tree, TLoadStatus Result);
    void showOccupationDetails();
    void switchSearchMode();
    void handleSearchExit(TOccupationList SearchResult, TSearchStatus Result);
    void handleSearchProgress(QObject* Sender, int percent);
    void fillSearchResults(TOccupationList list);
    // Orders the hits by the sort choice and direction of the moment.
    void sortSearchResults(TOccupationList& list) const;
    // Orders the hits shown again, when the sort choice or direction changes.
    void resortSearchResults();
    void setCodeColumns();
    // Names, in the frame's language, the controls that no caption or label names.
    void nameControlsForReaders();
    void fillA2IGrid(TCrossReferenceList list);
    void fillI2AGrid(TCrossReferenceList list);
    void fillCrossReferenceGrid(TStringGrid& grid, TCrossReferenceList list);
    void openOccupation(int id);
    QPushButton* defaultButton() const;
    void setCaption(const QString& controlName, const QString& caption);

    const TFrameDesign fDesign;
    std::optional<TDataset> fDataset;

    std::unique_ptr<TTreeControler> occupationTreeController;
    std::unique_ptr<TCrossRefController> crossRefController;
    // The search started last; only its outcome is shown.
    QPointer<TSearch> searchController;
    quint64 fSearchGeneration = 0;
    // Declared after the controllers: running searches stop before the queries go.
    TWorkerSet fSearches;
};

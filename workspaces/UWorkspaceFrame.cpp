/*
 * Runs the workspace surface that each language frame builds from its own design. The constructor
 * lays out the controls and wires the handlers, the Ctrl+digit page keys and the Tab order. The
 * owner then calls initilaize, which opens the database and starts the tree load, and then
 * prepare, which writes headers and sort choices and fills the cross-reference grids from the
 * queries initilaize set up. A tree load that succeeds builds the Code Titles index and signals
 * loadSucceeded; any other outcome ends the program. Each search runs as a worker tagged with a
 * generation number, so only the newest one's hits reach the grid, where they are reordered in
 * place whenever the sort choice or direction changes.
 */
#include "workspaces/UWorkspaceFrame.h"

#include "classification/UCrossRefController.h"
#include "classification/UFailureReason.h"
#include "classification/UOccupationTree.h"
#include "classification/USkillLevelOrder.h"
#include "core/UMessage.h"
#include "core/USettings.h"
#include "core/UUtils.h"
#include "platform/UShownText.h"
#include "platform/UThread.h"
#include "widgets/UApplication.h"
#include "widgets/UControls.h"
#include "widgets/UMessageBox.h"
#include "widgets/UTreeView.h"
#include "workers/UTreeController.h"
#include "workspaces/UCodeTitlesPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <algorithm>
#include <string_view>

namespace {

// The sort choices of cmbOrder, in the order prepare adds them.
enum TSortChoice { scCode, scArabicTitle, scEnglishTitle, scFrenshTitle, scSkillLevel };
// The column each sort choice asks the query to sort by; the skill-level order is made
// afterwards from the hits in code order.
constexpr std::array<TOrderField, 5> kOrderFieldOfChoice{ofCode, ofArabicTitle, ofEnglishTitle, ofFrenshTitle, ofCode};

// Every page that has a button. showPage checks only the open page's button among these, and
// bindPageKeys gives each page a shortcut.
constexpr std::array kPages{TWorkspaceFrameUi::pgView, TWorkspaceFrameUi::pgSearch, TWorkspaceFrameUi::pgA2I,
                            TWorkspaceFrameUi::pgI2A, TWorkspaceFrameUi::pgCodeTitles};

// The text each sort choice but the skill level orders by.
constexpr std::array<TOccupation::TText, 4> kSortTextOfChoice{TOccupation::txCode, TOccupation::txArabicTitle,
                                                              TOccupation::txEnglishTitle, TOccupation::txFrenshTitle};

// The grid columns that show the given record texts, in the order given.
template <class Columns>
QList<int> columnsOf(const Columns& columns, std::initializer_list<typename Columns::value_type> texts) {
    // For each text, its index in columns. std::find gives end when the text is absent, which
    // makes the index equal to the column count.
    QList<int> found;
    for (const auto text : texts)
        found.append(static_cast<int>(std::find(columns.begin(), columns.end(), text) - columns.begin()));
    return found;
}

} // namespace

TWorkspaceFrame::TWorkspaceFrame(const TFrameDesign& design, QWidget* parent) : QFrame(parent), fDesign(design) {
    // The controls must exist before any connect, shortcut or Tab chain refers to them.
    setupUi(this, fDesign);
    bindHandlers();
    bindPageKeys();
    orderTabStops();
}

TWorkspaceFrame::~TWorkspaceFrame() {
    // The page's workers read the database, which goes with the controllers before the
    // page goes with the frame's children.
    pageCodeTitles->stopWorkers();
}

void TWorkspaceFrame::bindHandlers() {
    connect(treeOccupations, &TTreeView::nodeClicked, this, guarded([this] { treeOccupationsClick(); }));
    connect(rdSrchCode, &QRadioButton::clicked, this, guarded([this] { rdSrchCodeClick(); }));
    // Both mode buttons share one handler, which reads the checked button rather than the sender.
    connect(rdSrchKeyword, &QRadioButton::clicked, this, guarded([this] { rdSrchCodeClick(); }));
    bindClick(btnSearch, [this] { btnSearchClick(); });
    connect(gridSrchResult, &TStringGrid::doubleClicked, this, guarded([this] { gridSrchResultDblClick(); }));
    // A new sort choice or direction reorders the hits already shown; no query is run again.
    connect(cmbOrder, &QComboBox::currentIndexChanged, this, guarded([this] { resortSearchResults(); }));
    connect(rdOrderDESC, &QRadioButton::toggled, this, guarded([this] { resortSearchResults(); }));
    bindClick(btnA2ISearch, [this] { btnA2ISearchClick(); });
    // Every edit of the keyword reruns the cross-reference search, just as the button does.
    connect(edtA2I, &QLineEdit::textChanged, this, guarded([this] { btnA2ISearchClick(); }));
    bindClick(btnsrchI2A, [this] { btnsrchI2AClick(); });
    connect(edtI2A, &QLineEdit::textChanged, this, guarded([this] { btnsrchI2AClick(); }));
    bindClick(btnCodeTitles, [this] { btnCodeTitlesClick(); });
    // An occupation picked on the Code Titles page is opened in the tree on the View page.
    connect(pageCodeTitles, &TCodeTitlesPage::occupationOpened, this, guarded([this](int id) { openOccupation(id); }));
}

void TWorkspaceFrame::bindPageKeys() {
    // Checked by showPage, not in an exclusive group: a group would be one Tab stop.
    for (const TPage page : kPages) {
        QPushButton* button = pageButton(page);
        button->setCheckable(true);
        // The frame not in view has its shortcuts off: a hidden widget's never fire.
        auto* shortcut =
            new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(page))), this);
        // The shortcut clicks the button, so it runs the same handler a mouse click runs. Qt's
        // digit keys are consecutive, so a page value of 2 gives Key_1 + 2, which is Ctrl+3.
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
}

void TWorkspaceFrame::orderTabStops() {
    QList<QWidget*> order{sideButtons[sbBrowse],
                          sideButtons[sbSearch],
                          sideButtons[sbA2I],
                          sideButtons[sbI2A],
                          btnCodeTitles,
                          treeOccupations,
                          edtOccCode,
                          edtOccArTitle,
                          edtOccErTitle,
                          edtOccFrTitle,
                          memOccArDesc,
                          memOccEnDesc,
                          memOccFrDesc,
                          memOccDetDesc,
                          rdSrchCode,
                          edtSrchCode,
                          btnSearch,
                          rdSrchKeyword,
                          edtSrchTitle,
                          edtSrchDesc};
    // The skill-level boxes in chboxLevels order, Level 1 first.
    order.append({chboxLevels.begin(), chboxLevels.end()});
    order.append({cmbOrder, rdOrderASC, rdOrderDESC, gridSrchResult, edtA2I, btnA2ISearch, gridA2I, edtI2A, btnsrchI2A,
                  gridI2A});
    // The Code Titles page supplies the order of its own controls.
    order.append(pageCodeTitles->tabOrder());
    // Close last, so that Tab past the page buttons goes into the page, not onto Close.
    order.append({sideButtons[sbAbout], sideButtons[sbClose]});
    chainTabOrder(order);
}

QPushButton* TWorkspaceFrame::pageButton(TPage page) const {
    // Code Titles has its own button outside the side column. For every other page the button is
    // the side button at the page's value, so the first four page values must match sbBrowse to
    // sbI2A.
    return page == pgCodeTitles ? btnCodeTitles : sideButtons[static_cast<size_t>(page)];
}

QWidget* TWorkspaceFrame::firstInput(TPage page) const {
    switch (page) {
    case pgView: return treeOccupations;
    // The Search page focuses whichever field the checked mode leaves enabled.
    case pgSearch: return rdSrchCode->isChecked() ? edtSrchCode : edtSrchTitle;
    case pgA2I: return edtA2I;
    case pgI2A: return edtI2A;
    case pgCodeTitles: return pageCodeTitles->firstInput();
    }
    return nullptr;
}

void TWorkspaceFrame::bindClick(QPushButton* button, const std::function<void()>& handler) {
    connect(button, &QPushButton::clicked, this, guarded(handler));
}

bool TWorkspaceFrame::initilaize() {
    occupationTreeController = std::make_unique<TTreeControler>(&treeOccupations->Items());
    try {
        // The two failures are reported differently. A false return is shown as a database with no
        // occupation table. A thrown error is reported under MSG_ARABIC_DB_MISSING, with the file
        // and the error's reason.
        if (!occupationTreeController->initializeDatabase(settings.DatabaseFile())) {
            ShowFailure(QStringLiteral("Database could not be initialized"),
                        QStringLiteral("The database has no table named occupation."));
            return false;
        }
    } catch (const std::exception& error) {
        ShowDataFailure(QStringLiteral("MSG_ARABIC_DB_MISSING"), settings.DatabaseFile(), failureReason(error));
        return false;
    }
    // The progress and exit callbacks are set before buildTree starts the load.
    occupationTreeController->setOnProgress({this, guarded([this](QObject* Sender, int percent, const QString& Status) {
                                                 treeLoaderProgress(Sender, percent, Status);
                                             })});
    occupationTreeController->setOnExit(
        {this, guarded([this](QObject* Tree, TLoadStatus Result) { treeLoaderExit(Tree, Result); })});
    occupationTreeController->buildTree();
    crossRefController = std::make_unique<TCrossRefController>();
    // The cross-reference queries use the tree controller's database, so prepare's grid fills
    // depend on initilaize having returned true.
    crossRefController->setDatabase(occupationTreeController->Database());
    return true;
}

void TWorkspaceFrame::nameDataset(const std::optional<TDataset>& dataset) {
    // The dataset is stored even when absent or official, for prepare to name in the catalogue.
    // Only a dataset that is not official rewrites the captions and the banner.
    fDataset = dataset;
    if (!dataset || dataset->official)
        return;
    for (const auto& [name, pattern] : fDesign.datasetCaptions.asKeyValueRange())
        setCaption(name, dataset->named(pattern, fDesign.language()));
    imgHeader->loadPicture(fDesign.banner, {fDesign.bannerClassification, dataset->name(fDesign.language())});
}

void TWorkspaceFrame::setCaption(const QString& controlName, const QString& caption) {
    auto* control = findChild<QWidget*>(controlName);
    // A page name is checked first, because a tab page is a widget too; its tab text is set. A
    // name with no child also ends in qFatal, since indexOf of null gives -1 and every
    // qobject_cast of null gives null.
    if (const int page = pageControl->indexOf(control); page >= 0)
        pageControl->setTabText(page, caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(caption);
    else if (auto* box = qobject_cast<QGroupBox*>(control))
        box->setTitle(caption);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(caption);
    else
        qFatal("no control with a caption named %s", qPrintable(controlName));
}

void TWorkspaceFrame::prepare() {
    // The catalogue is renamed before any text is read from it, so every text fetched below names
    // the dataset.
    nameDatasetInCatalogue(systemMessage, fDataset, fDesign.language());
    if (fDesign.setsApplicationTitle)
        TApplication::instance()->setTitle(systemMessage.get(QStringLiteral("MSG_APP_TITLE")));
    setCodeColumns();
    // The column count of the search grid is used for all three grids. Search column 0 is 65 wide
    // and the rest 200; cross-reference columns 0 and 3 are 258 wide and the two middle ones 80.
    for (int column = 0; column < gridSrchResult->ColCount(); ++column) {
        gridSrchResult->setColWidth(column, column == 0 ? 65 : 200);
        const int crossReferenceWidth = column == 0 || column == 3 ? 258 : 80;
        gridA2I->setColWidth(column, crossReferenceWidth);
        gridI2A->setColWidth(column, crossReferenceWidth);
    }
    showPage(pgView);
    switchSearchMode();
    for (int column = 0; column < gridSrchResult->ColCount(); ++column) {
        const auto index = static_cast<size_t>(column);
        gridSrchResult->setHeaderCell(column, systemMessage.get(fDesign.searchHeaderKeys[index]));
        const QString crossReferenceHeader = systemMessage.get(fDesign.crossReferenceHeaderKeys[index]);
        gridA2I->setHeaderCell(column, crossReferenceHeader);
        gridI2A->setHeaderCell(column, crossReferenceHeader);
    }
    // The choices are added in TSortChoice order, so a combo index is a choice.
    // kOrderFieldOfChoice and kSortTextOfChoice are read by that index.
    for (const char* key : {"ORDER_CODE", "ORDER_AR_TITLE", "ORDER_EN_TITLE", "ORDER_FN_TITLE", "ORDER_EN_SKILL"})
        cmbOrder->addItem(systemMessage.get(QString::fromLatin1(key)));
    cmbOrder->setCurrentIndex(scCode);
    // The first fill shows every cross reference, as an empty keyword does.
    fillA2IGrid(crossRefController->loadA2IData());
    fillI2AGrid(crossRefController->loadI2AData());
    btnCodeTitles->setText(systemMessage.get(QStringLiteral("MSG_CODE_TITLES_BUTTON")));
    nameControlsForReaders();
    pageCodeTitles->prepare();
}

void TWorkspaceFrame::nameControlsForReaders() {
    for (const auto& [control, key] :
         std::initializer_list<std::pair<QWidget*, const char*>>{{pageControl, "MSG_ACCESSIBLE_PAGES"},
                                                                 {treeOccupations, "MSG_ACCESSIBLE_TREE"},
                                                                 {gridSrchResult, "MSG_ACCESSIBLE_SEARCH_GRID"},
                                                                 {gridA2I, "MSG_ACCESSIBLE_A2I_GRID"},
                                                                 {gridI2A, "MSG_ACCESSIBLE_I2A_GRID"}})
        nameForReaders(control, key);
}

void TWorkspaceFrame::setCodeColumns() {
    // With the English columns {InternationalTitle, InternationalCode, ArabicCode, ArabicTitle},
    // the search grid's code column is 0. A2I gets {2, 1} and I2A gets {1, 2}.
    gridSrchResult->setCodeColumns(columnsOf(fDesign.searchColumns, {&TOccupation::Code}));
    // Each table's own code first: the ASCO code on the A2I page, the ISCO code on the I2A page.
    gridA2I->setCodeColumns(
        columnsOf(fDesign.crossReferenceColumns, {&TCrossReference::ArabicCode, &TCrossReference::InternationalCode}));
    gridI2A->setCodeColumns(
        columnsOf(fDesign.crossReferenceColumns, {&TCrossReference::InternationalCode, &TCrossReference::ArabicCode}));
}

void TWorkspaceFrame::treeLoaderProgress(QObject*, int percent, const QString&) {
    emit loadProgress(percent);
    // The percent is signalled, then pending events run so that the window can update while the
    // load goes on.
    processPendingEvents();
}

void TWorkspaceFrame::treeLoaderExit(QObject*, TLoadStatus Result) {
    switch (Result) {
    case TLoadStatus::tsSuccess:
        // The coder's index is built on a worker from the tree's database; start-up goes on.
        pageCodeTitles->buildIndex(*occupationTreeController->Database(), treeOccupations->Items());
        emit loadSucceeded();
        return;
    case TLoadStatus::tsTerminated:
        ShowMessage(QStringLiteral("Loading data has been terminated!! System will be shutting down"));
        break;
    case TLoadStatus::tsFailure:
        ShowFailure(QStringLiteral("System has failed loading data!! System will be shutting down"),
                    occupationTreeController->FailureReason());
        break;
    }
    // A load that did not succeed ends the program with a failure status.
    TApplication::instance()->Terminate(1);
}

void TWorkspaceFrame::showPage(TPage page) {
    // A page's enum value is its tab index in pageControl.
    pageControl->setCurrentIndex(page);
    for (const TPage other : kPages)
        pageButton(other)->setChecked(other == page);
}

void TWorkspaceFrame::openPage(TPage page) {
    showPage(page);
    firstInput(page)->setFocus(Qt::OtherFocusReason);
}

void TWorkspaceFrame::showAbout() { emit aboutRequested(); }

void TWorkspaceFrame::closeProgram() { emit closeRequested(); }

// A frame without the Code Titles page has nothing to lose and may always close.
bool TWorkspaceFrame::mayClose() { return !pageCodeTitles || pageCodeTitles->mayDiscardCodedRows(); }

QPushButton* TWorkspaceFrame::defaultButton() const {
    // Indexed by the open page. View and Code Titles have no default button, so Enter there, off a
    // push button, passes on to QFrame.
    const std::array<QPushButton*, 5> defaults{nullptr, btnSearch, btnA2ISearch, btnsrchI2A, nullptr};
    return defaults[static_cast<size_t>(pageControl->currentIndex())];
}

void TWorkspaceFrame::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused push button, or else the default button of the page in view.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The search grid's Enter opens the hit, as a double-click does.
        if (focusWidget() == gridSrchResult) {
            gridSrchResultDblClick();
            return;
        }
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        if (QPushButton* button = focused ? focused : defaultButton()) {
            button->click();
            return;
        }
    }
    QFrame::keyPressEvent(event);
}

void TWorkspaceFrame::treeOccupationsClick() {
    if (treeOccupations->Selected())
        showOccupationDetails();
}

void TWorkspaceFrame::showOccupationDetails() {
    // The caller must have checked that a node is selected; treeOccupationsClick does.
    const TOccupation& occupation = *treeOccupations->Selected()->Data();
    const auto show = [](QLineEdit* field, const QString& text) {
        field->setText(shownText(text));
        field->setCursorPosition(0); // a text too long for the field shows its beginning
    };
    show(edtOccCode, occupation.Code());
    show(edtOccArTitle, occupation.ArabicTitle());
    show(edtOccErTitle, occupation.EnglishTitle());
    show(edtOccFrTitle, occupation.FrenshTitle());
    memOccArDesc->setPlainText(occupation.ArabicDescription());
    memOccEnDesc->setPlainText(occupation.EnglishDescription());
    memOccFrDesc->setPlainText(occupation.FrenshDescription());
    memOccDetDesc->setPlainText(occupation.DetailedDescription());
}

void TWorkspaceFrame::rdSrchCodeClick() { switchSearchMode(); }

// Code mode enables only the code field; keyword mode enables the title, description and
// skill-level boxes. The old status text is cleared in both cases.
void TWorkspaceFrame::switchSearchMode() {
    const bool byCode = rdSrchCode->isChecked();
    edtSrchCode->setEnabled(byCode);
    edtSrchTitle->setEnabled(!byCode);
    edtSrchDesc->setEnabled(!byCode);
    for (QCheckBox* box : chboxLevels)
        box->setEnabled(!byCode);
    lblSrchStatus->clear();
}

void TWorkspaceFrame::btnSearchClick() {
    auto search = std::make_unique<TSearch>(occupationTreeController->OccupationTree());
    // For example, two quick clicks give generations 1 and 2. If search 1 ends after search 2 has
    // started, its 1 no longer equals fSearchGeneration and its hits are dropped.
    const quint64 generation = ++fSearchGeneration;
    // Only the search started last may change the page; an earlier one's hits are dropped.
    search->setOnExit({this, guarded([this, generation](TOccupationList SearchResult, TSearchStatus Result) {
                           if (generation == fSearchGeneration)
                               handleSearchExit(std::move(SearchResult), Result);
                       })});
    search->setOnProgress(
        {this, guarded([this](QObject* Sender, int percent) { handleSearchProgress(Sender, percent); })});
    if (rdSrchCode->isChecked()) {
        search->setSearchCode(true);
        search->setCode(asciiDigits(edtSrchCode->text()));
    } else {
        search->setSearchCode(false);
        search->setTitle(edtSrchTitle->text());
        search->setDescription(edtSrchDesc->text());
        QString skillLevel;
        // The checked levels are joined as digits in order, so with Level 1 and Level 3 checked
        // the skill level is "13".
        for (size_t level = 0; level < chboxLevels.size(); ++level)
            if (chboxLevels[level]->isChecked())
                skillLevel += QString::number(level + 1);
        search->setSkillLevel(skillLevel);
    }
    // The skill-level choice asks the query for code order; sortSearchResults then builds the
    // skill-level order.
    search->setOrderField(kOrderFieldOfChoice[static_cast<size_t>(cmbOrder->currentIndex())]);
    search->setOrderType(rdOrderDESC->isChecked() ? otDescending : otAscending);
    // fSearches owns the worker; searchController only watches it and becomes null once the worker
    // is destroyed.
    searchController = fSearches.adopt(std::move(search));
    searchController->start();
}

// Search progress is not shown.
void TWorkspaceFrame::handleSearchProgress(QObject*, int) {}

void TWorkspaceFrame::handleSearchExit(TOccupationList SearchResult, TSearchStatus Result) {
    switch (Result) {
    case TSearchStatus::tsSuccess:
        if (SearchResult.empty()) {
            // The fill of an empty list cuts the grid to its header row.
            lblSrchStatus->setText(systemMessage.get(QStringLiteral("MSG_SEARCH_RESULTS_EMPTY")));
            fillSearchResults(std::move(SearchResult));
            return;
        }
        lblSrchStatus->setText(formatCount(systemMessage.get(QStringLiteral("MSG_SEARCH_RESULTS_COUNT")),
                                           static_cast<int>(SearchResult.size())));
        fillSearchResults(std::move(SearchResult));
        return;
    case TSearchStatus::tsTerminated: ShowMessage(QStringLiteral("Terminated")); return;
    // A terminated or failed search shows a message and leaves the grid and its status as they
    // were.
    case TSearchStatus::tsFailure: ShowMessage(QStringLiteral("Failed")); return;
    }
}

void TWorkspaceFrame::fillSearchResults(TOccupationList list) {
    // The hits are ordered before the grid takes ownership of them.
    sortSearchResults(list);
    gridSrchResult->assignRows(std::make_unique<TRecordRows<TOccupation>>(std::move(list), fDesign.searchColumns));
}

void TWorkspaceFrame::resortSearchResults() {
    // The records already shown are reordered in place, with no new query.
    gridSrchResult->reorderRecords<TOccupation>([this](TOccupationList& list) { sortSearchResults(list); });
}

void TWorkspaceFrame::sortSearchResults(TOccupationList& list) const {
    // The choice and the direction as they are now: the query ordered the hits by the ones
    // it started with, and either may have changed since.
    const int choice = cmbOrder->currentIndex();
    // An index of -1 means the combo has no items yet, as before prepare adds them; the list is
    // then left as it is.
    if (choice < 0)
        return;
    const bool ascending = rdOrderASC->isChecked();
    if (choice == scSkillLevel) {
        sortBySkillLevel(list, ascending);
        return;
    }
    // As the database orders texts: by their UTF-8 bytes, that is code point by code point.
    const auto bytes = [text = kSortTextOfChoice[static_cast<size_t>(choice)]](const TOccupation& item) {
        // Ordering by bytes puts every capital Latin letter before every small one, since "B" is
        // 0x42 and "a" is 0x61.
        const QUtf8StringView view = item.Utf8(text);
        return std::string_view(view.data(), static_cast<size_t>(view.size()));
    };
    const auto before = [&bytes, ascending](const auto& item1, const auto& item2) {
        return ascending ? bytes(*item1) < bytes(*item2) : bytes(*item2) < bytes(*item1);
    };
    // Hits straight from the query are in this order already; one pass tells.
    if (!std::is_sorted(list.begin(), list.end(), before))
        std::stable_sort(list.begin(), list.end(), before);
}

int TWorkspaceFrame::compareSkillLevelAsc(const TOccupation& item1, const TOccupation& item2) {
    // The codes' skill-level keys are compared as strings and the result clamped to -1, 0 or 1.
    // compareSkillLevelDesc negates it.
    const int order = skillLevelKey(item1.Code()).compare(skillLevelKey(item2.Code()));
    return order > 0 ? 1 : order < 0 ? -1 : 0;
}

int TWorkspaceFrame::compareSkillLevelDesc(const TOccupation& item1, const TOccupation& item2) {
    return -compareSkillLevelAsc(item1, item2);
}

void TWorkspaceFrame::gridSrchResultDblClick() {
    // The current row; a double-click on the header acts on it too.
    const TOccupation* occupation = gridSrchResult->recordAt<TOccupation>(gridSrchResult->currentRow());
    // recordAt gives null for a row with no record, and then nothing opens.
    if (occupation)
        openOccupation(occupation->Id());
}

void TWorkspaceFrame::openOccupation(int id) {
    // The whole tree is searched from its first node. The click handler then fills the detail
    // fields only when a node is selected.
    TTreeNode* node = occupationTreeController->searchTree(treeOccupations->Items().GetFirstNode(), id);
    treeOccupations->Select(node);
    treeOccupationsClick();
    // showPage, not openPage: the focus goes to the tree, not to the page's first input.
    showPage(pgView);
    // The arrow keys go on from the hit.
    treeOccupations->setFocus(Qt::OtherFocusReason);
}

void TWorkspaceFrame::btnA2ISearchClick() {
    const QString keyword = asciiDigits(edtA2I->text());
    // A keyword that is blank or only spaces reloads every cross reference rather than searching.
    fillA2IGrid(Trim(keyword).isEmpty() ? crossRefController->loadA2IData() : crossRefController->searchA2I(keyword));
}

void TWorkspaceFrame::btnsrchI2AClick() {
    const QString keyword = asciiDigits(edtI2A->text());
    fillI2AGrid(Trim(keyword).isEmpty() ? crossRefController->loadI2AData() : crossRefController->searchI2A(keyword));
}

void TWorkspaceFrame::btnCodeTitlesClick() { openPage(pgCodeTitles); }

void TWorkspaceFrame::fillA2IGrid(TCrossReferenceList list) { fillCrossReferenceGrid(*gridA2I, std::move(list)); }

void TWorkspaceFrame::fillI2AGrid(TCrossReferenceList list) { fillCrossReferenceGrid(*gridI2A, std::move(list)); }

void TWorkspaceFrame::fillCrossReferenceGrid(TStringGrid& grid, TCrossReferenceList list) {
    // The grid takes the rows, which show the design's cross-reference fields in column order.
    grid.assignRows(std::make_unique<TRecordRows<TCrossReference>>(std::move(list), fDesign.crossReferenceColumns));
}

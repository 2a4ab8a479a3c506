#include "workspaces/UWorkspaceFrame.h"

#include "app/UAbout.h"
#include "app/UMain.h"
#include "app/USplash.h"
#include "classification/UCrossRefController.h"
#include "classification/UFailureReason.h"
#include "core/UMessage.h"
#include "core/USettings.h"
#include "core/UUtils.h"
#include "platform/UShownText.h"
#include "widgets/UApplication.h"
#include "widgets/UControls.h"
#include "widgets/UMessageBox.h"
#include "widgets/UTreeView.h"
#include "workers/UTreeController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace {

constexpr int kViewPage = 0;
constexpr int kSkillLevelOrder = 4;
constexpr int kSideButtonWidth = 161;
constexpr int kSideButtonHeight = 46;

// A read-only field that keeps the direction of its content, whatever the frame's.
void setContentDirection(QWidget* field, Qt::LayoutDirection direction) {
    field->setLayoutDirection(direction);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
        QTextOption option = memo->document()->defaultTextOption();
        option.setTextDirection(direction);
        option.setAlignment((direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
        memo->document()->setDefaultTextOption(option);
    }
}

QFont boldFont(const QWidget* widget) {
    QFont font = widget->font();
    font.setBold(true);
    return font;
}

// The skill-level key of a code: padded with 0 to seven characters, then reversed, so
// the seventh character decides first.
QString skillLevelKey(const QString& code) {
    QString key = code.leftJustified(7, u'0');
    std::reverse(key.begin(), key.end());
    return key;
}

// A row of controls; a stretch after them keeps them together on the leading side.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretch = true) {
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets)
        layout->addWidget(widget, widget->inherits("QLineEdit") && !stretch ? 1 : 0);
    if (stretch)
        layout->addStretch();
    return layout;
}

} // namespace

TWorkspaceFrame::TWorkspaceFrame(const TFrameDesign& design, QWidget* parent) : QFrame(parent), fDesign(design) {
    setLayoutDirection(fDesign.direction);
    setAutoFillBackground(true);
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    buildHeader();
    auto* body = new QHBoxLayout;
    // The frame is a little wider than the window: the side column keeps clear of the edge.
    body->setContentsMargins(8, 0, 4, 4);
    body->setSpacing(4);
    body->addWidget(buildSideColumn());
    fPages = make<QTabWidget>(this, fDesign.pageControlName);
    fPages->tabBar()->hide();
    fPages->setDocumentMode(true);
    fPages->addTab(buildViewPage(), fDesign.pageCaptions[0]);
    fPages->addTab(buildSearchPage(), fDesign.pageCaptions[1]);
    fPages->addTab(buildCrossReferencePage({"tabCrossA2I", "GroupBox5", "Label14", "edtA2I", "btnA2ISearch", "gridA2I"},
                                           edtA2I, btnA2ISearch, gridA2I),
                   fDesign.pageCaptions[2]);
    fPages->addTab(buildCrossReferencePage({"tabCrossI2A", "GroupBox6", "Label16", "edtI2A", "btnsrchI2A", "gridI2A"},
                                           edtI2A, btnsrchI2A, gridI2A),
                   fDesign.pageCaptions[3]);
    body->addWidget(fPages, 1);
    frameLayout->addLayout(body, 1);

    connect(btnA2ISearch, &QPushButton::clicked, this, guarded([this] { btnA2ISearchClick(); }));
    connect(edtA2I, &QLineEdit::textChanged, this, guarded([this] { btnA2ISearchClick(); }));
    connect(btnsrchI2A, &QPushButton::clicked, this, guarded([this] { btnsrchI2AClick(); }));
    connect(edtI2A, &QLineEdit::textChanged, this, guarded([this] { btnsrchI2AClick(); }));
}

TWorkspaceFrame::~TWorkspaceFrame() = default;

void TWorkspaceFrame::bindClick(QPushButton* button, const std::function<void()>& handler) {
    connect(button, &QPushButton::clicked, this, guarded(handler));
}

template <class Control> Control* TWorkspaceFrame::make(QWidget* parent, const QString& name) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    if constexpr (std::is_base_of_v<QAbstractButton, Control> || std::is_base_of_v<QLabel, Control>)
        control->setText(fDesign.captions.value(name));
    if constexpr (std::is_base_of_v<QGroupBox, Control>)
        control->setTitle(fDesign.captions.value(name));
    return control;
}

TLabel* TWorkspaceFrame::label(QWidget* parent, const QString& name) { return make<TLabel>(parent, name); }

void TWorkspaceFrame::buildHeader() {
    auto* header = make<TPanel>(this, QStringLiteral("Panel1"));
    header->setFixedHeight(123);
    header->setAutoFillBackground(true);
    header->setPalette(QPalette(Qt::white));
    imgHeader = make<TImage>(header, QStringLiteral("imgHeader"));
    imgHeader->setGeometry(0, 4, 904, 114);
    imgHeader->loadPicture(fDesign.banner);
    layout()->addWidget(header);
}

QWidget* TWorkspaceFrame::buildSideColumn() {
    auto* column = make<TPanel>(this, QStringLiteral("pnlButtons"));
    column->setAutoFillBackground(true);
    column->setPalette(QPalette(Qt::white));
    column->setFixedWidth(kSideButtonWidth + 10);
    if (fDesign.sideColumnBevel)
        column->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(5, 6, 5, 6);
    layout->setSpacing(6);
    for (size_t place = 0; place < fSideButtons.size(); ++place) {
        const TFrameDesign::TSideButton& design = fDesign.sideButtons[place];
        auto* button = make<QPushButton>(column, design.name);
        button->setText(design.caption);
        button->setFixedSize(kSideButtonWidth, kSideButtonHeight);
        fSideButtons[place] = button;
        if (place == 4)
            layout->addStretch();
        layout->addWidget(button);
    }
    return column;
}

QWidget* TWorkspaceFrame::buildViewPage() {
    auto* page = make<QWidget>(this, QStringLiteral("tabshtView"));
    auto* details = make<QGroupBox>(page, QStringLiteral("GroupBox2"));
    auto* grid = new QGridLayout(details);
    grid->setVerticalSpacing(5);
    const auto addField = [&](const QString& labelName, QWidget* field, Qt::LayoutDirection direction) {
        const int line = grid->rowCount();
        TLabel* caption = label(details, labelName);
        caption->setBuddy(field);
        grid->addWidget(caption, line, 0, Qt::AlignTop);
        grid->addWidget(field, line, 1);
        setContentDirection(field, direction);
    };
    const auto memo = [&](const QString& name, int height) {
        auto* field = make<QPlainTextEdit>(details, name);
        field->setReadOnly(true);
        field->setFixedHeight(height);
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return field;
    };
    const auto edit = [&](const QString& name) {
        auto* field = make<QLineEdit>(details, name);
        field->setReadOnly(true);
        return field;
    };
    addField(QStringLiteral("Label1"), edtOccCode = edit(QStringLiteral("edtOccCode")), Qt::LeftToRight);
    addField(QStringLiteral("Label2"), edtOccArTitle = edit(QStringLiteral("edtOccArTitle")), Qt::RightToLeft);
    addField(QStringLiteral("Label4"), edtOccErTitle = edit(QStringLiteral("edtOccErTitle")), Qt::LeftToRight);
    addField(QStringLiteral("Label5"), edtOccFrTitle = edit(QStringLiteral("edtOccFrTitle")), Qt::LeftToRight);
    addField(QStringLiteral("Label6"), memOccArDesc = memo(QStringLiteral("memOccArDesc"), 90), Qt::RightToLeft);
    addField(QStringLiteral("Label8"), memOccEnDesc = memo(QStringLiteral("memOccEnDesc"), 90), Qt::LeftToRight);
    addField(QStringLiteral("Label7"), memOccFrDesc = memo(QStringLiteral("memOccFrDesc"), 90), Qt::LeftToRight);
    addField(QStringLiteral("Label9"), memOccDetDesc = memo(QStringLiteral("memOccDetDesc"), 98), Qt::RightToLeft);
    grid->setRowStretch(grid->rowCount(), 1);

    auto* structure = make<QGroupBox>(page, QStringLiteral("GroupBox1"));
    treeOccupations = make<TTreeView>(structure, QStringLiteral("treeOccupations"));
    (new QVBoxLayout(structure))->addWidget(treeOccupations);
    connect(treeOccupations, &TTreeView::nodeClicked, this, guarded([this] { treeOccupationsClick(); }));

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(details, 1);
    layout->addWidget(structure, 1);
    return page;
}

QWidget* TWorkspaceFrame::buildSearchPage() {
    auto* page = make<QWidget>(this, QStringLiteral("tabshtSearch"));

    auto* criteria = make<QGroupBox>(page, QStringLiteral("GroupBox3"));
    rdSrchCode = make<QRadioButton>(criteria, QStringLiteral("rdSrchCode"));
    rdSrchCode->setFont(boldFont(rdSrchCode));
    rdSrchCode->setChecked(true);
    edtSrchCode = make<QLineEdit>(criteria, QStringLiteral("edtSrchCode"));
    auto* codeHalf = new QVBoxLayout;
    codeHalf->addWidget(rdSrchCode);
    codeHalf->addLayout(row({label(criteria, QStringLiteral("Label12")), edtSrchCode}, false));
    codeHalf->addStretch();

    rdSrchKeyword = make<QRadioButton>(criteria, QStringLiteral("rdSrchKeyword"));
    rdSrchKeyword->setFont(boldFont(rdSrchKeyword));
    edtSrchTitle = make<QLineEdit>(criteria, QStringLiteral("edtSrchTitle"));
    edtSrchDesc = make<QLineEdit>(criteria, QStringLiteral("edtSrchDesc"));
    auto* levels = new QGridLayout;
    for (int level = 0; level < 5; ++level) {
        auto* box = make<QCheckBox>(criteria, QStringLiteral("chboxLevel%1").arg(level + 1));
        chboxLevels[static_cast<size_t>(level)] = box;
        levels->addWidget(box, level / 3, level % 3);
    }
    auto* keywordFields = new QGridLayout;
    keywordFields->addWidget(label(criteria, QStringLiteral("lbl")), 0, 0);
    keywordFields->addWidget(edtSrchTitle, 0, 1);
    keywordFields->addWidget(label(criteria, QStringLiteral("Label10")), 1, 0);
    keywordFields->addWidget(edtSrchDesc, 1, 1);
    keywordFields->addWidget(label(criteria, QStringLiteral("Label13")), 2, 0, Qt::AlignTop);
    keywordFields->addLayout(levels, 2, 1);
    auto* keywordHalf = new QVBoxLayout;
    keywordHalf->addWidget(rdSrchKeyword);
    keywordHalf->addLayout(keywordFields);

    auto* criteriaLayout = new QHBoxLayout(criteria);
    criteriaLayout->addLayout(codeHalf, 2);
    auto* divider = new TBevel(Qt::Vertical, criteria);
    divider->setObjectName(QStringLiteral("Bevel1"));
    criteriaLayout->addWidget(divider);
    criteriaLayout->addLayout(keywordHalf, 3);
    connect(rdSrchCode, &QRadioButton::clicked, this, guarded([this] { rdSrchCodeClick(); }));
    connect(rdSrchKeyword, &QRadioButton::clicked, this, guarded([this] { rdSrchCodeClick(); }));

    btnSearch = make<QPushButton>(page, QStringLiteral("btnSearch"));
    btnSearch->setDefault(true);
    lblSrchStatus = label(page, QStringLiteral("lblSrchStatus"));
    lblSrchStatus->setFont(boldFont(lblSrchStatus));
    lblSrchStatus->setFixedWidth(282);
    connect(btnSearch, &QPushButton::clicked, this, guarded([this] { btnSearchClick(); }));

    auto* results = make<QGroupBox>(page, QStringLiteral("GroupBox4"));
    cmbOrder = make<QComboBox>(results, QStringLiteral("cmbOrder"));
    cmbOrder->setMinimumWidth(150);
    rdOrderASC = make<QRadioButton>(results, QStringLiteral("rdOrderASC"));
    rdOrderASC->setChecked(true);
    rdOrderDESC = make<QRadioButton>(results, QStringLiteral("rdOrderDESC"));
    gridSrchResult = make<TStringGrid>(results, QStringLiteral("gridSrchResult"));
    connect(gridSrchResult, &TStringGrid::doubleClicked, this, guarded([this] { gridSrchResultDblClick(); }));
    auto* resultsLayout = new QVBoxLayout(results);
    resultsLayout->addLayout(row({label(results, QStringLiteral("Label11")), cmbOrder, rdOrderASC, rdOrderDESC}));
    resultsLayout->addWidget(gridSrchResult, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(criteria);
    layout->addLayout(row({btnSearch, lblSrchStatus}));
    layout->addWidget(results, 1);
    return page;
}

QWidget* TWorkspaceFrame::buildCrossReferencePage(const TCrossReferencePageNames& names, QLineEdit*& edit,
                                                  QPushButton*& button, TStringGrid*& grid) {
    auto* page = make<QWidget>(this, names.page);
    auto* box = make<QGroupBox>(page, names.box);
    edit = make<QLineEdit>(box, names.edit);
    QFont larger = edit->font();
    larger.setPixelSize(13);
    edit->setFont(larger);
    button = make<QPushButton>(box, names.button);
    button->setDefault(true);
    grid = make<TStringGrid>(box, names.grid);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(row({label(box, names.label), edit, button}, false));
    boxLayout->addWidget(grid, 1);
    (new QVBoxLayout(page))->addWidget(box);
    return page;
}

bool TWorkspaceFrame::initilaize() {
    occupationTreeController = std::make_unique<TTreeControler>(&treeOccupations->Items());
    try {
        if (!occupationTreeController->initializeDatabase(settings.DatabaseFile())) {
            ShowFailure(QStringLiteral("Database could not be initialized"),
                        QStringLiteral("The database has no table named occupation."));
            return false;
        }
    } catch (const std::exception& error) {
        ShowFailure(systemMessage.get(QStringLiteral("MSG_ARABIC_DB_MISSING")), failureReason(error));
        return false;
    }
    occupationTreeController->setOnProgress({this, guarded([this](QObject* Sender, int percent, const QString& Status) {
                                                 treeLoaderProgress(Sender, percent, Status);
                                             })});
    occupationTreeController->setOnExit(
        {this, guarded([this](QObject* Tree, TLoadStatus Result) { treeLoaderExit(Tree, Result); })});
    occupationTreeController->buildTree();
    crossRefController = std::make_unique<TCrossRefController>();
    crossRefController->setDatabase(occupationTreeController->Database());
    return true;
}

void TWorkspaceFrame::prepare() {
    if (fDesign.setsApplicationTitle)
        TApplication::instance()->setTitle(systemMessage.get(QStringLiteral("MSG_APP_TITLE")));
    for (int column = 0; column < TStringGrid::ColCount; ++column) {
        gridSrchResult->setColWidth(column, column == 0 ? 65 : 200);
        const int crossReferenceWidth = column == 0 || column == 3 ? 258 : 80;
        gridA2I->setColWidth(column, crossReferenceWidth);
        gridI2A->setColWidth(column, crossReferenceWidth);
    }
    showPage(kViewPage);
    switchSearchMode();
    for (int column = 0; column < TStringGrid::ColCount; ++column) {
        const auto index = static_cast<size_t>(column);
        gridSrchResult->setHeaderCell(column, systemMessage.get(fDesign.searchHeaderKeys[index]));
        const QString crossReferenceHeader = systemMessage.get(fDesign.crossReferenceHeaderKeys[index]);
        gridA2I->setHeaderCell(column, crossReferenceHeader);
        gridI2A->setHeaderCell(column, crossReferenceHeader);
    }
    for (const char* key : {"ORDER_CODE", "ORDER_AR_TITLE", "ORDER_EN_TITLE", "ORDER_FN_TITLE", "ORDER_EN_SKILL"})
        cmbOrder->addItem(systemMessage.get(QString::fromLatin1(key)));
    cmbOrder->setCurrentIndex(0);
    fillA2IGrid(crossRefController->loadA2IData());
    fillI2AGrid(crossRefController->loadI2AData());
}

void TWorkspaceFrame::treeLoaderProgress(QObject*, int percent, const QString&) {
    formSplash->progressInitialize->setValue(percent);
    QCoreApplication::processEvents();
}

void TWorkspaceFrame::treeLoaderExit(QObject*, TLoadStatus Result) {
    switch (Result) {
    case TLoadStatus::tsSuccess: formSplash->setTag(1); return;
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

void TWorkspaceFrame::showPage(int index) { fPages->setCurrentIndex(index); }

void TWorkspaceFrame::showAbout() { formAbout1->showModally(); }

void TWorkspaceFrame::closeProgram() { formMainAr->closeForm(); }

QPushButton* TWorkspaceFrame::defaultButton() const {
    const std::array<QPushButton*, 4> defaults{nullptr, btnSearch, btnA2ISearch, btnsrchI2A};
    return defaults[static_cast<size_t>(fPages->currentIndex())];
}

void TWorkspaceFrame::keyPressEvent(QKeyEvent* event) {
    // Enter presses the focused push button, or else the default button of the page in view.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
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
    const TOccupation& occupation = *occupationOf(treeOccupations->Selected());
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
        search->setCode(edtSrchCode->text());
    } else {
        search->setSearchCode(false);
        search->setTitle(edtSrchTitle->text());
        search->setDescription(edtSrchDesc->text());
        QString skillLevel;
        for (size_t level = 0; level < chboxLevels.size(); ++level)
            if (chboxLevels[level]->isChecked())
                skillLevel += QString::number(level + 1);
        search->setSkillLevel(skillLevel);
    }
    search->setOrderField(cmbOrder->currentIndex() == kSkillLevelOrder ? 1 : cmbOrder->currentIndex() + 1);
    search->setOrderType(rdOrderDESC->isChecked() ? 1 : 2);
    searchController = fSearches.adopt(std::move(search));
    searchController->start();
}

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
    case TSearchStatus::tsFailure: ShowMessage(QStringLiteral("Failed")); return;
    }
}

void TWorkspaceFrame::fillSearchResults(TOccupationList list) {
    if (cmbOrder->currentIndex() == kSkillLevelOrder) {
        const auto compare = rdOrderASC->isChecked() ? compareSkillLevelAsc : compareSkillLevelDesc;
        std::sort(list.begin(), list.end(),
                  [compare](const auto& item1, const auto& item2) { return compare(*item1, *item2) < 0; });
    }
    gridSrchResult->assignRows(std::make_unique<TRecordRows<TOccupation>>(std::move(list), fDesign.searchColumns));
}

int TWorkspaceFrame::compareSkillLevelAsc(const TOccupation& item1, const TOccupation& item2) {
    const int order = skillLevelKey(item1.Code()).compare(skillLevelKey(item2.Code()));
    return order > 0 ? 1 : order < 0 ? -1 : 0;
}

int TWorkspaceFrame::compareSkillLevelDesc(const TOccupation& item1, const TOccupation& item2) {
    return -compareSkillLevelAsc(item1, item2);
}

void TWorkspaceFrame::gridSrchResultDblClick() {
    const auto* occupation = static_cast<const TOccupation*>(gridSrchResult->Objects(0, gridSrchResult->Row()));
    if (!occupation)
        return;
    TTreeNode* node = occupationTreeController->searchTree(treeOccupations->Items().GetFirstNode(), occupation->Id());
    treeOccupations->Select(node);
    treeOccupationsClick();
    showPage(kViewPage);
}

void TWorkspaceFrame::btnA2ISearchClick() {
    const QString keyword = edtA2I->text();
    fillA2IGrid(Trim(keyword).isEmpty() ? crossRefController->loadA2IData() : crossRefController->searchA2I(keyword));
}

void TWorkspaceFrame::btnsrchI2AClick() {
    const QString keyword = edtI2A->text();
    fillI2AGrid(Trim(keyword).isEmpty() ? crossRefController->loadI2AData() : crossRefController->searchI2A(keyword));
}

void TWorkspaceFrame::fillA2IGrid(TCrossReferenceList list) { fillCrossReferenceGrid(*gridA2I, std::move(list)); }

void TWorkspaceFrame::fillI2AGrid(TCrossReferenceList list) { fillCrossReferenceGrid(*gridI2A, std::move(list)); }

void TWorkspaceFrame::fillCrossReferenceGrid(TStringGrid& grid, TCrossReferenceList list) {
    // The rows shown until now are released as soon as the grid has let go of them.
    grid.assignRows(std::make_unique<TRecordRows<TCrossReference>>(std::move(list), fDesign.crossReferenceColumns));
}

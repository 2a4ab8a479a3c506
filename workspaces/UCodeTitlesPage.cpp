#include "workspaces/UCodeTitlesPage.h"

#include "workspaces/UCodedReview.h"
#include "workspaces/UCodingMemoryWindow.h"

#include "coder/tasks/UCodedFile.h"
#include "coder/tasks/UCoderWorkers.h"
#include "coder/tasks/UCodingMemory.h"
#include "core/UMessage.h"
#include "core/UUtils.h"
#include "platform/UThread.h"
#include "widgets/UApplication.h"
#include "widgets/UControls.h"
#include "widgets/UMessageBox.h"
#include "widgets/UStringGrid.h"
#include "workers/UTreeNodes.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTextBrowser>
#include <QUndoStack>
#include <QVBoxLayout>
#include <numeric>

namespace {

constexpr int kSuggestionsShown = 10;
// Rows below it are the ones most of the wrong answers are among: on the team's tuning
// titles, nine in ten rows above it were right.
constexpr int kDefaultReviewThreshold = 80;
constexpr int kGridMinimumHeight = 112; // the header and four rows
// The first shares of the file's part between its grid and the occupation's details.
constexpr int kGridShare = 640, kDetailsShare = 240;

// The columns of the suggestions grid and of the coded file's grid.
enum TSuggestionColumn { scUnitGroup, scUnitGroupTitle, scOccupation, scOccupationTitle, scScore, scLabel, scColumns };
enum TCodedColumn {
    ccReview,
    ccLine,
    ccInput,
    ccCode,
    ccTitle,
    ccScore,
    ccFlag,
    ccSecond,
    ccThird,
    ccChosenBy,
    ccColumns
};

const std::array<const char*, scColumns> kSuggestionHeaderKeys{
    "MSG_CODE_COL_UNIT_GROUP", "MSG_CODE_COL_UNIT_GROUP_TITLE",
    "MSG_CODE_COL_OCCUPATION", "MSG_CODE_COL_OCCUPATION_TITLE",
    "MSG_CODE_COL_SCORE",      "MSG_CODE_COL_LABEL"};
const std::array<const char*, ccColumns> kCodedHeaderKeys{
    "MSG_CODE_COL_REVIEW", "MSG_CODE_COL_LINE", "MSG_CODE_COL_INPUT",  "MSG_CODE_COL_CODE",  "MSG_CODE_COL_TITLE",
    "MSG_CODE_COL_SCORE",  "MSG_CODE_COL_FLAG", "MSG_CODE_COL_SECOND", "MSG_CODE_COL_THIRD", "MSG_CODE_COL_CHOSEN_BY"};
// The suggestions fit the page at its first size: the matched label is seen without scrolling.
const std::array<int, scColumns> kSuggestionWidths{95, 175, 80, 150, 60, 150};
const std::array<int, ccColumns> kCodedWidths{60, 45, 150, 70, 150, 55, 100, 160, 160, 70};
// The columns of texts, which share the width the grid has beyond the others' widths.
const std::vector<int> kSuggestionTexts{scUnitGroupTitle, scOccupationTitle, scLabel};
const std::vector<int> kCodedTexts{ccInput, ccTitle, ccSecond, ccThird};

// What the rows of a coded file show.
enum class TReviewFilter { All, ToReview, Decided };

// Sets a grid's columns to their widths, the text columns sharing any width left over.
template <size_t Columns>
void spreadColumns(TStringGrid& grid, const std::array<int, Columns>& widths, const std::vector<int>& texts) {
    const int left = grid.viewport()->width() - std::accumulate(widths.begin(), widths.end(), 0);
    const int share = std::max(0, left) / static_cast<int>(texts.size());
    for (size_t column = 0; column < Columns; ++column) {
        const bool text = std::find(texts.begin(), texts.end(), static_cast<int>(column)) != texts.end();
        grid.setColWidth(static_cast<int>(column), widths[column] + (text ? share : 0));
    }
}

// Rows of texts made once.
class TTextRows final : public TGridRows {
public:
    explicit TTextRows(std::vector<QStringList> rows) : fRows(std::move(rows)) {}
    int count() const override { return static_cast<int>(fRows.size()); }
    QString cell(int row, int column) const override { return fRows[static_cast<size_t>(row)].value(column); }

private:
    std::vector<QStringList> fRows;
};

template <class Control> Control* named(QWidget* parent, const char* name) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// The code a row records when the coder's first suggestion is taken.
void takeFirstSuggestion(TCodedRow& row, TCodingLevel level) {
    if (row.byPerson || !row.coding || row.coding->suggestions.empty())
        return;
    row.code = row.coding->suggestions.front().codeAt(level);
    row.score = row.coding->suggestions.front().score;
}

bool flagged(const TCodedRow& row) { return row.coding && (row.coding->needsDetail || row.coding->ambiguous); }

const std::vector<TCodeSuggestion>& suggestionsOf(const TCodedRow& row) {
    static const std::vector<TCodeSuggestion> none;
    return row.coding ? row.coding->suggestions : none;
}

// The rows of a file with more fields than its header, and the fields of the widest row
// (the header's count when none is wider).
std::pair<int, qsizetype> widerRows(const std::vector<TCodedRow>& rows, qsizetype headerFields) {
    int wider = 0;
    qsizetype widest = headerFields;
    for (const TCodedRow& row : rows)
        if (row.fields.size() > headerFields) {
            ++wider;
            widest = std::max(widest, row.fields.size());
        }
    return {wider, widest};
}

} // namespace

TCodeTitlesPage::TCodeTitlesPage(TLanguage language, QWidget* parent)
    : QWidget(parent), fLanguage(language), fWorkers(std::make_unique<TWorkerSet>()) {
    setObjectName(QStringLiteral("tabCodeTitles"));
    buildControls();
}

TCodeTitlesPage::~TCodeTitlesPage() {
    // The stack clears itself as it goes, after the rows it would report on.
    fDecisions->disconnect(this);
}

QString TCodeTitlesPage::text(const char* key) const { return systemMessage.get(QString::fromLatin1(key)); }

void TCodeTitlesPage::buildControls() {
    auto* oneTitle = named<QGroupBox>(this, "GroupBox7");
    auto* lblCodeTitle = named<TLabel>(oneTitle, "lblCodeTitle");
    edtCodeTitle = named<QLineEdit>(oneTitle, "edtCodeTitle");
    edtCodeTitle->setMaxLength(TTitleCoder::kMaxTitleLength);
    lblCodeTitle->setBuddy(edtCodeTitle);
    lblCodeStatus = named<TLabel>(oneTitle, "lblCodeStatus");
    lblCodeFlags = named<TLabel>(oneTitle, "lblCodeFlags");
    lblCodeFlags->setWordWrap(true);
    QFont flagsFont = lblCodeFlags->font();
    flagsFont.setBold(true);
    lblCodeFlags->setFont(flagsFont);
    gridCodeSuggestions = named<TStringGrid>(oneTitle, "gridCodeSuggestions");
    gridCodeSuggestions->setColCount(scColumns);
    gridCodeSuggestions->assignRows(std::make_unique<TTextRows>(std::vector<QStringList>{}));
    gridCodeSuggestions->installEventFilter(this);
    edtCodeTitle->installEventFilter(this);
    gridCodeSuggestions->viewport()->installEventFilter(this);
    auto* lblCodingLevel = named<TLabel>(oneTitle, "lblCodingLevel");
    cmbCodingLevel = named<QComboBox>(oneTitle, "cmbCodingLevel");
    // An item a level, in the order of TCodingLevel; the occupation, as before levels could be chosen.
    cmbCodingLevel->addItems({QString(), QString()});
    cmbCodingLevel->setCurrentIndex(static_cast<int>(TCodingLevel::Occupation));
    lblCodingLevel->setBuddy(cmbCodingLevel);
    // The level governs the codes of both parts: what a suggestion copies and opens, what a file records.
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(lblCodeTitle);
    titleRow->addWidget(edtCodeTitle, 1);
    titleRow->addWidget(lblCodingLevel);
    titleRow->addWidget(cmbCodingLevel);
    // The flags share the status's line, which is there when both are empty: the
    // suggestions do not move as a title is typed.
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(lblCodeStatus);
    statusRow->addWidget(lblCodeFlags, 1);
    auto* oneTitleLayout = new QVBoxLayout(oneTitle);
    oneTitleLayout->addLayout(titleRow);
    oneTitleLayout->addLayout(statusRow);
    oneTitleLayout->addWidget(gridCodeSuggestions, 1);

    auto* wholeFile = named<QGroupBox>(this, "GroupBox8");
    btnOpenTitles = named<QPushButton>(wholeFile, "btnOpenTitles");
    btnSaveCoded = named<QPushButton>(wholeFile, "btnSaveCoded");
    btnCancelCoding = named<QPushButton>(wholeFile, "btnCancelCoding");
    btnCodingMemory = named<QPushButton>(wholeFile, "btnCodingMemory");
    prgCoding = named<QProgressBar>(wholeFile, "prgCoding");
    prgCoding->setFormat(QStringLiteral("%v / %m"));
    prgCoding->setRange(0, 1);
    prgCoding->setValue(0);
    lblCodingStatus = named<TLabel>(wholeFile, "lblCodingStatus");
    lblCodingStatus->setWordWrap(true); // a long file name or a notice is wrapped, not cut
    auto* lblReviewFilter = named<TLabel>(wholeFile, "lblReviewFilter");
    cmbReviewFilter = named<QComboBox>(wholeFile, "cmbReviewFilter");
    cmbReviewFilter->addItems({QString(), QString(), QString()}); // in the order of TReviewFilter
    lblReviewFilter->setBuddy(cmbReviewFilter);
    btnNextReview = named<QPushButton>(wholeFile, "btnNextReview");
    lblReviewCount = named<TLabel>(wholeFile, "lblReviewCount");
    lblReviewCount->setWordWrap(true);
    auto* lblReviewThreshold = named<TLabel>(wholeFile, "lblReviewThreshold");
    edtReviewThreshold = named<QSpinBox>(wholeFile, "edtReviewThreshold");
    edtReviewThreshold->setRange(0, 100);
    edtReviewThreshold->setValue(kDefaultReviewThreshold);
    lblReviewThreshold->setBuddy(edtReviewThreshold);
    gridCodedTitles = named<TStringGrid>(wholeFile, "gridCodedTitles");
    gridCodedTitles->setColCount(ccColumns);
    gridCodedTitles->assignRows(std::make_unique<TTextRows>(std::vector<QStringList>{}));
    gridCodedTitles->viewport()->installEventFilter(this);
    txtCodedOccupation = named<QTextBrowser>(wholeFile, "txtCodedOccupation");
    txtCodedOccupation->setOpenLinks(false);
    txtCodedOccupation->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    splCodedDetails = named<QSplitter>(wholeFile, "splCodedDetails");
    splCodedDetails->addWidget(gridCodedTitles);
    splCodedDetails->addWidget(txtCodedOccupation);
    // The grid takes the width the window gains; the details keep theirs.
    splCodedDetails->setStretchFactor(0, 1);
    splCodedDetails->setStretchFactor(1, 0);
    splCodedDetails->setSizes({kGridShare, kDetailsShare});
    splCodedDetails->setChildrenCollapsible(false);
    auto* lblChoice = named<TLabel>(wholeFile, "lblChoice");
    cmbChoice = named<QComboBox>(wholeFile, "cmbChoice");
    cmbChoice->setEditable(true);
    cmbChoice->setInsertPolicy(QComboBox::NoInsert);
    // A code typed is taken as typed: completing "2221" to an occupation in it would change the answer.
    cmbChoice->setCompleter(nullptr);
    cmbChoice->setMinimumWidth(150);
    cmbChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The box has the focus and hands keys to its edit itself: its keys are watched on the box.
    cmbChoice->installEventFilter(this);
    lblChoice->setBuddy(cmbChoice);
    btnApplyChoice = named<QPushButton>(wholeFile, "btnApplyChoice");
    btnApplyRow = named<QPushButton>(wholeFile, "btnApplyRow");

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(btnOpenTitles);
    fileRow->addWidget(btnSaveCoded);
    fileRow->addWidget(btnCancelCoding);
    fileRow->addWidget(btnCodingMemory);
    fileRow->addWidget(prgCoding, 1);
    fileRow->addWidget(lblCodingStatus, 1);
    fileRow->addWidget(lblReviewThreshold);
    fileRow->addWidget(edtReviewThreshold);
    auto* queueRow = new QHBoxLayout;
    queueRow->addWidget(lblReviewFilter);
    queueRow->addWidget(cmbReviewFilter);
    queueRow->addWidget(btnNextReview);
    queueRow->addWidget(lblReviewCount, 1);
    auto* choiceRow = new QHBoxLayout;
    choiceRow->addWidget(lblChoice);
    choiceRow->addWidget(cmbChoice, 1);
    choiceRow->addWidget(btnApplyChoice);
    choiceRow->addWidget(btnApplyRow);
    auto* wholeFileLayout = new QVBoxLayout(wholeFile);
    wholeFileLayout->addLayout(fileRow);
    wholeFileLayout->addLayout(queueRow);
    wholeFileLayout->addWidget(splCodedDetails, 1);
    wholeFileLayout->addLayout(choiceRow);

    // The grids keep their height whatever they hold, so that neither part moves as
    // suggestions and flags come and go; the splitter shares the page between them.
    for (TStringGrid* grid : {gridCodeSuggestions, gridCodedTitles}) {
        grid->setSizePolicy(grid->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
        grid->setMinimumHeight(kGridMinimumHeight);
        grid->setHeaderSort(true);
    }
    splCodeTitles = named<QSplitter>(this, "splCodeTitles");
    splCodeTitles->setOrientation(Qt::Vertical);
    splCodeTitles->addWidget(oneTitle);
    splCodeTitles->addWidget(wholeFile);
    // The file's rows take most of the height the window gains.
    splCodeTitles->setStretchFactor(0, 1);
    splCodeTitles->setStretchFactor(1, 2);
    splCodeTitles->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(splCodeTitles);
    restoreLayout();

    // Codes, scores and file names read left to right in either frame.
    for (QWidget* latin : std::initializer_list<QWidget*>{prgCoding, edtReviewThreshold})
        latin->setLayoutDirection(Qt::LeftToRight);

    // The decisions on the rows shown, undone and redone from anywhere in the file's part.
    fDecisions = new QUndoStack(this);
    // Not while a file is being coded: its rows are about to replace the rows shown.
    for (const bool undo : {true, false}) {
        auto* action = new QAction(wholeFile);
        action->setShortcuts(undo ? QKeySequence::Undo : QKeySequence::Redo);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        wholeFile->addAction(action);
        connect(action, &QAction::triggered, this, guarded([this, undo] {
                    if (fFileCoder)
                        return;
                    if (undo)
                        fDecisions->undo();
                    else
                        fDecisions->redo();
                }));
    }
    auto* nextReview = new QAction(this);
    nextReview->setShortcut(Qt::Key_F8);
    nextReview->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(nextReview);

    connect(edtCodeTitle, &QLineEdit::textChanged, this, guarded([this] { edtCodeTitleChange(); }));
    connect(gridCodeSuggestions, &TStringGrid::doubleClicked, this, guarded([this] { openSuggestion(); }));
    connect(gridCodeSuggestions, &TStringGrid::sortRequested, this,
            guarded([this](int column, Qt::SortOrder order) { sortSuggestions(column, order); }));
    connect(btnOpenTitles, &QPushButton::clicked, this, guarded([this] { btnOpenTitlesClick(); }));
    connect(btnCancelCoding, &QPushButton::clicked, this, guarded([this] { btnCancelCodingClick(); }));
    connect(btnSaveCoded, &QPushButton::clicked, this, guarded([this] { btnSaveCodedClick(); }));
    connect(btnCodingMemory, &QPushButton::clicked, this, guarded([this] { btnCodingMemoryClick(); }));
    connect(btnApplyChoice, &QPushButton::clicked, this, guarded([this] { applyChoice(true); }));
    connect(btnApplyRow, &QPushButton::clicked, this, guarded([this] { applyChoice(false); }));
    connect(cmbChoice, &QComboBox::highlighted, this,
            guarded([this](int item) { showOccupation(cmbChoice->itemData(item).toString()); }));
    connect(btnNextReview, &QPushButton::clicked, this, guarded([this] { goToNextReview(); }));
    connect(nextReview, &QAction::triggered, this, guarded([this] { goToNextReview(); }));
    connect(cmbReviewFilter, &QComboBox::currentIndexChanged, this, guarded([this] { filterChanged(); }));
    connect(edtReviewThreshold, &QSpinBox::valueChanged, this, guarded([this] { filterChanged(); }));
    connect(cmbCodingLevel, &QComboBox::currentIndexChanged, this, guarded([this] { codingLevelChanged(); }));
    connect(gridCodedTitles->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this] { codedRowChanged(); }));
    connect(gridCodedTitles, &TStringGrid::doubleClicked, this, guarded([this] { openCodedRow(); }));
    connect(gridCodedTitles, &TStringGrid::sortRequested, this,
            guarded([this](int column, Qt::SortOrder order) { sortCodedRows(column, order); }));
    for (QSplitter* splitter : {splCodeTitles, splCodedDetails})
        connect(splitter, &QSplitter::splitterMoved, this, [this] { rememberLayout(); });
    connect(fDecisions, &QUndoStack::indexChanged, this, guarded([this] { decisionsChanged(); }));
    setCodingControls(false);
}

void TCodeTitlesPage::prepare() {
    auto* lblReviewThreshold = findChild<TLabel*>(QStringLiteral("lblReviewThreshold"));
    const std::initializer_list<std::pair<QWidget*, const char*>> captions{
        {findChild<QGroupBox*>(QStringLiteral("GroupBox7")), "MSG_CODE_ONE_TITLE"},
        {findChild<QGroupBox*>(QStringLiteral("GroupBox8")), "MSG_CODE_WHOLE_FILE"},
        {findChild<TLabel*>(QStringLiteral("lblCodeTitle")), "MSG_CODE_TITLE_LABEL"},
        {btnOpenTitles, "MSG_CODE_OPEN_FILE"},
        {btnCancelCoding, "MSG_CODE_CANCEL"},
        {lblReviewThreshold, "MSG_CODE_REVIEW_THRESHOLD"},
        {findChild<TLabel*>(QStringLiteral("lblChoice")), "MSG_CODE_CHOICE"},
        {findChild<TLabel*>(QStringLiteral("lblCodingLevel")), "MSG_CODE_LEVEL"},
        {btnApplyChoice, "MSG_CODE_APPLY_CHOICE"},
        {btnApplyRow, "MSG_CODE_APPLY_ROW"},
        {btnSaveCoded, "MSG_CODE_SAVE_FILE"},
        {btnCodingMemory, "MSG_CODE_MEMORY_BUTTON"},
        {findChild<TLabel*>(QStringLiteral("lblReviewFilter")), "MSG_CODE_FILTER"},
        {btnNextReview, "MSG_CODE_NEXT_REVIEW"},
    };
    for (const auto& [control, key] : captions) {
        if (auto* box = qobject_cast<QGroupBox*>(control))
            box->setTitle(text(key));
        else if (auto* button = qobject_cast<QPushButton*>(control))
            button->setText(text(key));
        else
            static_cast<QLabel*>(control)->setText(text(key));
    }
    for (int column = 0; column < scColumns; ++column)
        gridCodeSuggestions->setHeaderCell(column, text(kSuggestionHeaderKeys[static_cast<size_t>(column)]));
    for (int column = 0; column < ccColumns; ++column)
        gridCodedTitles->setHeaderCell(column, text(kCodedHeaderKeys[static_cast<size_t>(column)]));
    spreadColumns(*gridCodeSuggestions, kSuggestionWidths, kSuggestionTexts);
    spreadColumns(*gridCodedTitles, kCodedWidths, kCodedTexts);
    // Every score the page shows is a unit group's chance of being right.
    const QString scoreHint = text("MSG_CODE_SCORE_HINT");
    gridCodeSuggestions->setHeaderHint(scScore, scoreHint);
    gridCodedTitles->setHeaderHint(ccScore, scoreHint);
    edtReviewThreshold->setToolTip(scoreHint + u'\n' + text("MSG_CODE_REVIEW_HINT"));
    lblReviewThreshold->setToolTip(edtReviewThreshold->toolTip());
    btnNextReview->setToolTip(text("MSG_CODE_NEXT_REVIEW_HINT"));
    btnApplyChoice->setToolTip(text("MSG_CODE_APPLY_CHOICE_HINT"));
    btnApplyRow->setToolTip(text("MSG_CODE_APPLY_ROW_HINT"));
    for (const auto& [filter, key] : {std::pair{TReviewFilter::All, "MSG_CODE_FILTER_ALL"},
                                      std::pair{TReviewFilter::ToReview, "MSG_CODE_FILTER_REVIEW"},
                                      std::pair{TReviewFilter::Decided, "MSG_CODE_FILTER_DECIDED"}})
        cmbReviewFilter->setItemText(static_cast<int>(filter), text(key));
    cmbCodingLevel->setItemText(static_cast<int>(TCodingLevel::UnitGroup), text("MSG_CODE_LEVEL_UNIT_GROUP"));
    cmbCodingLevel->setItemText(static_cast<int>(TCodingLevel::Occupation), text("MSG_CODE_LEVEL_OCCUPATION"));
    lblCodeStatus->setText(text("MSG_CODE_INDEX_BUILDING"));
    nameControlsForReaders();
}

void TCodeTitlesPage::nameControlsForReaders() {
    struct TNaming {
        QWidget* control;
        const char* nameKey;
        const char* descriptionKey;
    };
    // The code box's label does not say that Enter there applies the code and goes on; the
    // threshold's tool tip already tells a reader what it does.
    for (const TNaming& naming : {TNaming{gridCodeSuggestions, "MSG_ACCESSIBLE_SUGGESTIONS", nullptr},
                                  TNaming{gridCodedTitles, "MSG_ACCESSIBLE_CODED_ROWS", nullptr},
                                  TNaming{txtCodedOccupation, "MSG_ACCESSIBLE_CODED_OCCUPATION", nullptr},
                                  TNaming{cmbChoice, "MSG_CODE_CHOICE", "MSG_CODE_APPLY_CHOICE_HINT"},
                                  TNaming{cmbChoice->lineEdit(), "MSG_CODE_CHOICE", "MSG_CODE_APPLY_CHOICE_HINT"}})
        nameForReaders(naming.control, naming.nameKey, naming.descriptionKey);
}

void TCodeTitlesPage::buildIndex(TSQLiteDatabase& database, const TTreeNodes& tree) {
    TKeptTexts kept; // the coder's index shares the records' texts, and does not read them again
    findNode(tree.GetFirstNode(), [this, &kept](const TTreeNode& node) {
        fOccupations.insert(node.Data()->Code(), node.Data());
        fKnownCodes.insert(node.Data()->Code());
        kept.push_back(node.Data()->Texts());
        return false;
    });
    openMemory();
    fWorkers
        ->adopt(std::make_unique<TCoderIndexBuild>(
            database, std::move(kept), guarded([this](std::unique_ptr<TTitleCoder> coder, const QString& failure) {
                fCoder = std::move(coder);
                fIndexFailure = failure;
                if (fCoder) {
                    fTitleQueries = fWorkers->adopt(std::make_unique<TTitleQueries>(
                        *fCoder, kSuggestionsShown, guarded([this](const QString& title, const TCodingResult& result) {
                            queryAnswered(title, result);
                        })));
                    fTitleQueries->setAmend(memoryFirst());
                    fTitleQueries->start();
                }
                lblCodeStatus->setText(fCoder ? coderNote() : text("MSG_CODE_INDEX_FAILED") + u' ' + failure);
                emit indexBuilt();
                edtCodeTitleChange();
            })))
        ->start();
}

void TCodeTitlesPage::stopWorkers() { fWorkers.reset(); }

// What the coder's warnings say, while they hold: it answers, maybe less well than it could;
// and why the coding memory is not used, or only read.
QString TCodeTitlesPage::coderNote() const {
    QStringList notes;
    if (fCoder && !fCoder->warnings().isEmpty())
        notes.append(text("MSG_CODE_INDEX_WARNING") + u' ' + fCoder->warnings().join(QStringLiteral("; ")));
    if (!fMemoryFailure.isEmpty())
        notes.append(text(fMemory ? "MSG_CODE_MEMORY_READ_ONLY" : "MSG_CODE_MEMORY_FAILED") + u' ' + fMemoryFailure);
    return notes.join(u'\n');
}

// Beside suggestions that carry no flag, what their scores mean; a flag or the coder's
// warning says more.
QString TCodeTitlesPage::codedNote(const TCodingResult& result) const {
    if (result.needsDetail || result.ambiguous || result.decidedDifferently || !coderNote().isEmpty())
        return coderNote();
    return text("MSG_CODE_COL_SCORE") + QStringLiteral(": ") + text("MSG_CODE_SCORE_HINT");
}

QString TCodeTitlesPage::titleOf(const QString& code) const { return titleOf(code, fLanguage); }

QString TCodeTitlesPage::titleOf(const QString& code, TLanguage language) const {
    const TOccupation* occupation = fOccupations.value(code);
    if (!occupation)
        return {};
    return language == LangArabic ? occupation->ArabicTitle() : occupation->EnglishTitle();
}

QString TCodeTitlesPage::unitGroupText(const TCodeSuggestion& suggestion) const {
    return suggestion.unitGroup + u' ' + titleOf(suggestion.unitGroup);
}

TCodingLevel TCodeTitlesPage::codingLevel() const { return static_cast<TCodingLevel>(cmbCodingLevel->currentIndex()); }

void TCodeTitlesPage::codingLevelChanged() {
    if (!fCodedRows)
        return;
    // The coder's choices follow the level; a person's stay as they were made.
    for (TCodedRow& row : fCodedRows->rows())
        takeFirstSuggestion(row, codingLevel());
    // The review marks and the filter follow the coder's codes at the new level.
    filterChanged();
}

// One title at a time.

void TCodeTitlesPage::edtCodeTitleChange() {
    fLatestTitle = edtCodeTitle->text();
    fTitleTypedWhileCoding = fTitleTypedWhileCoding || fFileCoder;
    if (!fTitleQueries)
        return;
    if (Trim(fLatestTitle).isEmpty()) {
        showSuggestions({});
        lblCodeStatus->setText(coderNote()); // nothing typed: no "no suggestion" either
        return;
    }
    fTitleQueries->submit(fLatestTitle);
}

void TCodeTitlesPage::queryAnswered(const QString& title, const TCodingResult& result) {
    // An answer for a text changed since is dropped: the latest text has been asked.
    if (title == fLatestTitle)
        showSuggestions(result);
}

void TCodeTitlesPage::showSuggestions(const TCodingResult& result) {
    fSuggestions = result.suggestions;
    showFlags(result);
    switch (result.status) {
    case TCodingResult::TStatus::Coded: lblCodeStatus->setText(codedNote(result)); break;
    case TCodingResult::TStatus::NoSuggestion: lblCodeStatus->setText(text("MSG_CODE_NO_SUGGESTION")); break;
    case TCodingResult::TStatus::Refused:
        lblCodeStatus->setText(text("MSG_CODE_TITLE_REFUSED") + u' ' + result.reason);
        break;
    }
    // A new answer comes in the coder's order.
    gridCodeSuggestions->clearSortIndicator();
    fillSuggestions();
}

QStringList TCodeTitlesPage::suggestionCells(const TCodeSuggestion& suggestion) const {
    // A code people decided for the title before says so where the matched text would be.
    const QString label =
        suggestion.decided > 0 ? formatCount(text("MSG_CODE_DECIDED_BEFORE"), suggestion.decided) : suggestion.label;
    return {suggestion.unitGroup,     titleOf(suggestion.unitGroup),     suggestion.code,
            titleOf(suggestion.code), QString::number(suggestion.score), label};
}

void TCodeTitlesPage::fillSuggestions() {
    std::vector<QStringList> rows;
    for (const TCodeSuggestion& suggestion : fSuggestions)
        rows.push_back(suggestionCells(suggestion));
    gridCodeSuggestions->assignRows(std::make_unique<TTextRows>(std::move(rows)));
}

void TCodeTitlesPage::sortSuggestions(int column, Qt::SortOrder order) {
    std::vector<int> places(fSuggestions.size());
    std::iota(places.begin(), places.end(), 0);
    sortRowOrder(places, column, order, [this](int row, int sortColumn) {
        return suggestionCells(fSuggestions[static_cast<size_t>(row)]).value(sortColumn);
    });
    std::vector<TCodeSuggestion> sorted;
    for (int place : places)
        sorted.push_back(fSuggestions[static_cast<size_t>(place)]);
    fSuggestions = std::move(sorted);
    fillSuggestions();
}

// Said apart from the suggestions, in words: a flagged title's first suggestion is not to
// be taken as it is.
void TCodeTitlesPage::showFlags(const TCodingResult& result) {
    QStringList flags;
    if (result.needsDetail)
        flags.append(text("MSG_CODE_NEEDS_DETAIL"));
    if (result.ambiguous && result.suggestions.size() >= 2)
        flags.append(
            text("MSG_CODE_AMBIGUOUS").arg(unitGroupText(result.suggestions[0]), unitGroupText(result.suggestions[1])));
    if (result.decidedDifferently)
        flags.append(text("MSG_CODE_DECIDED_DIFFERENTLY"));
    lblCodeFlags->setText(flags.join(u'\n'));
}

QString TCodeTitlesPage::currentSuggestionCode() const {
    const int row = gridCodeSuggestions->currentRow();
    if (row < 0 || static_cast<size_t>(row) >= fSuggestions.size())
        return {};
    return fSuggestions[static_cast<size_t>(row)].codeAt(codingLevel());
}

void TCodeTitlesPage::openSuggestion() {
    if (const TOccupation* occupation = fOccupations.value(currentSuggestionCode()))
        emit occupationOpened(occupation->Id());
}

void TCodeTitlesPage::copySuggestionCode() {
    if (const QString code = currentSuggestionCode(); !code.isEmpty())
        QGuiApplication::clipboard()->setText(code);
}

bool TCodeTitlesPage::eventFilter(QObject* watched, QEvent* event) {
    // The viewport has its new width only once it is resized itself.
    if (event->type() == QEvent::Resize && watched == gridCodeSuggestions->viewport())
        spreadColumns(*gridCodeSuggestions, kSuggestionWidths, kSuggestionTexts);
    else if (event->type() == QEvent::Resize && watched == gridCodedTitles->viewport())
        spreadColumns(*gridCodedTitles, kCodedWidths, kCodedTexts);
    else if (watched == gridCodeSuggestions)
        return suggestionKey(event);
    else if (watched == edtCodeTitle)
        return titleKey(event);
    else if (watched == cmbChoice)
        return choiceKey(event);
    return QWidget::eventFilter(watched, event);
}

bool TCodeTitlesPage::suggestionKey(QEvent* event) {
    // Ctrl+C copies the code alone, ahead of the grid's own copy.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy)) {
        copySuggestionCode();
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        guarded([this] { openSuggestion(); })();
        return true;
    }
    // Up from the first suggestion goes back to the title, as Down came from it.
    if (key->key() == Qt::Key_Up && gridCodeSuggestions->currentIndex().row() <= 0) {
        edtCodeTitle->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

bool TCodeTitlesPage::titleKey(QEvent* event) {
    // Down goes on to the suggestions, the first of them current.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Down ||
        fSuggestions.empty())
        return false;
    gridCodeSuggestions->setFocus(Qt::OtherFocusReason);
    gridCodeSuggestions->setCurrentIndex(gridCodeSuggestions->model()->index(0, 0));
    return true;
}

QWidget* TCodeTitlesPage::firstInput() const { return edtCodeTitle; }

QList<QWidget*> TCodeTitlesPage::tabOrder() const {
    return {edtCodeTitle,    cmbCodingLevel,     gridCodeSuggestions, btnOpenTitles,   btnSaveCoded,
            btnCancelCoding, btnCodingMemory,    edtReviewThreshold,  cmbReviewFilter, btnNextReview,
            gridCodedTitles, txtCodedOccupation, cmbChoice,           btnApplyChoice,  btnApplyRow};
}

bool TCodeTitlesPage::choiceKey(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter codes the title and goes on to the next row to review, also when the code was
    // the title's already. Taken here: the box would hand the key back to its edit, which
    // would answer it twice.
    if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        guarded([this] {
            if (applyChoice(true))
                goToNextReview();
        })();
        return true;
    }
    // Undo and redo in the code box undo the decisions, unless a code is being typed there:
    // the box's own undo then comes first.
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const QLineEdit* edit = cmbChoice->lineEdit();
    return (key->matches(QKeySequence::Undo) && !edit->isUndoAvailable()) ||
           (key->matches(QKeySequence::Redo) && !edit->isRedoAvailable());
}

// A whole file.

bool TCodeTitlesPage::mayDiscardCodedRows() {
    // Rows being coded are as unsaved as the rows shown.
    if ((fCodedUnsaved || fFileCoder) &&
        !AskToGoOn(text("MSG_CODE_UNSAVED"), text("MSG_CODE_DISCARD"), text("MSG_CODE_KEEP"), this))
        return false;
    if (fFileCoder || fHeaderRead)
        discardFileCoding();
    return true;
}

void TCodeTitlesPage::btnOpenTitlesClick() {
    if (!mayDiscardCodedRows())
        return;
    const QString path =
        QFileDialog::getOpenFileName(this, withoutMnemonic(text("MSG_CODE_OPEN_FILE")), QString(),
                                     text("MSG_CODE_FILE_FILTER") + QStringLiteral(" (*.csv *.txt);;") +
                                         text("MSG_CODE_ALL_FILES") + QStringLiteral(" (*)"));
    if (!path.isEmpty())
        openChosenFile(path);
}

bool TCodeTitlesPage::readyToCode() {
    if (fCoder && fWorkers)
        return true;
    ShowMessage(text("MSG_CODE_INDEX_BUILDING"), this);
    return false;
}

quint64 TCodeTitlesPage::newFileGeneration() {
    // What the workers of an earlier file still hand over is dropped.
    for (TTitlesFileWorker* worker : std::initializer_list<TTitlesFileWorker*>{fFileCoder, fHeaderRead})
        if (worker)
            worker->cancel();
    fFileCoder = nullptr;
    fHeaderRead = nullptr;
    fIncoming.clear();
    fIncomingBegan = false;
    return ++fFileGeneration;
}

void TCodeTitlesPage::discardFileCoding() {
    newFileGeneration();
    setCodingControls(false);
    lblCodingStatus->setText(formatCount(text("MSG_CODE_FILE_CANCELLED"), 0));
    emit fileCodingEnded();
}

void TCodeTitlesPage::openChosenFile(const QString& path) {
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0) {
        openTitlesFile(path, -1);
        return;
    }
    if (!readyToCode())
        return;
    // On a worker: a file that stalls, or never ends its first line, leaves the window working.
    const quint64 generation = newFileGeneration();
    fHeaderRead = fWorkers->adopt(std::make_unique<TTitlesHeaderRead>(
        path, guarded([this, path, generation](const QStringList& header, const QString& error) {
            if (generation == fFileGeneration)
                headerRead(path, header, error);
        })));
    setCodingControls(true);
    lblCodingStatus->setText(text("MSG_CODE_READING_HEADER") + u' ' + QFileInfo(path).fileName());
    prgCoding->setRange(0, 0);
    fHeaderRead->start();
}

void TCodeTitlesPage::headerRead(const QString& path, const QStringList& header, const QString& error) {
    fHeaderRead = nullptr;
    setCodingControls(false);
    lblCodingStatus->clear();
    if (!error.isEmpty())
        ShowFailure(text("MSG_CODE_FILE_BAD"), error);
    // The columns a saved coded file adds are Velmora's, not titles; a file with one column
    // left, as a saved text file has, needs no asking.
    const QStringList columns = TSavedColumns(header).inputFields(header);
    if (error.isEmpty() && columns.isEmpty())
        ShowFailure(text("MSG_CODE_FILE_BAD"), QStringLiteral("%1: the file has no column of titles").arg(path));
    bool chosen = error.isEmpty() && columns.size() == 1;
    const QString picked = !error.isEmpty() || columns.isEmpty() ? QString()
                           : chosen                              ? columns.constFirst()
                                    : QInputDialog::getItem(this, withoutMnemonic(text("MSG_CODE_OPEN_FILE")),
                                                            text("MSG_CODE_PICK_COLUMN"), columns, 0, false, &chosen);
    if (chosen)
        openTitlesFile(path, static_cast<int>(header.indexOf(picked)));
    else
        emit fileCodingEnded();
}

void TCodeTitlesPage::openTitlesFile(const QString& path, int column) {
    if (!readyToCode())
        return;
    const quint64 generation = newFileGeneration();
    const auto current = [this, generation] { return generation == fFileGeneration; };
    fTitleTypedWhileCoding = false;
    fIncomingColumn = column;
    fIncomingPath = path;
    TFileCoder::THandlers handlers{
        .onBegin = guarded([this, current](const QStringList& header, qint64 rows, const QStringList& notices) {
            if (current())
                fileCodingBegan(header, rows, notices);
        }),
        .onRows = guarded([this, current](std::vector<TCodedRow> rows) {
            if (current())
                fileRowsCoded(std::move(rows));
        }),
        .onEnd = guarded([this, current](const QString& error) {
            if (current())
                fileCodingFinished(error);
        }),
    };
    fFileCoder = fWorkers->adopt(std::make_unique<TFileCoder>(*fCoder, path, column, fKnownCodes, std::move(handlers)));
    fFileCoder->setAmend(memoryFirst());
    setCodingControls(true);
    lblCodingStatus->setText(QFileInfo(path).fileName());
    prgCoding->setRange(0, 0); // busy until the rows are counted
    fFileCoder->start();
}

void TCodeTitlesPage::fileCodingBegan(const QStringList& header, qint64 rows, const QStringList& notices) {
    fIncomingHeader = header;
    fIncomingNotices = notices;
    fIncomingBegan = true;
    fIncoming.reserve(static_cast<size_t>(rows));
    prgCoding->setRange(0, static_cast<int>(rows));
    prgCoding->setValue(0);
}

void TCodeTitlesPage::fileRowsCoded(std::vector<TCodedRow> rows) {
    for (TCodedRow& row : rows)
        takeFirstSuggestion(row, codingLevel());
    std::move(rows.begin(), rows.end(), std::back_inserter(fIncoming));
    prgCoding->setValue(static_cast<int>(fIncoming.size()));
}

QString TCodeTitlesPage::codedCell(const TCodedRow& row, int column) const {
    const auto& suggestions = suggestionsOf(row);
    switch (column) {
    case ccReview: return needsReview(row) ? text("MSG_CODE_REVIEW_MARK") : QString();
    case ccLine: return QString::number(row.line);
    case ccInput: return row.input;
    case ccCode: return row.code;
    case ccTitle:
        if (!row.code.isEmpty())
            return titleOf(row.code);
        return row.problem.isEmpty() ? text("MSG_CODE_NO_SUGGESTION") : row.problem;
    case ccScore: return row.score >= 0 && !row.code.isEmpty() ? QString::number(row.score) : QString();
    case ccFlag: return flagText(row);
    case ccSecond: return suggestions.size() > 1 ? suggestionText(suggestions[1]) : QString();
    case ccThird: return suggestions.size() > 2 ? suggestionText(suggestions[2]) : QString();
    case ccChosenBy:
        if (rememberedCode(row))
            return formatCount(text("MSG_CODE_DECIDED_BEFORE"), suggestions.front().decided);
        return row.code.isEmpty() ? QString() : text(row.byPerson ? "MSG_CODE_CHOSEN_PERSON" : "MSG_CODE_CHOSEN_CODER");
    default: return {};
    }
}

void TCodeTitlesPage::fileCodingFinished(const QString& error) {
    const bool complete =
        fIncomingBegan && error.isEmpty() && static_cast<int>(fIncoming.size()) == prgCoding->maximum();
    fFileCoder = nullptr; // it is ending; the page may save at once
    if (fIncomingBegan) {
        // The rows coded so far replace the rows shown, also when coding was cancelled.
        auto rows = std::make_unique<TCodedReview>(
            std::exchange(fIncoming, {}), [this](const TCodedRow& row, int column) { return codedCell(row, column); });
        fCodedRows = rows.get();
        fCodedPath = fIncomingPath;
        fCodedHeader = fIncomingHeader;
        fCodedColumn = fIncomingColumn;
        fDecisions->clear();
        fCodedUnsaved = fCodedRows->count() > 0;
        const auto [wider, widest] = widerRows(fCodedRows->rows(), fCodedColumn >= 0 ? fCodedHeader.size() : 1);
        fCodedWidth = static_cast<int>(widest);
        gridCodedTitles->clearSortIndicator();
        gridCodedTitles->assignRows(std::move(rows));
        filterChanged();
        QString status =
            formatCount(text(complete ? "MSG_CODE_FILE_DONE" : "MSG_CODE_FILE_CANCELLED"), fCodedRows->count());
        // Said once, on a line of its own: the saved file keeps these fields under columns of their own.
        if (wider > 0)
            status += u'\n' + formatCount(text("MSG_CODE_EXTRA_FIELDS"), wider);
        lblCodingStatus->setText(status);
        // Review goes on from the rows, unless a title is being typed meanwhile.
        if (!fTitleTypedWhileCoding || !edtCodeTitle->hasFocus())
            gridCodedTitles->setFocus();
    } else if (error.isEmpty()) {
        lblCodingStatus->setText(formatCount(text("MSG_CODE_FILE_CANCELLED"), 0));
    } else {
        lblCodingStatus->clear();
    }
    setCodingControls(false);
    if (!error.isEmpty())
        ShowFailure(text("MSG_CODE_FILE_BAD"), error);
    else if (!fIncomingNotices.isEmpty())
        ShowFailure(text("MSG_CODE_SAVED_NOTICES"), std::exchange(fIncomingNotices, {}).join(u'\n'));
    emit fileCodingEnded();
}

QString TCodeTitlesPage::suggestionText(const TCodeSuggestion& suggestion) const {
    return choiceText(suggestion.unitGroup, suggestion.score);
}

QString TCodeTitlesPage::choiceText(const QString& code, int score) const {
    const QString named = code + u' ' + titleOf(code);
    return score < 0 ? named : QStringLiteral("%1 (%2)").arg(named).arg(score);
}

QString TCodeTitlesPage::flagText(const TCodedRow& row) const {
    QStringList flags;
    if (row.coding && row.coding->needsDetail)
        flags.append(text("MSG_CODE_FLAG_NEEDS_DETAIL"));
    if (row.coding && row.coding->ambiguous)
        flags.append(text("MSG_CODE_FLAG_AMBIGUOUS"));
    if (row.coding && row.coding->decidedDifferently)
        flags.append(text("MSG_CODE_FLAG_DECIDED_DIFFERENTLY"));
    return flags.join(QStringLiteral(", "));
}

void TCodeTitlesPage::setCodingControls(bool coding) {
    btnOpenTitles->setEnabled(!coding);
    btnCancelCoding->setEnabled(coding);
    for (QWidget* review : std::initializer_list<QWidget*>{btnSaveCoded, btnApplyChoice, btnApplyRow, btnNextReview})
        review->setEnabled(!coding && fCodedRows);
    prgCoding->setVisible(coding);
}

void TCodeTitlesPage::btnCancelCodingClick() {
    // Coding ends with the rows done so far; a header read has nothing to keep.
    if (fFileCoder)
        fFileCoder->cancel();
    else if (fHeaderRead)
        discardFileCoding();
}

// Reviewing.

bool TCodeTitlesPage::needsReview(const TCodedRow& row) const {
    return !row.byPerson &&
           reviewNeeded(!row.code.isEmpty(), row.score, rememberedCode(row),
                        flagged(row) || (row.coding && row.coding->decidedDifferently), edtReviewThreshold->value());
}

void TCodeTitlesPage::updateReview() {
    if (!fCodedRows)
        return;
    const auto& rows = fCodedRows->rows();
    const auto marked =
        std::count_if(rows.begin(), rows.end(), [this](const TCodedRow& row) { return needsReview(row); });
    const auto decided = std::count_if(rows.begin(), rows.end(), [](const TCodedRow& row) { return row.byPerson; });
    lblReviewCount->setText(
        text("MSG_CODE_COUNTS").arg(rows.size()).arg(fCodedRows->distinctTitles()).arg(marked).arg(decided));
    gridCodedTitles->viewport()->update();
}

void TCodeTitlesPage::filterChanged() {
    if (!fCodedRows)
        return;
    const int current = currentCodedRow();
    const auto filter = static_cast<TReviewFilter>(cmbReviewFilter->currentIndex());
    gridCodedTitles->rearrangeRows([&] {
        switch (filter) {
        case TReviewFilter::All: fCodedRows->setFilter({}); break;
        case TReviewFilter::ToReview:
            fCodedRows->setFilter([this](const TCodedRow& row) { return needsReview(row); });
            break;
        case TReviewFilter::Decided: fCodedRows->setFilter([](const TCodedRow& row) { return row.byPerson; }); break;
        }
    });
    selectCodedRow(current);
    updateReview();
}

void TCodeTitlesPage::sortCodedRows(int column, Qt::SortOrder order) {
    if (!fCodedRows)
        return;
    const int current = currentCodedRow();
    gridCodedTitles->rearrangeRows([&] { fCodedRows->sortBy(column, order); });
    selectCodedRow(current);
}

int TCodeTitlesPage::currentCodedRow() const {
    return fCodedRows ? fCodedRows->rowAt(gridCodedTitles->currentIndex().row()) : -1;
}

void TCodeTitlesPage::selectCodedRow(int row) {
    const int place = fCodedRows ? std::max(0, fCodedRows->placeOf(row)) : 0;
    if (place < gridCodedTitles->model()->rowCount()) {
        gridCodedTitles->setCurrentIndex(gridCodedTitles->model()->index(place, 0));
        gridCodedTitles->scrollTo(gridCodedTitles->currentIndex());
    }
    codedRowChanged();
}

bool TCodeTitlesPage::goToNextReview() {
    if (!fCodedRows)
        return false;
    // From the row after the current one, round to it, in the order shown.
    const int shown = fCodedRows->count();
    const int from = gridCodedTitles->currentIndex().row();
    for (int step = 1; step <= shown; ++step) {
        const int place = (from + step) % shown;
        if (needsReview(fCodedRows->rows()[static_cast<size_t>(fCodedRows->rowAt(place))])) {
            selectCodedRow(fCodedRows->rowAt(place));
            cmbChoice->setFocus();
            cmbChoice->lineEdit()->selectAll();
            return true;
        }
    }
    lblCodingStatus->setText(text("MSG_CODE_NOTHING_TO_REVIEW"));
    return false;
}

void TCodeTitlesPage::codedRowChanged() {
    cmbChoice->clear();
    const int index = currentCodedRow();
    if (index < 0) {
        showOccupation({});
        return;
    }
    const TCodedRow& row = fCodedRows->rows()[static_cast<size_t>(index)];
    // Each suggestion at the level coded to, with its unit group as an answer of its own
    // where that is not the same code.
    for (const TCodeSuggestion& suggestion : suggestionsOf(row)) {
        const QString code = suggestion.codeAt(codingLevel());
        cmbChoice->addItem(choiceText(code, suggestion.score), code);
        if (code != suggestion.unitGroup)
            cmbChoice->addItem(choiceText(suggestion.unitGroup, suggestion.score), suggestion.unitGroup);
    }
    // A restored row not coded again offers the coder's code it was saved with.
    for (const QString& code : {row.code, coderCodeOf(row)})
        if (!code.isEmpty() && cmbChoice->findData(code) < 0)
            cmbChoice->addItem(choiceText(code, -1), code);
    const int chosen = cmbChoice->findData(row.code);
    cmbChoice->setCurrentIndex(chosen);
    if (chosen < 0)
        cmbChoice->setEditText(row.code);
    showOccupation(row.code.isEmpty() ? coderCodeOf(row) : row.code);
}

void TCodeTitlesPage::showOccupation(const QString& code) {
    const TOccupation* occupation = fOccupations.value(code);
    if (!occupation) {
        txtCodedOccupation->clear();
        return;
    }
    const QString unitGroup = code.left(4);
    const auto line = [](const QString& label, const QString& value) {
        return QStringLiteral("<b>%1</b> %2<br>").arg(label.toHtmlEscaped(), value.toHtmlEscaped());
    };
    QString html = QStringLiteral("<h3>%1 %2</h3><p>").arg(code.toHtmlEscaped(), titleOf(code).toHtmlEscaped());
    if (unitGroup != code && fOccupations.contains(unitGroup))
        html += line(text("MSG_CODE_COL_UNIT_GROUP"), unitGroup + u' ' + titleOf(unitGroup));
    html += line(text("MSG_CODE_DETAIL_ENGLISH"), occupation->EnglishTitle());
    html += line(text("MSG_CODE_DETAIL_ARABIC"), occupation->ArabicTitle());
    html += line(text("MSG_CODE_DETAIL_FRENCH"), occupation->FrenshTitle());
    const QString description =
        fLanguage == LangArabic ? occupation->ArabicDescription() : occupation->EnglishDescription();
    html += QStringLiteral("</p><p>%1</p>").arg(description.toHtmlEscaped());
    txtCodedOccupation->setHtml(html);
}

void TCodeTitlesPage::openCodedRow() {
    const int index = currentCodedRow();
    if (index < 0)
        return;
    const TCodedRow& row = fCodedRows->rows()[static_cast<size_t>(index)];
    if (const TOccupation* occupation = fOccupations.value(row.code.isEmpty() ? coderCodeOf(row) : row.code))
        emit occupationOpened(occupation->Id());
}

QString TCodeTitlesPage::coderCodeOf(const TCodedRow& row) const {
    const auto& suggestions = suggestionsOf(row);
    return suggestions.empty() ? row.coderCode : suggestions.front().codeAt(codingLevel());
}

bool TCodeTitlesPage::applyChoice(bool wholeTitle) {
    // Rows being coded replace the rows shown: a decision on these would be lost unasked.
    const int index = fFileCoder ? -1 : currentCodedRow();
    if (index < 0)
        return false;
    // An item picked from the list, which records its code, or a code typed (anything after
    // it is ignored).
    const int picked = cmbChoice->findText(cmbChoice->currentText());
    const QString code = picked >= 0 ? cmbChoice->itemData(picked).toString()
                                     : Trim(asciiDigits(cmbChoice->currentText())).section(u' ', 0, 0);
    if (!fOccupations.contains(code)) {
        ShowMessage(text("MSG_CODE_UNKNOWN_CODE") + u' ' + code, this);
        return false;
    }
    std::vector<int> rows = wholeTitle ? fCodedRows->sameTitle(index) : std::vector<int>{index};
    std::erase_if(rows, [&](int row) {
        TCodedRow changed = fCodedRows->rows()[static_cast<size_t>(row)];
        const TCodedRow& before = fCodedRows->rows()[static_cast<size_t>(row)];
        setRowCode(changed, code);
        return changed.code == before.code && changed.byPerson == before.byPerson;
    });
    if (!rows.empty())
        decide(rows, code);
    lblCodingStatus->setText(formatCount(text("MSG_CODE_ROWS_CHANGED"), static_cast<int>(rows.size())));
    return true;
}

void TCodeTitlesPage::setRowCode(TCodedRow& row, const QString& code) const {
    // The coder's own code is the coder's choice again; any other, a person's.
    const auto& suggestions = suggestionsOf(row);
    const auto suggested = std::find_if(suggestions.begin(), suggestions.end(),
                                        [&code](const TCodeSuggestion& s) { return s.unitGroup == code.left(4); });
    row.byPerson = code != coderCodeOf(row);
    row.code = code;
    row.score = suggested == suggestions.end() ? -1 : suggested->score;
}

// A decision on some rows: the code set on them, what each had before, and the titles it
// kept in the coding memory, which undoing it takes back.
class TCodeTitlesPage::TDecision final : public QUndoCommand {
public:
    TDecision(TCodeTitlesPage& page, const std::vector<int>& changed, QString code)
        : fPage(page), fCode(std::move(code)) {
        for (int row : changed) {
            const TCodedRow& was = page.fCodedRows->rows()[static_cast<size_t>(row)];
            fBefore.push_back({row, was.code, was.score, was.byPerson});
        }
    }
    void redo() override {
        std::vector<int> rows;
        for (const TBefore& before : fBefore) {
            fPage.setRowCode(row(before), fCode);
            rows.push_back(before.row);
        }
        fRemembered = fPage.remember(rows, fCode);
    }
    void undo() override {
        for (const TBefore& before : fBefore) {
            TCodedRow& changed = row(before);
            // The coder's rows take the coder's code at the level coded to now, which may
            // have changed since.
            if (!before.byPerson) {
                fPage.setRowCode(changed, fPage.coderCodeOf(changed));
                continue;
            }
            changed.code = before.code;
            changed.score = before.score;
            changed.byPerson = true;
        }
        fPage.forget(std::exchange(fRemembered, {}), fCode);
    }

private:
    struct TBefore {
        int row;
        QString code;
        int score;
        bool byPerson;
    };
    TCodedRow& row(const TBefore& before) const { return fPage.fCodedRows->rows()[static_cast<size_t>(before.row)]; }

    TCodeTitlesPage& fPage;
    const QString fCode;
    std::vector<TBefore> fBefore;
    QStringList fRemembered; // titles as the rows have them
};

void TCodeTitlesPage::decide(const std::vector<int>& rows, const QString& code) {
    fDecisions->push(new TDecision(*this, rows, code));
}

void TCodeTitlesPage::decisionsChanged() {
    fCodedUnsaved = true;
    updateReview();
    codedRowChanged();
}

// The coding memory.

void TCodeTitlesPage::openMemory() {
    const QString path = settings.MemoryFile().isEmpty() ? TCodingMemory::defaultPath() : settings.MemoryFile();
    // A memory that cannot be written is still read; one that cannot be read is left out.
    for (const bool readOnly : {false, true}) {
        try {
            fMemory = TCodingMemory::open(path, readOnly);
            return;
        } catch (const ECodingMemoryError& error) {
            if (fMemoryFailure.isEmpty())
                fMemoryFailure = error.message();
        }
    }
}

void TCodeTitlesPage::btnCodingMemoryClick() {
    if (!fMemory) {
        ShowFailure(text("MSG_CODE_MEMORY_FAILED"), fMemoryFailure);
        return;
    }
    TCodingMemoryWindow::showModally(
        *fMemory, [this](const QString& code) { return titleOf(code); }, fKnownCodes, this);
}

TAmendResult TCodeTitlesPage::memoryFirst() const {
    if (!fMemory)
        return {};
    return [memory = fMemory.get(), known = fKnownCodes](const QString& title, TCodingResult& result) {
        // A memory that fails now leaves the coder's answer as it is.
        try {
            applyMemory(result, memory->lookup(title), known);
        } catch (const ECodingMemoryError&) {}
    };
}

QStringList TCodeTitlesPage::remember(const std::vector<int>& rows, const QString& code) {
    QStringList titles;
    if (!fMemory || fMemory->readOnly())
        return titles;
    QSet<QString> keys;
    try {
        for (int index : rows) {
            const TCodedRow& row = fCodedRows->rows()[static_cast<size_t>(index)];
            if (row.byPerson && row.code == code && !keys.contains(row.titleKey)) {
                keys.insert(row.titleKey);
                fMemory->record(row.input, code);
                titles.append(row.input);
            }
        }
    } catch (const ECodingMemoryError& error) {
        ShowFailure(text("MSG_CODE_MEMORY_NOT_KEPT"), error.message());
    }
    return titles;
}

void TCodeTitlesPage::forget(const QStringList& titles, const QString& code) {
    try {
        for (const QString& title : titles)
            fMemory->forget(title, code);
    } catch (const ECodingMemoryError& error) {
        ShowFailure(text("MSG_CODE_MEMORY_NOT_KEPT"), error.message());
    }
}

bool TCodeTitlesPage::rememberedCode(const TCodedRow& row) const {
    const auto& suggestions = suggestionsOf(row);
    return !row.byPerson && !suggestions.empty() && suggestions.front().decided > 0 && !row.code.isEmpty() &&
           row.code == suggestions.front().codeAt(codingLevel());
}

// The splitters' places, kept for the next start under the user's own settings.

namespace {

QSettings layoutSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("velmora"), QStringLiteral("velmora"));
}

} // namespace

void TCodeTitlesPage::rememberLayout() const {
    QSettings stored = layoutSettings();
    stored.setValue(QStringLiteral("codeTitles/parts"), splCodeTitles->saveState());
    stored.setValue(QStringLiteral("codeTitles/details"), splCodedDetails->saveState());
}

void TCodeTitlesPage::restoreLayout() {
    const QSettings stored = layoutSettings();
    splCodeTitles->restoreState(stored.value(QStringLiteral("codeTitles/parts")).toByteArray());
    splCodedDetails->restoreState(stored.value(QStringLiteral("codeTitles/details")).toByteArray());
}

// Saving.

void TCodeTitlesPage::btnSaveCodedClick() {
    QFileDialog dialog(this, withoutMnemonic(text("MSG_CODE_SAVE_FILE")), suggestedSaveName(),
                       text("MSG_CODE_FILE_FILTER") + QStringLiteral(" (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        saveCodedFile(dialog.selectedFiles().constFirst());
}

QString TCodeTitlesPage::suggestedSaveName() const {
    // Beside the input, named after it; a file saved before is suggested under its own name
    // once more only where that is not the input itself.
    const QFileInfo input(fCodedPath);
    QString stem = input.completeBaseName();
    if (!stem.endsWith(QLatin1String("-coded")))
        stem += QLatin1String("-coded");
    QString name = input.dir().filePath(stem + QLatin1String(".csv"));
    for (int another = 2; QFileInfo(name) == input; ++another)
        name = input.dir().filePath(QStringLiteral("%1-%2.csv").arg(stem).arg(another));
    return name;
}

bool TCodeTitlesPage::saveCodedFile(const QString& chosenPath) {
    if (!fCodedRows || fFileCoder) {
        ShowMessage(text("MSG_CODE_NOTHING_TO_SAVE"), this);
        return false;
    }
    // A name typed without an extension would be read back as a text file of titles.
    const QString path = QFileInfo(chosenPath).suffix().isEmpty() ? chosenPath + QStringLiteral(".csv") : chosenPath;
    if (insideDataFolder(path)) {
        ShowMessage(text("MSG_CODE_SAVE_DATA_FOLDER"), this);
        return false;
    }
    if (QFileInfo(path) == QFileInfo(fCodedPath)) {
        ShowMessage(text("MSG_CODE_SAVE_INPUT"), this);
        return false;
    }
    // Fields past the header's go under extra_1, extra_2, …; Velmora's own columns follow.
    QStringList original = fCodedColumn >= 0 ? fCodedHeader : QStringList{QStringLiteral("input")};
    for (int extra = 1; original.size() < fCodedWidth; ++extra)
        original.append(QStringLiteral("extra_%1").arg(extra));
    const QStringList velmora(kSavedColumnNames.begin(), kSavedColumnNames.end());
    const auto& rows = fCodedRows->rows();
    const QString error = writeCsvFile(path, original + velmora, static_cast<qint64>(rows.size()), [&](qint64 index) {
        const TCodedRow& row = rows[static_cast<size_t>(index)];
        QStringList fields = fCodedColumn >= 0 ? row.fields : QStringList{row.input};
        fields.resize(original.size());
        return fields + savedFields(row);
    });
    if (!error.isEmpty()) {
        ShowFailure(text("MSG_CODE_SAVE_FAILED"), error);
        return false;
    }
    lblCodingStatus->setText(text("MSG_CODE_SAVED") + u' ' + QFileInfo(path).fileName());
    fCodedUnsaved = false;
    return true;
}

QStringList TCodeTitlesPage::savedFields(const TCodedRow& row) const {
    QStringList fields(svColumns);
    const bool coded = !row.code.isEmpty();
    fields[svCode] = row.code;
    fields[svUnitGroup] = row.code.left(4);
    fields[svUnitGroupTitleEnglish] = titleOf(row.code.left(4), LangEnglish);
    fields[svUnitGroupTitleArabic] = titleOf(row.code.left(4), LangArabic);
    fields[svTitleEnglish] = titleOf(row.code, LangEnglish);
    fields[svTitleArabic] = titleOf(row.code, LangArabic);
    fields[svScore] = coded && row.score >= 0 ? QString::number(row.score) : QString();
    // What matched is known for the first suggestion, when it is the code kept.
    const auto& suggestions = suggestionsOf(row);
    if (!row.byPerson && !suggestions.empty() && row.code == suggestions.front().codeAt(codingLevel()))
        fields[svLabel] = labelField(suggestions.front());
    fields[svFlag] = row.coding
                         ? flagField(row.coding->needsDetail, row.coding->ambiguous, row.coding->decidedDifferently)
                         : QString();
    fields[svCoderCode] = coderCodeOf(row);
    fields[svDecidedBy] = !coded                ? QString()
                          : row.byPerson        ? QStringLiteral("person")
                          : rememberedCode(row) ? QStringLiteral("memory")
                                                : QStringLiteral("coder");
    fields[svReview] = needsReview(row) ? QStringLiteral("review") : QString();
    return fields;
}

#include "workspaces/UCodeTitlesPage.h"

#include "coder/tasks/UCodedFile.h"
#include "coder/tasks/UCoderWorkers.h"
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
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kSuggestionsShown = 10;
constexpr int kDefaultReviewThreshold = 50;
constexpr int kGridMinimumHeight = 90; // the header and three rows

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
const std::array<int, ccColumns> kCodedWidths{60, 45, 170, 70, 170, 55, 125, 190, 190, 80};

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

// The coder's suggestions for a row, none for a row not coded.
const std::vector<TCodeSuggestion>& suggestionsOf(const TCodedRow& row) {
    static const std::vector<TCodeSuggestion> none;
    return row.coding ? row.coding->suggestions : none;
}

// The code a row records when the coder's first suggestion is taken.
void takeFirstSuggestion(TCodedRow& row, TCodingLevel level) {
    if (row.byPerson || suggestionsOf(row).empty())
        return;
    row.code = suggestionsOf(row).front().codeAt(level);
    row.score = suggestionsOf(row).front().score;
}

bool needsReview(const TCodedRow& row, int threshold) {
    return !row.byPerson && (row.code.isEmpty() || row.score < threshold);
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

// The folder of a data file; for one in the data folder's database/ or lang/, the data
// folder itself, so that the folder holding both is kept whole.
QString dataFolderOf(const QString& dataFile) {
    const QFileInfo folder(QFileInfo(dataFile).absolutePath());
    const bool inLayout = folder.fileName() == QLatin1String("database") || folder.fileName() == QLatin1String("lang");
    return inLayout ? folder.absolutePath() : folder.absoluteFilePath();
}

} // namespace

// The rows of a coded file, read as they are drawn; the page changes a row's choice in place.
class TCodedRows final : public TGridRows {
public:
    using TCellText = std::function<QString(const TCodedRow&, int column)>;
    TCodedRows(std::vector<TCodedRow> rows, TCellText cellText)
        : fRows(std::move(rows)), fCellText(std::move(cellText)) {}
    int count() const override { return static_cast<int>(fRows.size()); }
    QString cell(int row, int column) const override { return fCellText(fRows[static_cast<size_t>(row)], column); }
    std::vector<TCodedRow>& rows() { return fRows; }

private:
    std::vector<TCodedRow> fRows;
    TCellText fCellText;
};

TCodeTitlesPage::TCodeTitlesPage(TLanguage language, QWidget* parent)
    : QWidget(parent), fLanguage(language), fWorkers(std::make_unique<TWorkerSet>()) {
    setObjectName(QStringLiteral("tabCodeTitles"));
    buildControls();
}

TCodeTitlesPage::~TCodeTitlesPage() = default;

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
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(lblCodeTitle);
    titleRow->addWidget(edtCodeTitle, 1);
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
    btnCancelCoding = named<QPushButton>(wholeFile, "btnCancelCoding");
    prgCoding = named<QProgressBar>(wholeFile, "prgCoding");
    prgCoding->setFormat(QStringLiteral("%v / %m"));
    prgCoding->setRange(0, 1);
    prgCoding->setValue(0);
    lblCodingStatus = named<TLabel>(wholeFile, "lblCodingStatus");
    lblCodingStatus->setWordWrap(true); // a long file name or a notice is wrapped, not cut
    auto* lblReviewThreshold = named<TLabel>(wholeFile, "lblReviewThreshold");
    edtReviewThreshold = named<QSpinBox>(wholeFile, "edtReviewThreshold");
    edtReviewThreshold->setRange(0, 100);
    edtReviewThreshold->setValue(kDefaultReviewThreshold);
    lblReviewThreshold->setBuddy(edtReviewThreshold);
    lblReviewCount = named<TLabel>(wholeFile, "lblReviewCount");
    auto* lblCodingLevel = named<TLabel>(wholeFile, "lblCodingLevel");
    cmbCodingLevel = named<QComboBox>(wholeFile, "cmbCodingLevel");
    // An item a level, in the order of TCodingLevel; the occupation, as before levels could be chosen.
    cmbCodingLevel->addItems({QString(), QString()});
    cmbCodingLevel->setCurrentIndex(static_cast<int>(TCodingLevel::Occupation));
    lblCodingLevel->setBuddy(cmbCodingLevel);
    gridCodedTitles = named<TStringGrid>(wholeFile, "gridCodedTitles");
    gridCodedTitles->setColCount(ccColumns);
    gridCodedTitles->assignRows(std::make_unique<TTextRows>(std::vector<QStringList>{}));
    auto* lblChoice = named<TLabel>(wholeFile, "lblChoice");
    cmbChoice = named<QComboBox>(wholeFile, "cmbChoice");
    cmbChoice->setEditable(true);
    cmbChoice->setInsertPolicy(QComboBox::NoInsert);
    cmbChoice->setMinimumWidth(260);
    lblChoice->setBuddy(cmbChoice);
    btnApplyChoice = named<QPushButton>(wholeFile, "btnApplyChoice");
    btnSaveCoded = named<QPushButton>(wholeFile, "btnSaveCoded");

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(btnOpenTitles);
    fileRow->addWidget(btnCancelCoding);
    fileRow->addWidget(prgCoding, 1);
    fileRow->addWidget(lblCodingStatus, 1);
    auto* reviewRow = new QHBoxLayout;
    reviewRow->addWidget(lblReviewThreshold);
    reviewRow->addWidget(edtReviewThreshold);
    reviewRow->addWidget(lblReviewCount);
    reviewRow->addStretch();
    reviewRow->addWidget(lblCodingLevel);
    reviewRow->addWidget(cmbCodingLevel);
    auto* choiceRow = new QHBoxLayout;
    choiceRow->addWidget(lblChoice);
    choiceRow->addWidget(cmbChoice, 1);
    choiceRow->addWidget(btnApplyChoice);
    choiceRow->addStretch();
    choiceRow->addWidget(btnSaveCoded);
    auto* wholeFileLayout = new QVBoxLayout(wholeFile);
    wholeFileLayout->addLayout(fileRow);
    wholeFileLayout->addLayout(reviewRow);
    wholeFileLayout->addWidget(gridCodedTitles, 1);
    wholeFileLayout->addLayout(choiceRow);

    // The two parts share the page's height in these shares whatever their grids hold, so
    // that neither moves as suggestions and flags come and go.
    for (TStringGrid* grid : {gridCodeSuggestions, gridCodedTitles}) {
        grid->setSizePolicy(grid->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
        grid->setMinimumHeight(kGridMinimumHeight);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(oneTitle, 2);
    layout->addWidget(wholeFile, 3);

    // Codes, scores and file names read left to right in either frame.
    for (QWidget* latin : std::initializer_list<QWidget*>{prgCoding, edtReviewThreshold})
        latin->setLayoutDirection(Qt::LeftToRight);

    connect(edtCodeTitle, &QLineEdit::textChanged, this, guarded([this] { edtCodeTitleChange(); }));
    connect(gridCodeSuggestions, &TStringGrid::doubleClicked, this, guarded([this] { openSuggestion(); }));
    connect(btnOpenTitles, &QPushButton::clicked, this, guarded([this] { btnOpenTitlesClick(); }));
    connect(btnCancelCoding, &QPushButton::clicked, this, guarded([this] { btnCancelCodingClick(); }));
    connect(btnSaveCoded, &QPushButton::clicked, this, guarded([this] { btnSaveCodedClick(); }));
    connect(btnApplyChoice, &QPushButton::clicked, this, guarded([this] { btnApplyChoiceClick(); }));
    connect(edtReviewThreshold, &QSpinBox::valueChanged, this, guarded([this] { updateReview(); }));
    connect(cmbCodingLevel, &QComboBox::currentIndexChanged, this, guarded([this] { codingLevelChanged(); }));
    connect(gridCodedTitles->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this] { codedRowChanged(); }));
    setCodingControls(false);
}

void TCodeTitlesPage::prepare() {
    const std::initializer_list<std::pair<QWidget*, const char*>> captions{
        {findChild<QGroupBox*>(QStringLiteral("GroupBox7")), "MSG_CODE_ONE_TITLE"},
        {findChild<QGroupBox*>(QStringLiteral("GroupBox8")), "MSG_CODE_WHOLE_FILE"},
        {findChild<TLabel*>(QStringLiteral("lblCodeTitle")), "MSG_CODE_TITLE_LABEL"},
        {btnOpenTitles, "MSG_CODE_OPEN_FILE"},
        {btnCancelCoding, "MSG_CODE_CANCEL"},
        {findChild<TLabel*>(QStringLiteral("lblReviewThreshold")), "MSG_CODE_REVIEW_THRESHOLD"},
        {findChild<TLabel*>(QStringLiteral("lblChoice")), "MSG_CODE_CHOICE"},
        {findChild<TLabel*>(QStringLiteral("lblCodingLevel")), "MSG_CODE_LEVEL"},
        {btnApplyChoice, "MSG_CODE_APPLY_CHOICE"},
        {btnSaveCoded, "MSG_CODE_SAVE_FILE"},
    };
    for (const auto& [control, key] : captions) {
        if (auto* box = qobject_cast<QGroupBox*>(control))
            box->setTitle(text(key));
        else if (auto* button = qobject_cast<QPushButton*>(control))
            button->setText(text(key));
        else
            static_cast<QLabel*>(control)->setText(text(key));
    }
    for (int column = 0; column < scColumns; ++column) {
        gridCodeSuggestions->setHeaderCell(column, text(kSuggestionHeaderKeys[static_cast<size_t>(column)]));
        gridCodeSuggestions->setColWidth(column, kSuggestionWidths[static_cast<size_t>(column)]);
    }
    for (int column = 0; column < ccColumns; ++column) {
        gridCodedTitles->setHeaderCell(column, text(kCodedHeaderKeys[static_cast<size_t>(column)]));
        gridCodedTitles->setColWidth(column, kCodedWidths[static_cast<size_t>(column)]);
    }
    // Every score the page shows is a unit group's chance of being right.
    const QString scoreHint = text("MSG_CODE_SCORE_HINT");
    gridCodeSuggestions->setHeaderHint(scScore, scoreHint);
    gridCodedTitles->setHeaderHint(ccScore, scoreHint);
    edtReviewThreshold->setToolTip(scoreHint);
    cmbCodingLevel->setItemText(static_cast<int>(TCodingLevel::UnitGroup), text("MSG_CODE_LEVEL_UNIT_GROUP"));
    cmbCodingLevel->setItemText(static_cast<int>(TCodingLevel::Occupation), text("MSG_CODE_LEVEL_OCCUPATION"));
    lblCodeStatus->setText(text("MSG_CODE_INDEX_BUILDING"));
}

void TCodeTitlesPage::buildIndex(TSQLiteDatabase& database, const TTreeNodes& tree) {
    findNode(tree.GetFirstNode(), [this](const TTreeNode& node) {
        fOccupations.insert(node.Data()->Code(), node.Data());
        return false;
    });
    fWorkers
        ->adopt(std::make_unique<TCoderIndexBuild>(
            database, guarded([this](std::unique_ptr<TTitleCoder> coder, const QString& failure) {
                fCoder = std::move(coder);
                fIndexFailure = failure;
                if (fCoder) {
                    fTitleQueries = fWorkers->adopt(std::make_unique<TTitleQueries>(
                        *fCoder, kSuggestionsShown, guarded([this](const QString& title, const TCodingResult& result) {
                            queryAnswered(title, result);
                        })));
                    fTitleQueries->start();
                }
                lblCodeStatus->setText(fCoder ? coderNote() : text("MSG_CODE_INDEX_FAILED") + u' ' + failure);
                emit indexBuilt();
                edtCodeTitleChange();
            })))
        ->start();
}

void TCodeTitlesPage::stopWorkers() { fWorkers.reset(); }

// What the coder's warnings say, while they hold: it answers, maybe less well than it could.
QString TCodeTitlesPage::coderNote() const {
    if (!fCoder || fCoder->warnings().isEmpty())
        return {};
    return text("MSG_CODE_INDEX_WARNING") + u' ' + fCoder->warnings().join(QStringLiteral("; "));
}

// Beside suggestions that carry no flag, what their scores mean; a flag or the coder's
// warning says more.
QString TCodeTitlesPage::codedNote(const TCodingResult& result) const {
    if (result.needsDetail || result.ambiguous || !coderNote().isEmpty())
        return coderNote();
    return text("MSG_CODE_COL_SCORE") + QStringLiteral(": ") + text("MSG_CODE_SCORE_HINT");
}

QString TCodeTitlesPage::titleOf(const QString& code) const {
    const TOccupation* occupation = fOccupations.value(code);
    if (!occupation)
        return {};
    return fLanguage == LangArabic ? occupation->ArabicTitle() : occupation->EnglishTitle();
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
    updateReview();
    codedRowChanged();
}

// One title at a time.

void TCodeTitlesPage::edtCodeTitleChange() {
    fLatestTitle = edtCodeTitle->text();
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
    std::vector<QStringList> rows;
    for (const TCodeSuggestion& suggestion : result.suggestions)
        rows.push_back({suggestion.unitGroup, titleOf(suggestion.unitGroup), suggestion.code, titleOf(suggestion.code),
                        QString::number(suggestion.score), suggestion.label});
    fSuggestions = result.suggestions;
    showFlags(result);
    switch (result.status) {
    case TCodingResult::TStatus::Coded: lblCodeStatus->setText(codedNote(result)); break;
    case TCodingResult::TStatus::NoSuggestion: lblCodeStatus->setText(text("MSG_CODE_NO_SUGGESTION")); break;
    case TCodingResult::TStatus::Refused:
        lblCodeStatus->setText(text("MSG_CODE_TITLE_REFUSED") + u' ' + result.reason);
        break;
    }
    gridCodeSuggestions->assignRows(std::make_unique<TTextRows>(std::move(rows)));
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
    if (watched != gridCodeSuggestions)
        return QWidget::eventFilter(watched, event);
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
    return false;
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
        QFileDialog::getOpenFileName(this, text("MSG_CODE_OPEN_FILE"), QString(),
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
    bool chosen = false;
    const QString picked = error.isEmpty() && !header.isEmpty()
                               ? QInputDialog::getItem(this, text("MSG_CODE_OPEN_FILE"), text("MSG_CODE_PICK_COLUMN"),
                                                       header, 0, false, &chosen)
                               : QString();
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
    fIncomingColumn = column;
    TFileCoder::THandlers handlers{
        .onBegin = guarded([this, current](const QStringList& header, qint64 rows, const QStringList&) {
            if (current())
                fileCodingBegan(header, rows);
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
    fFileCoder = fWorkers->adopt(std::make_unique<TFileCoder>(
        *fCoder, path, column, QSet<QString>(fOccupations.keyBegin(), fOccupations.keyEnd()), std::move(handlers)));
    setCodingControls(true);
    lblCodingStatus->setText(QFileInfo(path).fileName());
    prgCoding->setRange(0, 0); // busy until the rows are counted
    fFileCoder->start();
}

void TCodeTitlesPage::fileCodingBegan(const QStringList& header, qint64 rows) {
    fIncomingHeader = header;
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

void TCodeTitlesPage::fileCodingFinished(const QString& error) {
    const bool complete =
        fIncomingBegan && error.isEmpty() && static_cast<int>(fIncoming.size()) == prgCoding->maximum();
    fFileCoder = nullptr; // it is ending; the page may save at once
    if (fIncomingBegan) {
        // The rows coded so far replace the rows shown, also when coding was cancelled.
        auto rows = std::make_unique<TCodedRows>(
            std::exchange(fIncoming, {}), [this](const TCodedRow& row, int column) -> QString {
                switch (column) {
                case ccReview:
                    return needsReview(row, edtReviewThreshold->value()) ? text("MSG_CODE_REVIEW_MARK") : QString();
                case ccLine: return QString::number(row.line);
                case ccInput: return row.input;
                case ccCode: return row.code;
                case ccTitle:
                    if (!row.code.isEmpty())
                        return titleOf(row.code);
                    return row.problem.isEmpty() ? text("MSG_CODE_NO_SUGGESTION") : row.problem;
                case ccScore: return row.score >= 0 && !row.code.isEmpty() ? QString::number(row.score) : QString();
                case ccFlag: return flagText(row);
                case ccSecond: return suggestionsOf(row).size() > 1 ? suggestionText(suggestionsOf(row)[1]) : QString();
                case ccThird: return suggestionsOf(row).size() > 2 ? suggestionText(suggestionsOf(row)[2]) : QString();
                case ccChosenBy:
                    return row.code.isEmpty() ? QString()
                                              : text(row.byPerson ? "MSG_CODE_CHOSEN_PERSON" : "MSG_CODE_CHOSEN_CODER");
                default: return {};
                }
            });
        fCodedRows = rows.get();
        fCodedHeader = fIncomingHeader;
        fCodedColumn = fIncomingColumn;
        fCodedUnsaved = fCodedRows->count() > 0;
        const auto [wider, widest] = widerRows(fCodedRows->rows(), fCodedColumn >= 0 ? fCodedHeader.size() : 1);
        fCodedWidth = static_cast<int>(widest);
        gridCodedTitles->assignRows(std::move(rows));
        QString status =
            formatCount(text(complete ? "MSG_CODE_FILE_DONE" : "MSG_CODE_FILE_CANCELLED"), fCodedRows->count());
        // Said once, on a line of its own: the saved file keeps these fields under columns of their own.
        if (wider > 0)
            status += u'\n' + formatCount(text("MSG_CODE_EXTRA_FIELDS"), wider);
        lblCodingStatus->setText(status);
        updateReview();
        codedRowChanged();
        // Review goes on from the rows, unless a title is being typed meanwhile.
        if (!edtCodeTitle->hasFocus())
            gridCodedTitles->setFocus();
    } else if (error.isEmpty()) {
        lblCodingStatus->setText(formatCount(text("MSG_CODE_FILE_CANCELLED"), 0));
    } else {
        lblCodingStatus->clear();
    }
    setCodingControls(false);
    if (!error.isEmpty())
        ShowFailure(text("MSG_CODE_FILE_BAD"), error);
    emit fileCodingEnded();
}

QString TCodeTitlesPage::suggestionText(const TCodeSuggestion& suggestion) const {
    return QStringLiteral("%1 (%2)").arg(unitGroupText(suggestion)).arg(suggestion.score);
}

QString TCodeTitlesPage::flagText(const TCodedRow& row) const {
    QStringList flags;
    if (row.coding && row.coding->needsDetail)
        flags.append(text("MSG_CODE_FLAG_NEEDS_DETAIL"));
    if (row.coding && row.coding->ambiguous)
        flags.append(text("MSG_CODE_FLAG_AMBIGUOUS"));
    return flags.join(QStringLiteral(", "));
}

void TCodeTitlesPage::setCodingControls(bool coding) {
    btnOpenTitles->setEnabled(!coding);
    btnCancelCoding->setEnabled(coding);
    btnSaveCoded->setEnabled(!coding && fCodedRows);
    btnApplyChoice->setEnabled(!coding && fCodedRows);
    prgCoding->setVisible(coding);
}

void TCodeTitlesPage::btnCancelCodingClick() {
    // Coding ends with the rows done so far; a header read has nothing to keep.
    if (fFileCoder)
        fFileCoder->cancel();
    else if (fHeaderRead)
        discardFileCoding();
}

void TCodeTitlesPage::updateReview() {
    if (!fCodedRows)
        return;
    const int threshold = edtReviewThreshold->value();
    const auto marked = std::count_if(fCodedRows->rows().begin(), fCodedRows->rows().end(),
                                      [threshold](const TCodedRow& row) { return needsReview(row, threshold); });
    lblReviewCount->setText(formatCount(text("MSG_CODE_REVIEW_COUNT"), static_cast<int>(marked)));
    gridCodedTitles->viewport()->update();
}

void TCodeTitlesPage::codedRowChanged() {
    cmbChoice->clear();
    const int row = gridCodedTitles->currentRow();
    if (!fCodedRows || row < 0 || row >= fCodedRows->count())
        return;
    const TCodedRow& coded = fCodedRows->rows()[static_cast<size_t>(row)];
    for (const TCodeSuggestion& suggestion : suggestionsOf(coded))
        cmbChoice->addItem(suggestionText(suggestion), suggestion.codeAt(codingLevel()));
    cmbChoice->setEditText(coded.code);
}

void TCodeTitlesPage::btnApplyChoiceClick() {
    const int row = gridCodedTitles->currentRow();
    if (!fCodedRows || row < 0 || row >= fCodedRows->count())
        return;
    // An item picked from the list, which records its code at the level coded to, or a code
    // typed (anything after it is ignored).
    const int picked = cmbChoice->findText(cmbChoice->currentText());
    const QString typed =
        picked >= 0 ? cmbChoice->itemData(picked).toString() : Trim(cmbChoice->currentText()).section(u' ', 0, 0);
    if (!fOccupations.contains(typed)) {
        ShowMessage(text("MSG_CODE_UNKNOWN_CODE") + u' ' + typed, this);
        return;
    }
    TCodedRow& coded = fCodedRows->rows()[static_cast<size_t>(row)];
    if (typed == coded.code)
        return;
    // A code in a suggested unit group carries that group's chance.
    const auto& suggestions = suggestionsOf(coded);
    const auto suggested =
        std::find_if(suggestions.begin(), suggestions.end(),
                     [&typed](const TCodeSuggestion& suggestion) { return suggestion.unitGroup == typed.left(4); });
    coded.code = typed;
    coded.score = suggested == suggestions.end() ? -1 : suggested->score;
    coded.byPerson = true;
    fCodedUnsaved = true;
    updateReview();
}

void TCodeTitlesPage::btnSaveCodedClick() {
    const QString path = QFileDialog::getSaveFileName(this, text("MSG_CODE_SAVE_FILE"), QString(),
                                                      text("MSG_CODE_FILE_FILTER") + QStringLiteral(" (*.csv)"));
    if (!path.isEmpty())
        saveCodedFile(path);
}

bool TCodeTitlesPage::insideDataFolder(const QString& path) {
    // The nearest folder of the target that exists: folders still to be made lie below it.
    QFileInfo existing(QFileInfo(path).absolutePath());
    while (!existing.exists() && !existing.isRoot())
        existing = QFileInfo(existing.absolutePath());
    const QString target = existing.canonicalFilePath();
    for (const QString& dataFile : {settings.DatabaseFile(), settings.ArabicResFile(), settings.EnglishResFile()}) {
        const QString folder = QFileInfo(dataFolderOf(dataFile)).canonicalFilePath();
        if (!folder.isEmpty() && (target == folder || target.startsWith(folder + u'/')))
            return true;
    }
    return false;
}

bool TCodeTitlesPage::saveCodedFile(const QString& path) {
    if (!fCodedRows || fFileCoder) {
        ShowMessage(text("MSG_CODE_NOTHING_TO_SAVE"), this);
        return false;
    }
    if (insideDataFolder(path)) {
        ShowMessage(text("MSG_CODE_SAVE_DATA_FOLDER"), this);
        return false;
    }
    // Fields past the header's go under extra_1, extra_2, …: every row's code stays under "code".
    QStringList original = fCodedColumn >= 0 ? fCodedHeader : QStringList{QStringLiteral("input")};
    for (int extra = 1; original.size() < fCodedWidth; ++extra)
        original.append(QStringLiteral("extra_%1").arg(extra));
    const auto& rows = fCodedRows->rows();
    const QString error =
        writeCsvFile(path, original + QStringList{"code", "title", "score", "chosen_by", "flag"},
                     static_cast<qint64>(rows.size()), [&](qint64 index) {
                         const TCodedRow& row = rows[static_cast<size_t>(index)];
                         QStringList fields = fCodedColumn >= 0 ? row.fields : QStringList{row.input};
                         fields.resize(original.size());
                         const bool coded = !row.code.isEmpty();
                         const QString flag =
                             row.coding ? flagField(row.coding->needsDetail, row.coding->ambiguous) : QString();
                         return fields + QStringList{row.code, coded ? titleOf(row.code) : QString(),
                                                     coded && row.score >= 0 ? QString::number(row.score) : QString(),
                                                     coded ? (row.byPerson ? "person" : "coder") : QString(), flag};
                     });
    if (!error.isEmpty()) {
        ShowFailure(text("MSG_CODE_SAVE_FAILED"), error);
        return false;
    }
    lblCodingStatus->setText(text("MSG_CODE_SAVED") + u' ' + QFileInfo(path).fileName());
    fCodedUnsaved = false;
    return true;
}

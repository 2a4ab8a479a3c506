// The Code Titles page of a started program, in each language: suggestions as a title is
// typed (unit groups with the occupation named in each, the word being typed cut short, the
// latest text wins, nothing before the index is ready), the flags of an uncertain title,
// opening a suggestion in the tree, the level coded to, a whole file coded, cancelled,
// reviewed and saved, the bad files and save targets refused, and reads that never end
// stopped by Cancel and by closing the window.

#include "app/UMain.h"
#include "classification/USQLiteDatabase.h"
#include "coder/UTitleCoder.h"
#include "coder/tasks/UCodedFile.h"
#include "coder/tasks/UCoderWorkers.h"
#include "coder/tasks/UCodingMemory.h"
#include "coder/tasks/UTitleReader.h"
#include "tests/support/HandOffGate.h"
#include "tests/support/ProgramDriver.h"
#include "tests/support/ServeUntil.h"
#include "widgets/UApplication.h"
#include "widgets/UControls.h"
#include "widgets/UStringGrid.h"
#include "widgets/UTreeView.h"
#include "workers/UTreeNodes.h"
#include "workspaces/UCodeTitlesPage.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <sys/stat.h>

namespace {

constexpr int kViewPage = 0;
constexpr int kCodeTitlesPage = 4;
// Columns of the suggestions grid.
constexpr int kGroup = 0, kGroupTitle = 1, kOccupation = 2, kChance = 4, kLabel = 5;
// Columns of the coded file's grid.
constexpr int kReview = 0, kLine = 1, kInput = 2, kCode = 3, kTitle = 4, kScore = 5, kFlag = 6, kSecond = 7,
              kChosenBy = 9;

// How far this process has read the file, through a descriptor it holds on it; -1 while it
// holds none.
qint64 readOffset(const QString& path) {
    const QString file = QFileInfo(path).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& descriptor : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFileInfo(QFile::symLinkTarget(descriptors.filePath(descriptor))).canonicalFilePath() != file)
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + descriptor);
        if (info.open(QIODevice::ReadOnly))
            for (const QByteArray& line : info.readAll().split('\n'))
                if (line.startsWith("pos:"))
                    return line.mid(4).trimmed().toLongLong();
    }
    return -1;
}

// Picks the item in the column picker once it shows.
void pickColumnWhenAsked(const QString& item) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, item] {
        auto* picker = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!picker)
            return;
        poll->deleteLater();
        picker->setTextValue(item);
        picker->accept();
    });
    poll->start(5);
}

// A dialog as it showed: its direction and the texts of its push buttons, without their
// mnemonic marks, sorted.
struct ShownDialog {
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    QStringList buttons;
};

// Reads the next dialog that shows, other than a message box (the answerer takes those), and
// closes it unanswered; the poll stops once it has.
void readDialogWhenShown(QTimer& poll, ShownDialog& shown) {
    QObject::connect(&poll, &QTimer::timeout, [&poll, &shown] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || qobject_cast<QMessageBox*>(dialog))
            return;
        poll.stop();
        shown.direction = dialog->layoutDirection();
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisible())
                shown.buttons.append(QString(button->text()).remove(u'&'));
        shown.buttons.sort();
        dialog->reject();
    });
    poll.start(5);
}

QByteArray utf16WithMark(const QString& text) {
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

} // namespace

// What the page is given in its table of failures.
enum class PageInput {
    FifoCsv,        // a FIFO named .csv, without a writer: its header cannot be read
    FifoText,       // a FIFO named .txt, without a writer
    FolderCsv,      // a folder named .csv
    DeviceCsv,      // a link named .csv to an endless device
    SaveDataRoot,   // a save into the folder holding database/ and lang/
    SaveDatabase,   // a save beside the database
    SaveCatalogues, // a save beside the catalogues
    SaveNewFolder,  // a save into a folder of the data folder not made yet
    EndlessHeader,  // a .csv whose first line goes on past the longest record read
};
Q_DECLARE_METATYPE(PageInput)

// The dialogs of the page: the file dialogs, the column picker and a message.
enum class PageDialog { Open, Save, ColumnPicker, Message };
Q_DECLARE_METATYPE(PageDialog)
Q_DECLARE_METATYPE(TCodingLevel)

// A text file of one line that goes on for 512 MiB: long enough that its read is still under
// way when the window has seen it start (NUL bytes, which cost no disk, are refused at once).
constexpr qint64 kLongLineSize = qint64(512) << 20;

class CodeTitlesTests : public ProgramTests {
    Q_OBJECT

public:
    // The sample, and unit groups that leave some titles uncertain.
    explicit CodeTitlesTests(TLanguage language) : ProgramTests(language, occupationRows(100, kUncertainTitles)) {}

private:
    TCodeTitlesPage& page() const { return get<TCodeTitlesPage>("tabCodeTitles"); }
    TStringGrid& suggestions() const { return get<TStringGrid>("gridCodeSuggestions"); }
    TStringGrid& coded() const { return get<TStringGrid>("gridCodedTitles"); }
    QLineEdit& titleEdit() const { return get<QLineEdit>("edtCodeTitle"); }
    QComboBox& level() const { return get<QComboBox>("cmbCodingLevel"); }
    QString titleOf(const QString& code) const { return titleIn(code, language()); }
    static QString titleIn(const QString& code, TLanguage titleLanguage) {
        for (const auto& [uncertain, englishTitle] : kUncertainTitles)
            if (uncertain == code)
                return titleLanguage == LangArabic ? "مهنة " + code : englishTitle; // as occupationRow has them
        const SampleOccupation& row = sampleOccupation(code);
        return titleLanguage == LangArabic ? row.arabicTitle : row.englishTitle;
    }
    // Velmora's columns of a saved row, as the grid shows the row; the coder's code given
    // where a person chose another. What matched is the coder's own, coded here again.
    QStringList savedAs(int row, const QString& coderCode = {}) const {
        QStringList fields(svColumns);
        const QString code = coded().Cells(kCode, row);
        const bool person = coded().Cells(kChosenBy, row) == chosenBy(true);
        if (code.isEmpty()) {
            fields[svReview] = "review";
            return fields;
        }
        fields[svCode] = code;
        fields[svUnitGroup] = code.left(4);
        fields[svUnitGroupTitleEnglish] = titleIn(code.left(4), LangEnglish);
        fields[svUnitGroupTitleArabic] = titleIn(code.left(4), LangArabic);
        fields[svTitleEnglish] = titleIn(code, LangEnglish);
        fields[svTitleArabic] = titleIn(code, LangArabic);
        fields[svScore] = coded().Cells(kScore, row);
        if (!person)
            fields[svLabel] = matchedLabel(coded().Cells(kInput, row));
        fields[svFlag] = flagField(coded().Cells(kFlag, row).contains(text("MSG_CODE_FLAG_NEEDS_DETAIL")),
                                   coded().Cells(kFlag, row).contains(text("MSG_CODE_FLAG_AMBIGUOUS")));
        fields[svCoderCode] = person ? coderCode : code;
        fields[svDecidedBy] = person ? "person" : "coder";
        fields[svReview] = coded().Cells(kReview, row).isEmpty() ? "" : "review";
        return fields;
    }
    // The label of the coder's first suggestion for a title, by a coder of the program's database.
    QString matchedLabel(const QString& title) const {
        TSQLiteDatabase database(program().database.path());
        TTitleCoder coder(database);
        const TCodingResult result = coder.code(title.simplified(), 1);
        return result.suggestions.empty() ? QString() : result.suggestions.front().label;
    }
    // A saved row of a file whose only column is job: the title, then Velmora's columns.
    static QByteArray savedRow(const QString& job, const QString& code, const QString& score, const QString& coderCode,
                               const QString& decidedBy) {
        QStringList fields(svColumns);
        fields[svCode] = code;
        fields[svUnitGroup] = code.left(4);
        fields[svScore] = score;
        fields[svCoderCode] = coderCode;
        fields[svDecidedBy] = decidedBy;
        return csvLine(QStringList{job} + fields);
    }
    static QStringList velmoraColumns() { return {kSavedColumnNames.begin(), kSavedColumnNames.end()}; }
    // A unit group as the page names it.
    QString groupText(const QString& code) const { return code + ' ' + titleOf(code); }
    void setLevel(TCodingLevel coded) { level().setCurrentIndex(static_cast<int>(coded)); }
    QString chosenBy(bool person) const { return text(person ? "MSG_CODE_CHOSEN_PERSON" : "MSG_CODE_CHOSEN_CODER"); }

    void showPage() {
        clickSideButton(0);
        QTest::mouseClick(&get<QPushButton>("btnCodeTitles"), Qt::LeftButton);
        QCOMPARE(currentPage(), kCodeTitlesPage);
        QVERIFY(serveUntil([this] { return page().indexReady(); }));
        markProgramUsed();
    }
    // Types a title and serves events until its suggestions are shown, the first naming the occupation.
    void typeTitle(const QString& title, const QString& firstOccupation) {
        titleEdit().clear();
        typeText(&titleEdit(), title);
        QVERIFY(serveUntil(
            [&] { return suggestions().RowCount() > 1 && suggestions().Cells(kOccupation, 1) == firstOccupation; }));
    }
    // Puts a title in the edit at once, as a paste does, and serves events until it is answered.
    void pasteTitle(const QString& title) {
        titleEdit().clear();
        titleEdit().setText(title);
        QVERIFY(serveUntil([&] {
            return suggestions().RowCount() > 1 ||
                   get<TLabel>("lblCodeStatus").text() == text("MSG_CODE_NO_SUGGESTION");
        }));
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = fDir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Opens a file on the page and serves events until its coding has ended.
    void codeFile(const QString& path, int column) {
        QSignalSpy ended(&page(), &TCodeTitlesPage::fileCodingEnded);
        page().openTitlesFile(path, column);
        QVERIFY(serveUntil([&] { return !ended.isEmpty(); }));
    }
    void selectCodedRow(int row) { coded().setCurrentIndex(coded().model()->index(row - 1, 0)); }
    // Sets a code on the selected row's title, or on the row alone, as a person does.
    void decide(int row, const QString& code, bool wholeTitle = true) {
        selectCodedRow(row);
        get<QComboBox>("cmbChoice").setEditText(code);
        QTest::mouseClick(&get<QPushButton>(wholeTitle ? "btnApplyChoice" : "btnApplyRow"), Qt::LeftButton);
    }
    QString counts(int rows, int titles, int toReview, int decided) const {
        return text("MSG_CODE_COUNTS").arg(rows).arg(titles).arg(toReview).arg(decided);
    }
    // A saved file's header and rows, read as a reader by name would.
    QList<QStringList> readSaved(const QString& path) {
        QList<QStringList> rows;
        TTitleReader reader(path, QString());
        reader.setColumnIndex(0);
        if (!reader.read(
                [&](qint64, const QString&, const QString&, const QStringList& fields) { rows.append(fields); }))
            qFatal("cannot read %s", qPrintable(reader.error()));
        rows.prepend(reader.header());
        return rows;
    }
    // Opens a CSV file as the user does, picking the column when asked.
    void openChosen(const QString& path, const QString& column = {}) {
        if (!column.isEmpty())
            pickColumnWhenAsked(column);
        QSignalSpy ended(&page(), &TCodeTitlesPage::fileCodingEnded);
        page().openChosenFile(path);
        QVERIFY(serveUntil([&] { return !ended.isEmpty(); }));
    }
    QString status() const { return get<TLabel>("lblCodingStatus").text(); }
    QString counted(const char* key, int count) const { return text(key).replace("%d", QString::number(count)); }
    // Makes what a row of the failures' table opens; empty for a save.
    QString makeInput(PageInput input) {
        switch (input) {
        case PageInput::FifoCsv:
        case PageInput::FifoText: {
            const QString path = fDir.filePath(input == PageInput::FifoCsv ? "fifo.csv" : "fifo.txt");
            return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
        }
        case PageInput::FolderCsv:
            return QDir(fDir.path()).mkpath("folder.csv") ? fDir.filePath("folder.csv") : QString();
        case PageInput::DeviceCsv:
            return QFile::link("/dev/zero", fDir.filePath("zero.csv")) ? fDir.filePath("zero.csv") : QString();
        case PageInput::EndlessHeader:
            return writeFile("endless.csv", QByteArray(TTitleReader::kMaxRecordBytes + 1, 'a'));
        default: return {};
        }
    }
    // Where a row of the failures' table saves, in the data folder laid out below root.
    static QString saveTarget(PageInput input, const QString& root) {
        switch (input) {
        case PageInput::SaveDataRoot: return root + "/coded.csv";
        case PageInput::SaveDatabase: return root + "/database/coded.csv";
        case PageInput::SaveCatalogues: return root + "/lang/coded.csv";
        default: return root + "/exports/coded.csv";
        }
    }

    QTemporaryDir fDir;

private slots:
    void init() {
        // A test that closed the window leaves the next one a program started anew.
        if (TApplication::instance()->Terminated())
            useFreshProgram();
        program().answerer.clear();
        program().answerer.setGoOn(true);
        showPage();
        get<QComboBox>("cmbReviewFilter").setCurrentIndex(0);
        get<QSpinBox>("edtReviewThreshold").setValue(80);
        setLevel(TCodingLevel::Occupation);
        // Each function starts with an empty coding memory.
        if (TCodingMemory* memory = page().codingMemory())
            for (const TMemoryEntry& entry : memory->entries())
                memory->remove(entry.title, entry.code);
    }

    // The first suggestion: its unit group, the occupation named in it (none when only the
    // group's own title matched), the group's chance and the text that matched.
    void typingRanks_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("unitGroup");
        QTest::addColumn<QString>("occupation");
        QTest::newRow("two words") << "theatre nurse"
                                   << "2221"
                                   << "2221013";
        QTest::newRow("index style") << "nurse, clinic"
                                     << "2221"
                                     << "2221021";
        QTest::newRow("one word") << "Midwife"
                                  << "2222"
                                  << "2222015";
        QTest::newRow("the unit group's own title") << "plumbers"
                                                    << "7126" << QString();
    }
    void typingRanks() {
        QFETCH(QString, title);
        QFETCH(QString, unitGroup);
        QFETCH(QString, occupation);
        typeTitle(title, occupation);
        const QStringList first = gridRow(suggestions(), 1);
        QCOMPARE(first.mid(0, 4), (QStringList{unitGroup, titleOf(unitGroup), occupation,
                                               occupation.isEmpty() ? QString() : titleOf(occupation)}));
        QCOMPARE(suggestions().Cells(kGroup, 0), text("MSG_CODE_COL_UNIT_GROUP"));
        // The score says what it is.
        QCOMPARE(suggestions().model()->headerData(kChance, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 text("MSG_CODE_SCORE_HINT"));
        QVERIFY(first.at(kChance).toInt() > 0);
        QVERIFY(!first.at(kLabel).isEmpty());
        QVERIFY(suggestions().RowCount() <= 11);
        // Each row is a unit group of its own.
        const QStringList groups = gridColumn(suggestions(), kGroup);
        QCOMPARE(QSet<QString>(groups.begin(), groups.end()).size(), groups.size());
    }

    // The word being typed also stands for the words it begins, unless a space ends it:
    // the title reaches the coder as typed.
    void aWordBeingTypedIsCutShort_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("unitGroup"); // the first suggested, empty for none
        QTest::newRow("cut short") << "mi"
                                   << "2222";
        QTest::newRow("ended by a space") << "mi " << QString();
        QTest::newRow("cut short after a whole word") << "taxi dr"
                                                      << "8322";
    }
    void aWordBeingTypedIsCutShort() {
        QFETCH(QString, title);
        QFETCH(QString, unitGroup);
        pasteTitle(title);
        QCOMPARE(suggestions().RowCount() > 1 ? suggestions().Cells(kGroup, 1) : QString(), unitGroup);
    }

    // An uncertain title says so beside its suggestions: one that fits many unit groups
    // needs more detail; one whose first two groups are nearly tied names both.
    void flagsAreShown_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("flag"); // the catalogue key, empty for none
        QTest::newRow("vague") << "driver"
                               << "MSG_CODE_NEEDS_DETAIL";
        QTest::newRow("ambiguous") << "chauffeur"
                                   << "MSG_CODE_AMBIGUOUS";
        QTest::newRow("clear") << "taxi driver" << QString();
    }
    void flagsAreShown() {
        QFETCH(QString, title);
        QFETCH(QString, flag);
        pasteTitle(title);
        QVERIFY(suggestions().RowCount() > 2);
        QString expected = flag.isEmpty() ? QString() : text(flag);
        if (flag == "MSG_CODE_AMBIGUOUS")
            expected =
                expected.arg(groupText(suggestions().Cells(kGroup, 1)), groupText(suggestions().Cells(kGroup, 2)));
        const auto& flags = get<TLabel>("lblCodeFlags");
        QCOMPARE(flags.text(), expected);
        // Where no flag is, the status line says what the chance is.
        QCOMPARE(get<TLabel>("lblCodeStatus").text(),
                 flag.isEmpty() ? text("MSG_CODE_COL_SCORE") + ": " + text("MSG_CODE_SCORE_HINT") : QString());
        for (int row = 1; row < suggestions().RowCount(); ++row)
            QCOMPARE(suggestions().Cells(kGroupTitle, row), titleOf(suggestions().Cells(kGroup, row)));
    }

    void answersOnceTheIndexIsReady() {
        HandOffGate<TCoderIndexBuild> gate;
        useFreshProgram();
        clickSideButton(0);
        QTest::mouseClick(&get<QPushButton>("btnCodeTitles"), Qt::LeftButton);
        QVERIFY(!page().indexReady());
        QCOMPARE(get<TLabel>("lblCodeStatus").text(), text("MSG_CODE_INDEX_BUILDING"));
        typeText(&titleEdit(), "midwife");
        QCOMPARE(suggestions().RowCount(), 1);
        QVERIFY(gate.serveNext());
        QVERIFY(serveUntil([this] { return suggestions().RowCount() > 1; }));
        QCOMPARE(suggestions().Cells(kOccupation, 1), "2222015");
    }

    void latestTextWins() {
        titleEdit().clear();
        HandOffGate<TTitleQueries> gate;
        typeText(&titleEdit(), "midwife");
        // The query for the first letter is held; the letters after it wait for it.
        QVERIFY(serveUntil([&] { return gate.waiting() == 1; }));
        titleEdit().setText("theatre nurse");
        QVERIFY(gate.serveNext());
        QCOMPARE(suggestions().RowCount(), 1); // the answer for "m" was dropped
        QVERIFY(gate.serveNext());
        QCOMPARE(suggestions().Cells(kOccupation, 1), "2221013");
    }

    void openingASuggestion_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("double-click") << false;
        QTest::newRow("Enter") << true;
    }
    void openingASuggestion() {
        QFETCH(bool, byEnter);
        typeTitle("clinic nurse", "2221021");
        const QRect cell = suggestions().visualRect(suggestions().model()->index(0, 0));
        if (byEnter) {
            suggestions().setFocus();
            suggestions().setCurrentIndex(suggestions().model()->index(0, 1));
            QTest::keyClick(&suggestions(), Qt::Key_Return);
        } else {
            doubleClickAt(suggestions().viewport(), cell.center());
        }
        QCOMPARE(currentPage(), kViewPage);
        QCOMPARE(get<TTreeView>("treeOccupations").Selected()->Data()->Code(), "2221021");
        QCOMPARE(get<QLineEdit>("edtOccCode").text(), "2221021");
    }

    // Ctrl+C copies the code at the level coded to.
    void ctrlCCopiesTheCode_data() {
        QTest::addColumn<TCodingLevel>("codedTo");
        QTest::addColumn<QString>("code");
        QTest::newRow("occupation") << TCodingLevel::Occupation << "2221032";
        QTest::newRow("unit group") << TCodingLevel::UnitGroup << "2221";
    }
    void ctrlCCopiesTheCode() {
        QFETCH(TCodingLevel, codedTo);
        QFETCH(QString, code);
        setLevel(codedTo);
        typeTitle("community nurse", "2221032");
        suggestions().setFocus();
        suggestions().setCurrentIndex(suggestions().model()->index(0, 1));
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&suggestions(), Qt::Key_C, Qt::ControlModifier);
        setLevel(TCodingLevel::Occupation);
        QCOMPARE(QGuiApplication::clipboard()->text(), code);
    }

    // The code recorded for a row follows the level coded to, while it is the coder's
    // choice: in the grid, in the choice list and in the saved file. A person's choice stays.
    void theLevelChoosesTheCodeRecorded_data() {
        QTest::addColumn<TCodingLevel>("codedTo");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("occupation") << TCodingLevel::Occupation << QStringList{"2221013", "7126", "2221021"};
        QTest::newRow("unit group") << TCodingLevel::UnitGroup << QStringList{"2221", "7126", "2221021"};
    }
    void theLevelChoosesTheCodeRecorded() {
        QFETCH(TCodingLevel, codedTo);
        QFETCH(QStringList, codes);
        QCOMPARE(level().currentIndex(), static_cast<int>(TCodingLevel::Occupation)); // the default
        codeFile(writeFile("levels.txt", "Theatre nurse\nplumbers\nMidwife\n"), -1);
        selectCodedRow(3);
        get<QComboBox>("cmbChoice").setEditText("2221021");
        QTest::mouseClick(&get<QPushButton>("btnApplyChoice"), Qt::LeftButton);
        setLevel(codedTo);
        QCOMPARE(gridColumn(coded(), kCode), codes);
        QCOMPARE(coded().Cells(kTitle, 1), titleOf(codes.first()));
        selectCodedRow(1);
        QCOMPARE(get<QComboBox>("cmbChoice").itemData(0).toString(), codes.first());
        const QString path = fDir.filePath("levels.csv");
        QVERIFY(page().saveCodedFile(path));
        setLevel(TCodingLevel::Occupation);
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QStringList savedCodes;
        for (const QByteArray& line : saved.readAll().split('\n').mid(1, 3))
            savedCodes.append(QString::fromUtf8(line.split(',').at(1)));
        QCOMPARE(savedCodes, codes);
    }

    void aFileIsCoded_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("CSV with a quoted line break")
            << QByteArray("id,job,note\r\n1,\"Theatre\nnurse\",x\r\n2,Midwife,\"a, b\"\r\n") << 1
            << QStringList{"Theatre\nnurse", "Midwife"} << QStringList{"2221013", "2222015"};
        QTest::newRow("UTF-16 text") << utf16WithMark("Midwife\r\nClinic nurse\r\n") << -1
                                     << QStringList{"Midwife", "Clinic nurse"} << QStringList{"2222015", "2221021"};
        QTest::newRow("Windows-1256 without a mark") << QByteArray("job\r\n\xE3\xE5\xE4\xC9\r\nMidwife\r\n") << 0
                                                     << QStringList{"مهنة", "Midwife"} << QStringList{"", "2222015"};
        QTest::newRow("UTF-8 without a mark") << QString("job\nمهنة\nMidwife\n").toUtf8() << 0
                                              << QStringList{"مهنة", "Midwife"} << QStringList{"", "2222015"};
    }
    void aFileIsCoded() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, column);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, codes);
        codeFile(writeFile(column < 0 ? "titles.txt" : "titles.csv", bytes), column);
        QCOMPARE(program().answerer.messages().size(), 0);
        QCOMPARE(gridColumn(coded(), kInput), inputs);
        const QStringList shownCodes = gridColumn(coded(), kCode);
        QCOMPARE(shownCodes.size(), codes.size());
        for (qsizetype row = 0; row < codes.size(); ++row)
            if (!codes.at(row).isEmpty())
                QCOMPARE(shownCodes.at(row), codes.at(row));
        QCOMPARE(get<TLabel>("lblCodingStatus").text(), text("MSG_CODE_FILE_DONE").replace("%d", "2"));
        QCOMPARE(QApplication::focusWidget(), &coded()); // review goes on from the rows
    }

    // A file of several batches is coded on two threads; its rows come back in file order.
    void aLongFileKeepsItsOrder() {
        const QList<std::pair<QString, QString>> titles{
            {"Theatre nurse", "2221013"}, {"Midwife", "2222015"}, {"Clinic nurse", "2221021"}, {"zzzz qqqq", ""}};
        const int rows = TFileCoder::kBatchRows * 3 + 7;
        QByteArray lines;
        QStringList inputs, codes;
        for (int row = 0; row < rows; ++row) {
            const auto& [title, code] = titles.at(row % titles.size());
            lines += title.toUtf8() + '\n';
            inputs.append(title);
            codes.append(code);
        }
        codeFile(writeFile("long.txt", lines), -1);
        QCOMPARE(gridColumn(coded(), kInput), inputs);
        QCOMPARE(gridColumn(coded(), kCode), codes);
        QCOMPARE(get<TLabel>("lblCodingStatus").text(),
                 text("MSG_CODE_FILE_DONE").replace("%d", QString::number(rows)));
    }

    // The flags of a file's titles, in the frame's words in the grid and in English words in
    // the saved file; the other suggestions are unit groups.
    void aFileKeepsTheFlags() {
        codeFile(writeFile("flags.txt", "driver\nchauffeur\ntaxi driver\n"), -1);
        QCOMPARE(gridColumn(coded(), kFlag),
                 (QStringList{text("MSG_CODE_FLAG_NEEDS_DETAIL"), text("MSG_CODE_FLAG_AMBIGUOUS"), QString()}));
        for (int row = 1; row <= 3; ++row) {
            const QRegularExpressionMatch second =
                QRegularExpression(R"(^(\d{4}) (.+) \((\d+)\)$)").match(coded().Cells(kSecond, row));
            QVERIFY2(second.hasMatch(), qPrintable(coded().Cells(kSecond, row)));
            QCOMPARE(second.captured(2), titleOf(second.captured(1)));
            QVERIFY(second.captured(3).toInt() <= coded().Cells(kScore, row).toInt());
        }
        const QString path = fDir.filePath("flags.csv");
        QVERIFY(page().saveCodedFile(path));
        const QList<QStringList> saved = readSaved(path);
        QCOMPARE(saved.first(), QStringList{"input"} + velmoraColumns());
        const QStringList flags{"needs more detail", "ambiguous", ""};
        for (int row = 1; row <= 3; ++row) {
            QCOMPARE(saved.at(row).at(1 + svFlag), flags.at(row - 1));
            QCOMPARE(saved.at(row).at(1 + svDecidedBy), "coder");
        }
        // A flagged row is marked for review whatever its chance.
        QCOMPARE(saved.at(1).at(1 + svReview), "review");
        QCOMPARE(saved.at(2).at(1 + svReview), "review");
    }

    void aChangedChoiceIsSaved() {
        codeFile(writeFile("two.txt", "Theatre nurse\nMidwife\n"), -1);
        QCOMPARE(gridColumn(coded(), kCode), (QStringList{"2221013", "2222015"}));
        QVERIFY(get<QPushButton>("btnSaveCoded").isEnabled());
        auto& choice = get<QComboBox>("cmbChoice");
        auto& apply = get<QPushButton>("btnApplyChoice");

        selectCodedRow(1);
        choice.setEditText("9999999");
        QTest::mouseClick(&apply, Qt::LeftButton);
        QCOMPARE(program().answerer.messages().size(), 1);
        QVERIFY(program().answerer.messages().first().text.startsWith(text("MSG_CODE_UNKNOWN_CODE")));
        QCOMPARE(coded().Cells(kCode, 1), "2221013");

        choice.setEditText("2221021");
        QTest::mouseClick(&apply, Qt::LeftButton);
        QCOMPARE(gridRow(coded(), 1).mid(kCode, 2), (QStringList{"2221021", titleOf("2221021")}));
        QCOMPARE(coded().Cells(kChosenBy, 1), chosenBy(true));
        QCOMPARE(coded().Cells(kReview, 1), QString());
        const QString score = coded().Cells(kScore, 1);
        const QString midwifeScore = coded().Cells(kScore, 2);

        const QString path = fDir.filePath("coded.csv");
        QVERIFY(page().saveCodedFile(path));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The titles in both languages whatever the interface's; the coder's code kept beside the person's.
        const QByteArray expected = "\xEF\xBB\xBF" + csvLine(QStringList{"input"} + velmoraColumns()) +
                                    csvLine(QStringList{"Theatre nurse"} + savedAs(1, "2221013")) +
                                    csvLine(QStringList{"Midwife"} + savedAs(2));
        QCOMPARE(saved.readAll(), expected);
        const QStringList theatreNurse = savedAs(1, "2221013");
        QCOMPARE((QStringList{theatreNurse[svCode], theatreNurse[svUnitGroup], theatreNurse[svTitleEnglish],
                              theatreNurse[svTitleArabic], theatreNurse[svScore], theatreNurse[svLabel]}),
                 (QStringList{"2221021", "2221", "Clinic nurse", titleIn("2221021", LangArabic), score, ""}));
        QCOMPARE(midwifeScore, savedAs(2).at(svScore));
        QVERIFY(QDir(fDir.path()).entryList(QDir::Files).filter("coded").size() == 1); // no temporary left
    }

    // Closing the window, or opening another file, asks first while coded rows are unsaved.
    void unsavedRowsAreNotLostUnasked() {
        codeFile(writeFile("unsaved.txt", "Midwife\n"), -1);
        program().answerer.setGoOn(false);
        formMainAr->close();
        QVERIFY(formMainAr->isVisible());
        QVERIFY(!TApplication::instance()->Terminated());
        QCOMPARE(program().answerer.texts(), QStringList{text("MSG_CODE_UNSAVED")});
        QCOMPARE(program().answerer.messages().first().direction,
                 language() == LangArabic ? Qt::RightToLeft : Qt::LeftToRight);
        QCOMPARE(coded().RowCount(), 2);

        program().answerer.setGoOn(true);
        QVERIFY(page().mayDiscardCodedRows());
        QCOMPARE(program().answerer.messages().size(), 2);

        QVERIFY(page().saveCodedFile(fDir.filePath("unsaved.csv")));
        QVERIFY(page().mayDiscardCodedRows());
        selectCodedRow(1);
        get<QComboBox>("cmbChoice").setEditText("2221021");
        QTest::mouseClick(&get<QPushButton>("btnApplyChoice"), Qt::LeftButton);
        program().answerer.setGoOn(false);
        QVERIFY(!page().mayDiscardCodedRows()); // a changed choice is unsaved again
        QCOMPARE(program().answerer.messages().size(), 3);
    }

    void reviewThresholdCounts() {
        codeFile(writeFile("review.txt", "Midwife\nzzzz qqqq\n"), -1);
        auto& threshold = get<QSpinBox>("edtReviewThreshold");
        threshold.setValue(0);
        QCOMPARE(get<TLabel>("lblReviewCount").text(), counts(2, 2, 1, 0));
        QCOMPARE(gridColumn(coded(), kReview), (QStringList{"", text("MSG_CODE_REVIEW_MARK")}));
        threshold.setValue(100);
        QCOMPARE(gridColumn(coded(), kReview).count(text("MSG_CODE_REVIEW_MARK")),
                 coded().Cells(kScore, 1) == "100" ? 1 : 2);
        threshold.setValue(80);
    }

    void nothingIsSavedIntoTheDataFolder() {
        codeFile(writeFile("one.txt", "Midwife\n"), -1);
        const QString path = QFileInfo(settings.DatabaseFile()).absoluteDir().filePath("coded.csv");
        QVERIFY(!page().saveCodedFile(path));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(program().answerer.texts(), QStringList{text("MSG_CODE_SAVE_DATA_FOLDER")});
    }

    void cancelKeepsTheRowsDone() {
        QByteArray lines;
        for (int line = 0; line < TFileCoder::kBatchRows * 2 + 50; ++line)
            lines += "Midwife\n";
        const QString path = writeFile("many.txt", lines);
        HandOffGate<TFileCoder> gate;
        QSignalSpy ended(&page(), &TCodeTitlesPage::fileCodingEnded);
        page().openTitlesFile(path, -1);
        QVERIFY(gate.serveNext()); // the rows are counted
        QCOMPARE(get<QProgressBar>("prgCoding").maximum(), TFileCoder::kBatchRows * 2 + 50);
        // The first rows are coded: the user cancels before they are shown.
        QVERIFY(gate.serveNext([this] { QTest::mouseClick(&get<QPushButton>("btnCancelCoding"), Qt::LeftButton); }));
        QCOMPARE(get<QProgressBar>("prgCoding").value(), TFileCoder::kBatchRows);
        QVERIFY(gate.serveNext()); // the end
        QVERIFY(serveUntil([&] { return !ended.isEmpty(); }));
        QCOMPARE(coded().RowCount(), TFileCoder::kBatchRows + 1);
        QCOMPARE(get<TLabel>("lblCodingStatus").text(),
                 text("MSG_CODE_FILE_CANCELLED").replace("%d", QString::number(TFileCoder::kBatchRows)));
        QVERIFY(get<QPushButton>("btnOpenTitles").isEnabled());
    }

    void badFilesGiveTheirMessage_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // none: the file does not exist
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("reason"); // how it begins, @ for the file's path
        QTest::newRow("missing") << "missing.txt" << QByteArray() << -1
                                 << "Cannot open file \"@\". No such file or directory";
        QTest::newRow("empty") << "empty.txt" << QByteArray("") << -1 << "@: the file is empty";
        QTest::newRow("binary") << "picture.txt" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << -1
                                << "@, line 3: the file is not text";
        QTest::newRow("missing column") << "short.csv" << QByteArray("\nid,job\n1,Midwife\n") << 4
                                        << "@, line 2: the header has no column 5";
        QTest::newRow("unbalanced quotes") << "quotes.csv" << QByteArray("id,job\n1,Midwife\n2,\"Nurse\n3,Midwife\n")
                                           << 1 << "@, line 3: a quoted field is not closed";
        QTest::newRow("stray quote") << "stray.csv" << QByteArray("id,job\n1,Mid\"wife\n") << 1
                                     << "@, line 2: the quotes of a field are not balanced";
    }
    void badFilesGiveTheirMessage() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, column);
        QFETCH(QString, reason);
        codeFile(writeFile("good.txt", "Midwife\nTheatre nurse\n"), -1);
        const QList<QStringList> shown = gridRows(coded());
        program().answerer.clear();
        const QString path = bytes.isNull() ? fDir.filePath(name) : writeFile(name, bytes);
        codeFile(path, column);
        QCOMPARE(program().answerer.messages().size(), 1);
        const ShownMessage& message = program().answerer.messages().first();
        QCOMPARE(message.text, text("MSG_CODE_FILE_BAD"));
        QVERIFY2(message.reason.startsWith(QString(reason).replace(u'@', path)), qPrintable(message.reason));
        QCOMPARE(gridRows(coded()), shown);
    }

    // A title that matches only groups above the unit groups has no suggestion, typed or in a file.
    void aTitleAboveTheUnitGroupsHasNoSuggestion() {
        titleEdit().clear();
        typeText(&titleEdit(), "7");
        QVERIFY(serveUntil([&] { return get<TLabel>("lblCodeStatus").text() == text("MSG_CODE_NO_SUGGESTION"); }));
        QCOMPARE(suggestions().RowCount(), 1);
        codeFile(writeFile("seven.txt", "7\nMidwife\n"), -1);
        QCOMPARE(gridRow(coded(), 1).mid(kCode, 2), (QStringList{"", text("MSG_CODE_NO_SUGGESTION")}));
        QCOMPARE(coded().Cells(kReview, 1), text("MSG_CODE_REVIEW_MARK"));
        QCOMPARE(coded().Cells(kCode, 2), "2222015");
    }

    // A CSV file's header is read on a worker, then its titles' column is asked for.
    void aChosenFileIsCodedFromTheColumnPicked() {
        const QString path = writeFile("chosen.csv", "id,job\n1,Midwife\n2,Theatre nurse\n");
        pickColumnWhenAsked("job");
        QSignalSpy ended(&page(), &TCodeTitlesPage::fileCodingEnded);
        page().openChosenFile(path);
        QVERIFY(serveUntil([&] { return !ended.isEmpty(); }));
        QCOMPARE(program().answerer.messages().size(), 0);
        QCOMPARE(gridColumn(coded(), kInput), (QStringList{"Midwife", "Theatre nurse"}));
        QCOMPARE(gridColumn(coded(), kCode), (QStringList{"2222015", "2221013"}));
    }

    // Qt's own texts in the page's dialogs (their buttons) are in the frame's language, and
    // the dialogs read in its direction.
    void dialogsSpeakTheFramesLanguage_data() {
        QTest::addColumn<PageDialog>("dialog");
        QTest::addColumn<QStringList>("arabic");
        QTest::addColumn<QStringList>("english");
        QTest::newRow("open") << PageDialog::Open << QStringList{"ألغِ", "افتح"} << QStringList{"Cancel", "Open"};
        QTest::newRow("save") << PageDialog::Save << QStringList{"ألغِ", "احفظ"} << QStringList{"Cancel", "Save"};
        QTest::newRow("column picker") << PageDialog::ColumnPicker << QStringList{"ألغِ", "حسنًا"}
                                       << QStringList{"Cancel", "OK"};
        QTest::newRow("message") << PageDialog::Message << QStringList{"حسنًا"} << QStringList{"OK"};
    }
    void dialogsSpeakTheFramesLanguage() {
        QFETCH(PageDialog, dialog);
        QFETCH(QStringList, arabic);
        QFETCH(QStringList, english);
        ShownDialog shown;
        QTimer poll;
        if (dialog != PageDialog::Message)
            readDialogWhenShown(poll, shown);
        switch (dialog) {
        case PageDialog::Open: QTest::mouseClick(&get<QPushButton>("btnOpenTitles"), Qt::LeftButton); break;
        case PageDialog::Save:
            codeFile(writeFile("dialog.txt", "Midwife\n"), -1);
            QTest::mouseClick(&get<QPushButton>("btnSaveCoded"), Qt::LeftButton);
            break;
        case PageDialog::ColumnPicker: openChosen(writeFile("dialog.csv", "id,job\n1,Midwife\n")); break;
        case PageDialog::Message:
            codeFile(writeFile("dialog.txt", "Midwife\n"), -1);
            decide(1, "1234567");
            QCOMPARE(program().answerer.messages().size(), 1);
            shown = {program().answerer.messages().constFirst().direction,
                     program().answerer.messages().constFirst().buttons};
            break;
        }
        QCOMPARE(shown.buttons, language() == LangArabic ? arabic : english);
        QCOMPARE(shown.direction, language() == LangArabic ? Qt::RightToLeft : Qt::LeftToRight);
    }

    // A code typed or pasted in Arabic-Indic or Eastern Arabic-Indic digits is the code in
    // ASCII digits; what follows it is ignored as ever.
    void aCodeIsReadInAnyDigits_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("ASCII, pasted") << "2221021" << false;
        QTest::newRow("Arabic-Indic, pasted") << "٢٢٢١٠٢١" << false;
        QTest::newRow("Arabic-Indic, typed") << "٢٢٢١٠٢١" << true;
        QTest::newRow("Eastern Arabic-Indic, pasted") << "۲۲۲۱۰۲۱" << false;
        QTest::newRow("mixed, with a title after") << "۲2٢١0٢۱ nurse" << false;
    }
    void aCodeIsReadInAnyDigits() {
        QFETCH(QString, typed);
        QFETCH(bool, byKeys);
        codeFile(writeFile("digits.txt", "Theatre nurse\n"), -1);
        selectCodedRow(1);
        auto& choice = get<QComboBox>("cmbChoice");
        choice.clearEditText();
        if (byKeys)
            typeText(choice.lineEdit(), typed);
        else
            choice.setEditText(typed);
        QTest::mouseClick(&get<QPushButton>("btnApplyChoice"), Qt::LeftButton);
        QCOMPARE(program().answerer.texts(), QStringList());
        QCOMPARE(gridColumn(coded(), kCode), QStringList{"2221021"});
        QCOMPARE(gridColumn(coded(), kChosenBy), QStringList{chosenBy(true)});
    }

    // Fields past the header's are saved under columns of their own, and said once; the
    // coder's columns keep their names.
    void extraFieldsAreSavedUnderColumnsOfTheirOwn() {
        codeFile(writeFile("wide.csv", "id,job\n1,Midwife,night,ward 3\n2,Theatre nurse\n3,Midwife,day\n4\n"), 1);
        QCOMPARE(status(), counted("MSG_CODE_FILE_DONE", 4) + '\n' + counted("MSG_CODE_EXTRA_FIELDS", 2));
        const QString path = fDir.filePath("wide-coded.csv");
        QVERIFY(page().saveCodedFile(path));
        const QByteArray expected = "\xEF\xBB\xBF" +
                                    csvLine(QStringList{"id", "job", "extra_1", "extra_2"} + velmoraColumns()) +
                                    csvLine(QStringList{"1", "Midwife", "night", "ward 3"} + savedAs(1)) +
                                    csvLine(QStringList{"2", "Theatre nurse", "", ""} + savedAs(2)) +
                                    csvLine(QStringList{"3", "Midwife", "day", ""} + savedAs(3)) +
                                    csvLine(QStringList{"4", "", "", ""} + savedAs(4));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), expected);
    }

    // Every column sorts by its header; the filter shows the rows to review or the rows a
    // person decided, in the order sorted.
    void theQueueSortsAndFilters() {
        codeFile(writeFile("queue.txt", "Theatre nurse\nzzzz qqqq\nMidwife\nClinic nurse\nMidwife\n"), -1);
        QHeaderView& header = *coded().horizontalHeader();
        const auto clickHeader = [&](int column) {
            const int x = header.sectionViewportPosition(column) + header.sectionSize(column) / 2;
            QCOMPARE(header.logicalIndexAt(x), column);
            QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(x, header.height() / 2));
        };
        const QStringList inputs{"Theatre nurse", "zzzz qqqq", "Midwife", "Clinic nurse", "Midwife"};
        QStringList ascending = inputs;
        std::sort(ascending.begin(), ascending.end(),
                  [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
        clickHeader(kInput);
        QCOMPARE(gridColumn(coded(), kInput), ascending);
        clickHeader(kInput);
        QCOMPARE(gridColumn(coded(), kInput), QStringList(ascending.rbegin(), ascending.rend()));
        clickHeader(kLine);
        QCOMPARE(gridColumn(coded(), kInput), inputs);

        decide(4, "2221013");
        auto& filter = get<QComboBox>("cmbReviewFilter");
        filter.setCurrentIndex(2);
        QCOMPARE(gridColumn(coded(), kInput), QStringList{"Clinic nurse"});
        filter.setCurrentIndex(1);
        QVERIFY(gridColumn(coded(), kInput).contains("zzzz qqqq"));
        QCOMPARE(gridColumn(coded(), kReview).count(text("MSG_CODE_REVIEW_MARK")), coded().RowCount() - 1);
        QVERIFY(!gridColumn(coded(), kInput).contains("Clinic nurse"));
        filter.setCurrentIndex(0);
        QCOMPARE(coded().RowCount(), 6);
        QCOMPARE(get<TLabel>("lblReviewCount").text(),
                 counts(5, 4, static_cast<int>(gridColumn(coded(), kReview).count(text("MSG_CODE_REVIEW_MARK"))), 1));
    }

    // Next to review (F8), a code typed and Enter, undo and redo: a review with the keyboard alone.
    void aReviewNeedsNoMouse() {
        codeFile(writeFile("keys.txt", "zzzz qqqq\nMidwife\nZZZZ  qqqq\nyyyy wwww\n"), -1);
        get<QSpinBox>("edtReviewThreshold").setValue(0); // only the rows without a code are marked
        formMainAr->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(formMainAr));
        coded().setFocus();
        selectCodedRow(1);
        QComboBox& codeBox = get<QComboBox>("cmbChoice");
        QTest::keyClick(&coded(), Qt::Key_F8);
        QCOMPARE(coded().currentIndex().row(), 2);
        QCOMPARE(QApplication::focusWidget(), &codeBox);
        QTest::keyClicks(&codeBox, "2222015");
        QTest::keyClick(&codeBox, Qt::Key_Return);
        // Both spellings of the title are coded, and the review goes on at the next row.
        QCOMPARE(gridColumn(coded(), kCode), (QStringList{"2222015", "2222015", "2222015", ""}));
        QCOMPARE(status(), counted("MSG_CODE_ROWS_CHANGED", 2));
        QCOMPARE(coded().currentIndex().row(), 3);
        QCOMPARE(QApplication::focusWidget(), &codeBox);

        QTest::keyClick(&codeBox, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(gridColumn(coded(), kCode), (QStringList{"", "2222015", "", ""}));
        QTest::keyClick(&codeBox, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(gridColumn(coded(), kCode), (QStringList{"2222015", "2222015", "2222015", ""}));

        QTest::keyClicks(&codeBox, "2221013");
        QTest::keyClick(&codeBox, Qt::Key_Return);
        QCOMPARE(coded().Cells(kCode, 4), "2221013");
        // Enter on the code a row has already changes nothing and goes on all the same.
        selectCodedRow(2);
        codeBox.setFocus();
        QTest::keyClick(&codeBox, Qt::Key_Return);
        QCOMPARE(gridColumn(coded(), kCode), (QStringList{"2222015", "2222015", "2222015", "2221013"}));
        QCOMPARE(status(), text("MSG_CODE_NOTHING_TO_REVIEW"));
        QCOMPARE(program().answerer.messages().size(), 0);
    }

    // A decision codes every row of the same title, or one row set apart; undo and redo
    // cover each; the coder's own code makes the rows the coder's again.
    void oneDecisionCodesTheTitle() {
        codeFile(writeFile("same.txt", "Theatre nurse\nMidwife\nTHEATRE  nurse\ntheatre nurse\n"), -1);
        const auto marked = static_cast<int>(gridColumn(coded(), kReview).count(text("MSG_CODE_REVIEW_MARK")));
        QCOMPARE(get<TLabel>("lblReviewCount").text(), counts(4, 2, marked, 0)); // four rows, two titles
        const auto codes = [this] { return gridColumn(coded(), kCode); };
        const auto chosen = [this] { return gridColumn(coded(), kChosenBy); };
        const QString coder = chosenBy(false), person = chosenBy(true);
        decide(1, "2221021");
        QCOMPARE(codes(), (QStringList{"2221021", "2222015", "2221021", "2221021"}));
        QCOMPARE(chosen(), (QStringList{person, coder, person, person}));
        QCOMPARE(status(), counted("MSG_CODE_ROWS_CHANGED", 3));
        decide(3, "2221032", false);
        QCOMPARE(codes(), (QStringList{"2221021", "2222015", "2221032", "2221021"}));

        QAction* undo = get<QGroupBox>("GroupBox8").actions().value(0);
        QAction* redo = get<QGroupBox>("GroupBox8").actions().value(1);
        QVERIFY(undo && redo);
        undo->trigger();
        QCOMPARE(codes(), (QStringList{"2221021", "2222015", "2221021", "2221021"}));
        undo->trigger();
        QCOMPARE(codes(), (QStringList{"2221013", "2222015", "2221013", "2221013"}));
        QCOMPARE(chosen(), (QStringList{coder, coder, coder, coder}));
        redo->trigger();
        QCOMPARE(chosen(), (QStringList{person, coder, person, person}));

        decide(4, "2221013");
        QCOMPARE(codes(), (QStringList{"2221013", "2222015", "2221013", "2221013"}));
        QCOMPARE(chosen(), (QStringList{coder, coder, coder, coder}));

        // Undone after the level changed, the coder's rows take the coder's code at the new level.
        decide(1, "2221021");
        setLevel(TCodingLevel::UnitGroup);
        QCOMPARE(codes(), (QStringList{"2221021", "2222", "2221021", "2221021"}));
        undo->trigger();
        QCOMPARE(codes(), (QStringList{"2221", "2222", "2221", "2221"}));
        QCOMPARE(chosen(), (QStringList{coder, coder, coder, coder}));
    }

    // The selected row's occupation, or the one highlighted in the choice list, is shown
    // beside the grid; a unit group can be the answer.
    void theOccupationIsShownBesideTheChoice() {
        codeFile(writeFile("details.txt", "Theatre nurse\nMidwife\n"), -1);
        const auto details = [this] { return get<QTextBrowser>("txtCodedOccupation").toPlainText(); };
        selectCodedRow(2);
        const SampleOccupation& midwife = sampleOccupation("2222015");
        for (const QString& shown :
             {midwife.code, midwife.englishTitle, midwife.arabicTitle, midwife.frenchTitle,
              language() == LangArabic ? midwife.arabicDescription : midwife.englishDescription, groupText("2222")})
            QVERIFY2(details().contains(shown), qPrintable(shown));
        selectCodedRow(1);
        QVERIFY(details().contains(sampleOccupation("2221013").englishTitle));

        auto& choice = get<QComboBox>("cmbChoice");
        const int group = choice.findData("2221");
        QVERIFY(group >= 0);
        QCOMPARE(choice.itemText(group), groupText("2221") + " (" + coded().Cells(kScore, 1) + ")");
        QVERIFY(choice.count() <= 2 * TFileCoder::kSuggestions);
        emit choice.highlighted(group);
        QVERIFY(details().startsWith(groupText("2221")));

        choice.setCurrentIndex(group);
        QTest::mouseClick(&get<QPushButton>("btnApplyRow"), Qt::LeftButton);
        QCOMPARE(gridRow(coded(), 1).mid(kCode, 3), (QStringList{"2221", titleOf("2221"), coded().Cells(kScore, 1)}));
        QCOMPARE(coded().Cells(kChosenBy, 1), chosenBy(true));
    }

    // Double-click opens the row's occupation in the tree; back on the page, the review is as it was.
    void anOpenedOccupationKeepsTheReview() {
        codeFile(writeFile("open.txt", "Theatre nurse\nzzzz qqqq\nMidwife\n"), -1);
        get<QComboBox>("cmbReviewFilter").setCurrentIndex(0);
        decide(1, "2221021");
        selectCodedRow(3);
        // A double-click on a header sorts; it opens nothing.
        QHeaderView& header = *coded().horizontalHeader();
        const auto headerPoint = [&header](int column) {
            return QPoint(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2);
        };
        doubleClickAt(header.viewport(), headerPoint(kCode));
        QCOMPARE(currentPage(), kCodeTitlesPage);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, headerPoint(kLine)); // back in the file's order
        selectCodedRow(3);
        const QList<QStringList> rows = gridRows(coded());
        doubleClickAt(coded().viewport(), coded().visualRect(coded().model()->index(2, 0)).center());
        QCOMPARE(currentPage(), kViewPage);
        QCOMPARE(get<TTreeView>("treeOccupations").Selected()->Data()->Code(), "2222015");
        showPage();
        QCOMPARE(gridRows(coded()), rows);
        QCOMPARE(coded().currentIndex().row(), 2);
        QCOMPARE(get<QComboBox>("cmbChoice").currentData().toString(), "2222015");
    }

    // Saved, then opened again: every decision and mark comes back, only the rows with no
    // decision are coded, and saving again writes the same file.
    void aSavedReviewResumes() {
        codeFile(writeFile("survey.csv", "id,job\n1,Theatre nurse\n2,Midwife\n3,zzzz qqqq\n4,Theatre nurse\n"), 1);
        decide(1, "2221021");
        decide(3, "2222015");
        const QString first = fDir.filePath("survey-coded.csv");
        QVERIFY(page().saveCodedFile(first));
        const auto kept = [this] {
            QList<QStringList> rows;
            for (const QStringList& row : gridRows(coded()))
                rows.append(row.mid(kReview, kScore + 1) + QStringList{row.at(kChosenBy)});
            return rows;
        };
        const QList<QStringList> before = kept();
        openChosen(first, "job");
        QCOMPARE(program().answerer.messages().size(), 0);
        QCOMPARE(kept(), before);
        const QString again = fDir.filePath("again.csv");
        QVERIFY(page().saveCodedFile(again));
        QFile firstFile(first), againFile(again);
        QVERIFY(firstFile.open(QIODevice::ReadOnly) && againFile.open(QIODevice::ReadOnly));
        QCOMPARE(againFile.readAll(), firstFile.readAll());
    }

    // The input's own columns come first, unchanged, whatever they are named; a header
    // that repeats a name is refused, naming it.
    void theInputsColumnsAreKept() {
        codeFile(writeFile("collide.csv", "title,code,job\nMr,A7,Midwife\n"), 2);
        const QString path = fDir.filePath("collide-coded.csv");
        QVERIFY(page().saveCodedFile(path));
        const QList<QStringList> saved = readSaved(path);
        QCOMPARE(saved.first(), QStringList({"title", "code", "job"}) + velmoraColumns());
        QCOMPARE(saved.at(1).mid(0, 4), (QStringList{"Mr", "A7", "Midwife", "2222015"}));

        const QList<QStringList> shown = gridRows(coded());
        program().answerer.clear();
        openChosen(writeFile("twice.csv", "job,id,job\nMidwife,1,x\n"));
        QCOMPARE(program().answerer.texts(), QStringList{text("MSG_CODE_FILE_BAD")});
        QVERIFY2(program().answerer.messages().first().reason.contains("\"job\" twice"),
                 qPrintable(program().answerer.messages().first().reason));
        QCOMPARE(gridRows(coded()), shown);
        program().answerer.clear();
        openChosen(writeFile("only-velmora.csv", "velmora_code\n2221013\n"));
        QCOMPARE(program().answerer.texts(), QStringList{text("MSG_CODE_FILE_BAD")});
        QVERIFY(program().answerer.messages().first().reason.contains("no column of titles"));
        QCOMPARE(gridRows(coded()), shown);

        // Velmora's columns named with blanks about them are still Velmora's, and saved once.
        program().answerer.clear();
        openChosen(writeFile("padded.csv", "job, velmora_code ,velmora_score,velmora_coder_code,velmora_decided_by\n"
                                           "Midwife,2221013,90,2222015,person\n"));
        QCOMPARE(program().answerer.messages().size(), 0);
        QCOMPARE(gridRow(coded(), 1).mid(kCode, 3), (QStringList{"2221013", titleOf("2221013"), "90"}));
        const QString padded = fDir.filePath("padded-coded.csv");
        QVERIFY(page().saveCodedFile(padded));
        QCOMPARE(readSaved(padded).first(), QStringList{"job"} + velmoraColumns());
    }

    // A name typed without an extension is saved as CSV; the input file is never written.
    void savedNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written"); // empty: refused
        QTest::newRow("no extension") << "coded"
                                      << "coded.csv";
        QTest::newRow("another extension") << "coded.txt"
                                           << "coded.txt";
        QTest::newRow("the input itself") << "input.csv"
                                          << "";
    }
    void savedNames() {
        QFETCH(QString, name);
        QFETCH(QString, written);
        const QByteArray input = "job\nMidwife\n";
        codeFile(writeFile("input.csv", input), 0);
        QCOMPARE(page().saveCodedFile(fDir.filePath(name)), !written.isEmpty());
        if (written.isEmpty()) {
            QCOMPARE(program().answerer.texts(), QStringList{text("MSG_CODE_SAVE_INPUT")});
        } else {
            QVERIFY(QFile::exists(fDir.filePath(written)));
            QCOMPARE(QFile::exists(fDir.filePath(name)), name == written);
        }
        QFile unchanged(fDir.filePath("input.csv"));
        QVERIFY(unchanged.open(QIODevice::ReadOnly));
        QCOMPARE(unchanged.readAll(), input);
    }

    // A damaged saved file opens, with a message naming the line and the column of what
    // could not be restored; those rows are coded again.
    void damagedSavedFilesOpen_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("reasons"); // what the message names
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("chosenBy"); // person, coder
        const QByteArray header = "job," + velmoraColumns().join(',').toUtf8() + '\n';
        QTest::newRow("a column missing")
            << QByteArray("job,velmora_code,velmora_score\nMidwife,2221013,90\n") << QStringList{"velmora_decided_by"}
            << QStringList{"2222015"} << QStringList{"coder"};
        QTest::newRow("a code the classification has not")
            << header + savedRow("Midwife", "9999999", "50", "2222015", "person") +
                   savedRow("Theatre nurse", "2221021", "40", "2221013", "person")
            << QStringList{"line 1", "velmora_code"} << QStringList{"2222015", "2221021"}
            << QStringList{"coder", "person"};
        QTest::newRow("a score that is not a number")
            << header + savedRow("Midwife", "2221013", "high", "2222015", "person")
            << QStringList{"line 1", "velmora_score"} << QStringList{"2221013"} << QStringList{"person"};
    }
    void damagedSavedFilesOpen() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, reasons);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, chosenBy);
        openChosen(writeFile("damaged.csv", bytes));
        QCOMPARE(program().answerer.texts(), QStringList{text("MSG_CODE_SAVED_NOTICES")});
        for (const QString& reason : reasons)
            QVERIFY2(program().answerer.messages().first().reason.contains(reason),
                     qPrintable(program().answerer.messages().first().reason));
        QCOMPARE(gridColumn(coded(), kCode), codes);
        QStringList expected;
        for (const QString& by : chosenBy)
            expected.append(this->chosenBy(by == "person"));
        QCOMPARE(gridColumn(coded(), kChosenBy), expected);
    }

    // A person's decision is kept in the coding memory and comes first the next time the
    // title is met, typed or in a file, marked as decided before; a title decided
    // differently is marked for review; a code the classification lacks is never suggested.
    void aDecisionIsRememberedAndReused() {
        QVERIFY(page().codingMemory());
        codeFile(writeFile("first.txt", "Theatre nurse\nMidwife\nTheatre nurse\n"), -1);
        decide(1, "2221021");
        const std::vector<TMemoryEntry> kept = page().codingMemory()->lookup("THEATRE  nurse");
        QCOMPARE(kept.size(), size_t(1)); // one decision for the title, not one per row
        QCOMPARE(kept.front().code, "2221021");
        QCOMPARE(kept.front().count, 1);
        // Undone, the decision is taken back from the memory; redone, kept again.
        QAction* undo = get<QGroupBox>("GroupBox8").actions().value(0);
        undo->trigger();
        QVERIFY(page().codingMemory()->lookup("Theatre nurse").empty());
        get<QGroupBox>("GroupBox8").actions().value(1)->trigger();
        QCOMPARE(page().codingMemory()->lookup("Theatre nurse").size(), size_t(1));

        codeFile(writeFile("next.txt", "theatre NURSE\nMidwife\n"), -1);
        QCOMPARE(gridRow(coded(), 1).mid(kCode, 2), (QStringList{"2221021", titleOf("2221021")}));
        QCOMPARE(coded().Cells(kChosenBy, 1), counted("MSG_CODE_DECIDED_BEFORE", 1));
        QCOMPARE(coded().Cells(kReview, 1), QString());
        typeTitle("theatre nurse ", "2221021");
        QCOMPARE(suggestions().Cells(kLabel, 1), counted("MSG_CODE_DECIDED_BEFORE", 1));

        // Another code for the same title, and one the classification does not have.
        page().codingMemory()->record("Theatre nurse", "2221032");
        page().codingMemory()->record("Midwife", "9999999");
        codeFile(writeFile("third.txt", "Theatre nurse\nMidwife\n"), -1);
        QVERIFY(coded().Cells(kFlag, 1).contains(text("MSG_CODE_FLAG_DECIDED_DIFFERENTLY")));
        QCOMPARE(coded().Cells(kReview, 1), text("MSG_CODE_REVIEW_MARK"));
        QCOMPARE(coded().Cells(kCode, 2), "2222015");
        QVERIFY(!coded().Cells(kChosenBy, 2).contains(counted("MSG_CODE_DECIDED_BEFORE", 1)));
        selectCodedRow(2);
        QCOMPARE(get<QComboBox>("cmbChoice").findData("9999999"), -1);
    }

    // What the page cannot read or must not write meets a message at once, and the rows
    // shown stay.
    void failuresMeetAMessage_data() {
        QTest::addColumn<PageInput>("input");
        QTest::addColumn<QString>("messageKey");
        QTest::addColumn<QString>("reason"); // in the message's smaller print
        const QString notRegular = "It is not a regular file.";
        QTest::newRow("FIFO named .csv") << PageInput::FifoCsv << "MSG_CODE_FILE_BAD" << notRegular;
        QTest::newRow("FIFO named .txt") << PageInput::FifoText << "MSG_CODE_FILE_BAD" << notRegular;
        QTest::newRow("folder named .csv") << PageInput::FolderCsv << "MSG_CODE_FILE_BAD" << notRegular;
        QTest::newRow("device named .csv") << PageInput::DeviceCsv << "MSG_CODE_FILE_BAD" << notRegular;
        QTest::newRow("a header that never ends") << PageInput::EndlessHeader << "MSG_CODE_FILE_BAD"
                                                  << "line 1: the record is longer than";
        QTest::newRow("save into the data folder") << PageInput::SaveDataRoot << "MSG_CODE_SAVE_DATA_FOLDER"
                                                   << "";
        QTest::newRow("save beside the database") << PageInput::SaveDatabase << "MSG_CODE_SAVE_DATA_FOLDER"
                                                  << "";
        QTest::newRow("save beside the catalogues") << PageInput::SaveCatalogues << "MSG_CODE_SAVE_DATA_FOLDER"
                                                    << "";
        QTest::newRow("save into a new folder of the data folder")
            << PageInput::SaveNewFolder << "MSG_CODE_SAVE_DATA_FOLDER"
            << "";
    }
    void failuresMeetAMessage() {
        QFETCH(PageInput, input);
        QFETCH(QString, messageKey);
        QFETCH(QString, reason);
        codeFile(writeFile("good.txt", "Midwife\nTheatre nurse\n"), -1);
        const QList<QStringList> shown = gridRows(coded());
        program().answerer.clear();
        if (const QString path = makeInput(input); !path.isEmpty()) {
            QSignalSpy ended(&page(), &TCodeTitlesPage::fileCodingEnded);
            page().openChosenFile(path);
            QVERIFY(serveUntil([&] { return !ended.isEmpty(); }));
        } else {
            QTemporaryDir data;
            QVERIFY(QDir(data.path()).mkpath("database") && QDir(data.path()).mkpath("lang"));
            const TSettings started = settings;
            settings.setDataFolder(data.path());
            const QString target = saveTarget(input, data.path());
            const bool saved = page().saveCodedFile(target);
            settings = started;
            QVERIFY(!saved);
            QVERIFY(!QFile::exists(target));
            QCOMPARE(QDir(data.path()).entryList(QDir::Files).size(), 0);
        }
        QCOMPARE(program().answerer.texts(), QStringList{text(messageKey)});
        QVERIFY2(program().answerer.messages().first().reason.contains(reason),
                 qPrintable(program().answerer.messages().first().reason));
        QCOMPARE(gridRows(coded()), shown);
        QVERIFY(get<QPushButton>("btnOpenTitles").isEnabled());
    }

    // Rows being coded are not lost unasked: keeping them keeps the window and the coding,
    // discarding them ends the coding with the window.
    void closingWhileCodingAsks_data() {
        QTest::addColumn<bool>("discard");
        QTest::newRow("keep") << false;
        QTest::newRow("discard") << true;
    }
    void closingWhileCodingAsks() {
        QFETCH(bool, discard);
        const int rows = TFileCoder::kBatchRows * 2 + 50;
        const QString path = writeFile("closing.txt", QByteArray("Midwife\n").repeated(rows));
        const QList<QStringList> shown = gridRows(coded());
        HandOffGate<TFileCoder> gate;
        QSignalSpy ended(&page(), &TCodeTitlesPage::fileCodingEnded);
        page().openTitlesFile(path, -1);
        QVERIFY(gate.serveNext()); // the rows are counted
        QVERIFY(gate.serveNext()); // the first rows are coded
        QCOMPARE(get<QProgressBar>("prgCoding").value(), TFileCoder::kBatchRows);
        program().answerer.setGoOn(discard);
        formMainAr->close();
        QCOMPARE(program().answerer.texts(), QStringList{text("MSG_CODE_UNSAVED")});
        QCOMPARE(formMainAr->isVisible(), !discard);
        if (discard) {
            // The worker ends, and what it still hands over is dropped.
            const QPointer<TThread> worker = gate.firstWorker();
            QVERIFY(serveUntil([&] {
                while (gate.waiting() > 0)
                    gate.serveNext();
                return worker.isNull();
            }));
            QCOMPARE(gridRows(coded()), shown);
            return;
        }
        while (ended.isEmpty())
            QVERIFY(gate.serveNext());
        QCOMPARE(coded().RowCount(), rows + 1);
        QCOMPARE(status(), counted("MSG_CODE_FILE_DONE", rows));
        program().answerer.setGoOn(false);
        QVERIFY(!page().mayDiscardCodedRows()); // the rows are still unsaved
    }

    // A long read ends on Cancel and when the window closes: no thread is left reading.
    void longReadsEnd_data() {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("Cancel") << false;
        QTest::newRow("closing") << true;
    }
    void longReadsEnd() {
        QFETCH(bool, byClosing);
        const QString path = fDir.filePath("long.txt");
        if (QFileInfo(path).size() != kLongLineSize) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray block(1 << 20, 'a');
            for (qint64 written = 0; written < kLongLineSize; written += block.size())
                QCOMPARE(file.write(block), block.size());
        }
        QSignalSpy ended(&page(), &TCodeTitlesPage::fileCodingEnded);
        page().openChosenFile(path);
        // The window serves events while the read is under way.
        QVERIFY(serveUntil([&] { return readOffset(path) > (qint64(1) << 20); }));
        QVERIFY(get<QPushButton>("btnCancelCoding").isEnabled());
        QVERIFY(!get<QPushButton>("btnOpenTitles").isEnabled());
        if (byClosing) {
            formMainAr->close();
            QVERIFY(!formMainAr->isVisible());
            QCOMPARE(program().answerer.texts(), QStringList{text("MSG_CODE_UNSAVED")});
        } else {
            QTest::mouseClick(&get<QPushButton>("btnCancelCoding"), Qt::LeftButton);
        }
        QVERIFY(serveUntil([&] { return readOffset(path) < 0; }, 60000));
        QVERIFY(serveUntil([&] { return !ended.isEmpty(); }));
        if (byClosing)
            return;
        QCOMPARE(program().answerer.messages().size(), 0);
        QCOMPARE(status(), counted("MSG_CODE_FILE_CANCELLED", 0));
        QVERIFY(get<QPushButton>("btnOpenTitles").isEnabled());
    }
};

int main(int argc, char** argv) { return runWidgetTest<CodeTitlesTests>(argc, argv, VELMORA_TEST_LANGUAGE); }

#include "tst_codetitles.moc"

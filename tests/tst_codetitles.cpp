// The Code Titles page of a started program, in each language: suggestions as a title is
// typed (unit groups with the occupation named in each, the word being typed cut short, the
// latest text wins, nothing before the index is ready), the flags of an uncertain title,
// opening a suggestion in the tree, the level coded to, a whole file coded, cancelled,
// reviewed and saved, the bad files and save targets refused, and reads that never end
// stopped by Cancel and by closing the window.

#include "app/UMain.h"
#include "coder/tasks/UCodedFile.h"
#include "coder/tasks/UCoderWorkers.h"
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
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/stat.h>

namespace {

constexpr int kViewPage = 0;
constexpr int kCodeTitlesPage = 4;
// Columns of the suggestions grid.
constexpr int kGroup = 0, kGroupTitle = 1, kOccupation = 2, kChance = 4, kLabel = 5;
// Columns of the coded file's grid.
constexpr int kReview = 0, kInput = 2, kCode = 3, kTitle = 4, kScore = 5, kFlag = 6, kSecond = 7, kChosenBy = 9;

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
    QString titleOf(const QString& code) const {
        for (const auto& [uncertain, englishTitle] : kUncertainTitles)
            if (uncertain == code)
                return language() == LangArabic ? "مهنة " + code : englishTitle; // as occupationRow has them
        const SampleOccupation& row = sampleOccupation(code);
        return language() == LangArabic ? row.arabicTitle : row.englishTitle;
    }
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
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = saved.readAll().split('\n');
        QVERIFY(lines.first().endsWith(",chosen_by,flag\r"));
        QVERIFY2(lines.at(1).endsWith(",coder,needs more detail\r"), lines.at(1));
        QVERIFY2(lines.at(2).endsWith(",coder,ambiguous\r"), lines.at(2));
        QVERIFY2(lines.at(3).endsWith(",coder,\r"), lines.at(3));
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
        const QByteArray expected =
            "\xEF\xBB\xBF"
            "input,code,title,score,chosen_by,flag\r\n" +
            QStringLiteral("Theatre nurse,2221021,%1,%2,person,\r\n").arg(titleOf("2221021"), score).toUtf8() +
            QStringLiteral("Midwife,2222015,%1,%2,coder,\r\n").arg(titleOf("2222015"), midwifeScore).toUtf8();
        QCOMPARE(saved.readAll(), expected);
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
        QCOMPARE(get<TLabel>("lblReviewCount").text(), text("MSG_CODE_REVIEW_COUNT").replace("%d", "1"));
        QCOMPARE(gridColumn(coded(), kReview), (QStringList{"", text("MSG_CODE_REVIEW_MARK")}));
        threshold.setValue(100);
        QCOMPARE(gridColumn(coded(), kReview).count(text("MSG_CODE_REVIEW_MARK")),
                 coded().Cells(kScore, 1) == "100" ? 1 : 2);
        threshold.setValue(50);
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

    // Fields past the header's are saved under columns of their own, and said once; the
    // coder's columns keep their names.
    void extraFieldsAreSavedUnderColumnsOfTheirOwn() {
        codeFile(writeFile("wide.csv", "id,job\n1,Midwife,night,ward 3\n2,Theatre nurse\n3,Midwife,day\n4\n"), 1);
        QCOMPARE(status(), counted("MSG_CODE_FILE_DONE", 4) + '\n' + counted("MSG_CODE_EXTRA_FIELDS", 2));
        const QString path = fDir.filePath("wide-coded.csv");
        QVERIFY(page().saveCodedFile(path));
        const auto codedAs = [this](int row) {
            return QStringList{coded().Cells(kCode, row), coded().Cells(kTitle, row), coded().Cells(kScore, row),
                               "coder", ""};
        };
        const QByteArray expected =
            "\xEF\xBB\xBF" +
            csvLine({"id", "job", "extra_1", "extra_2", "code", "title", "score", "chosen_by", "flag"}) +
            csvLine(QStringList{"1", "Midwife", "night", "ward 3"} + codedAs(1)) +
            csvLine(QStringList{"2", "Theatre nurse", "", ""} + codedAs(2)) +
            csvLine(QStringList{"3", "Midwife", "day", ""} + codedAs(3)) +
            csvLine({"4", "", "", "", "", "", "", "", ""});
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), expected);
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

// The title query worker: the latest title submitted wins over those still waiting, each
// answer goes with its own title, and abandoning the worker answers nothing more. The file
// coder: each distinct title coded once and shared by its rows, a saved file's decisions
// restored and its own columns taken out, rows handed over in order until a cancel.

#include "classification/USQLiteDatabase.h"
#include "coder/tasks/UCodedFile.h"
#include "coder/tasks/UCoderWorkers.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/HandOffGate.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

namespace {

const QString kClassification =
    occupationRow(1, QStringLiteral("2221014"), QStringLiteral("Nurse")) +
    occupationRow(2, QStringLiteral("2411014"), QStringLiteral("Accountant")) +
    occupationRow(3, QStringLiteral("5120012"), QStringLiteral("Cook")) +
    occupationRow(4, QStringLiteral("8332012"), QStringLiteral("Truck driver")) +
    occupationRow(5, QStringLiteral("5223011"), QStringLiteral("Shop assistant")) +
    QStringLiteral(
        "insert into occupation values (6, '4211011', 'أمين صندوق', 'Cashier', 'Caissier', '', '', '', '');") +
    occupationRows(10, kUncertainTitles);

// Each answer as "title: first code".
class Answers {
public:
    TTitleQueries::TOnResult receiver() {
        return [this](const QString& title, const TCodingResult& result) {
            list.append(title + QStringLiteral(": ") +
                        (result.suggestions.empty() ? QString() : result.suggestions.front().code));
        };
    }
    QStringList list;
};

// What a file coder handed over, in order.
struct TFileRun {
    QStringList header;
    qint64 count = -1;
    QStringList notices;
    std::vector<TCodedRow> rows;
    std::optional<QString> error; // set once coding has ended

    TFileCoder::THandlers handlers() {
        return {.onBegin =
                    [this](const QStringList& fileHeader, qint64 rowCount, const QStringList& fileNotices) {
                        header = fileHeader;
                        count = rowCount;
                        notices = fileNotices;
                    },
                .onRows =
                    [this](std::vector<TCodedRow> batch) {
                        std::move(batch.begin(), batch.end(), std::back_inserter(rows));
                    },
                .onEnd = [this](const QString& end) { error = end; }};
    }
};

// The coder's answer for a title alone, as a file row keeps it.
TTitleCoding codingAlone(TTitleCoder& coder, const QString& title) {
    TCodingResult result = coder.code(title.simplified(), TFileCoder::kSuggestions);
    for (size_t at = 1; at < result.suggestions.size(); ++at)
        result.suggestions[at].label.clear(); // only the first's is kept, to be saved
    return {result.suggestions, result.needsDetail, result.ambiguous};
}

// A CSV field quoted, as any field may be.
QByteArray quoted(const QString& field) { return '"' + field.toUtf8().replace('"', "\"\"") + '"'; }

// A row as the saved-file cases expect it: its fields, then what became of its decision.
QString outcomeOf(const TCodedRow& row) {
    const QString decision =
        row.byPerson ? QStringLiteral("person %1 score %2 coder %3").arg(row.code).arg(row.score).arg(row.coderCode)
                     : QStringLiteral("to choose");
    return row.fields.join(u'|') + QStringLiteral(" -> ") + decision +
           (row.coding ? QStringLiteral(", coded") : QStringLiteral(", not coded"));
}

} // namespace

class CoderWorkerTests : public QObject {
    Q_OBJECT

    FixtureDatabase fFixture{kClassificationSchema + kClassification};
    TSQLiteDatabase fDatabase{fFixture.path()};
    TTitleCoder fCoder{fDatabase};
    QTemporaryDir fFolder;

    QString writeFile(const QByteArray& bytes) {
        const QString path = fFolder.filePath(QStringLiteral("titles.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    QSet<QString> knownCodes() {
        QSet<QString> codes;
        for (const auto table = fDatabase.GetTable(QStringLiteral("select code from occupation")); !table->Eof();
             table->Next())
            codes.insert(table->FieldAsString(0));
        return codes;
    }
    // Codes a file to its end (column -1: one title a line).
    TFileRun codeFile(const QByteArray& bytes, int column) {
        TFileRun run;
        TFileCoder coder(fCoder, writeFile(bytes), column, knownCodes(), run.handlers());
        coder.start();
        if (!serveUntil([&] { return run.error.has_value(); }))
            qFatal("the file coder did not end");
        return run;
    }

private slots:
    void onlyTheFirstAndTheLatestAreAnswered() {
        HandOffGate<TTitleQueries> gate;
        Answers answers;
        TTitleQueries queries(fCoder, 3, answers.receiver());
        queries.start();
        queries.submit(QStringLiteral("nurse"));
        // The first answer is held: the titles after it wait, each replacing the one before.
        QVERIFY(serveUntil([&] { return gate.waiting() == 1; }));
        for (const char* title : {"cook", "accountant", "truck driver"})
            queries.submit(QString::fromLatin1(title));
        QVERIFY(gate.serveNext());
        QVERIFY(gate.serveNext());
        // One more, to show that nothing else was waiting before it.
        queries.submit(QStringLiteral("accountant"));
        QVERIFY(gate.serveNext());
        QCOMPARE(answers.list, QStringList({"nurse: 2221014", "truck driver: 8332012", "accountant: 2411014"}));
    }

    void abandoningAnswersNothingMore_data() {
        QTest::addColumn<bool>("answerHeld");
        QTest::addColumn<bool>("titleWaiting");
        QTest::newRow("idle") << false << false;
        QTest::newRow("an answer held") << true << false;
        QTest::newRow("an answer held, a title waiting") << true << true;
    }
    void abandoningAnswersNothingMore() {
        QFETCH(bool, answerHeld);
        QFETCH(bool, titleWaiting);
        HandOffGate<TTitleQueries> gate;
        Answers answers;
        auto queries = std::make_unique<TTitleQueries>(fCoder, 3, answers.receiver());
        queries->start();
        if (answerHeld) {
            queries->submit(QStringLiteral("nurse"));
            QVERIFY(serveUntil([&] { return gate.waiting() == 1; }));
        }
        if (titleWaiting)
            queries->submit(QStringLiteral("cook"));
        queries.reset();
        // What was held went with the worker: serving it, or any event left, runs nothing.
        while (gate.waiting() > 0)
            QVERIFY(gate.serveNext());
        QCoreApplication::processEvents();
        QCOMPARE(answers.list, QStringList());
    }

    // Titles written differently that the coder reads alike share one coding, coded as the
    // first alone would be; others are coded apart.
    void eachDistinctTitleIsCodedOnce_data() {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("sameCoding"); // rows with one number share a coding; -1: none
        QTest::newRow("letter case and spaces")
            << QStringList{"Shop Asst", "shop  asst", "SHOP ASST", " Shop\tAsst ", "Nurse", "nurse"}
            << QList<int>{0, 0, 0, 0, 1, 1};
        QTest::newRow("a line break inside a field")
            << QStringList{"truck\ndriver", "Truck Driver"} << QList<int>{0, 0};
        QTest::newRow("Arabic letter forms and diacritics")
            << QStringList{"أمين صندوق", "امين صندوق", "أَمِينُ صُنْدُوق", "آمين صندوق", "مهنة 2221014", "مهنه 2221014"}
            << QList<int>{0, 0, 0, 0, 1, 1};
        QTest::newRow("titles that differ")
            << QStringList{"Nurse", "Nurses", "Cook", "nurse cook"} << QList<int>{0, 1, 2, 3};
        QTest::newRow("flags and no suggestion")
            << QStringList{"driver", "Driver", "chauffeur", "CHAUFFEUR", "zzzz", "ZZZZ"}
            << QList<int>{0, 0, 1, 1, 2, 2};
        // A title too long as written, though its key is short, is refused; one with a
        // zero-width space, which the coder reads as the word alone, is not.
        QTest::newRow("refused rows have none")
            << QStringList{"Cook", "   ", "cook", "\u200Bcook", QStringLiteral("Cook") + QString(200, QChar(0x301))}
            << QList<int>{0, -1, 0, 0, -1};
    }
    void eachDistinctTitleIsCodedOnce() {
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, sameCoding);
        QByteArray csv = "title\n";
        for (const QString& title : titles)
            csv += quoted(title) + '\n';
        const TFileRun run = codeFile(csv, 0);
        QCOMPARE(*run.error, QString());
        QCOMPARE(run.rows.size(), size_t(titles.size()));
        std::map<int, const TTitleCoding*> codings;
        for (qsizetype at = 0; at < titles.size(); ++at) {
            const TCodedRow& row = run.rows[size_t(at)];
            QCOMPARE(row.input, titles[at]);
            if (sameCoding[at] < 0) {
                QVERIFY(!row.coding);
                QCOMPARE(row.problem, TTitleCoder::refusal(titles[at].simplified()));
                continue;
            }
            QVERIFY2(row.coding, qPrintable(row.problem));
            QCOMPARE(row.problem, QString());
            const TTitleCoding alone = codingAlone(fCoder, titles[at]);
            QCOMPARE(row.coding->suggestions, alone.suggestions);
            QCOMPARE(row.coding->needsDetail, alone.needsDetail);
            QCOMPARE(row.coding->ambiguous, alone.ambiguous);
            // One coding a key: the same as the rows' before, another than the others'.
            const auto [shared, first] = codings.try_emplace(sameCoding[at], row.coding.get());
            QCOMPARE(row.coding.get(), shared->second);
            QCOMPARE(row.titleKey == run.rows[size_t(sameCoding.indexOf(sameCoding[at]))].titleKey, true);
            if (first)
                for (const auto& [other, coding] : codings)
                    QVERIFY(other == sameCoding[at] || coding != row.coding.get());
        }
    }

    // A saved coded file read again: a person's decisions come back, its columns are taken
    // out of the rows and the header wherever they stand, and what cannot be restored is said.
    void savedDecisionsAreRestored_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<QStringList>("rows");
        const QByteArray saved =
            "id,title," + QStringList(kSavedColumnNames.begin(), kSavedColumnNames.end()).join(u',').toUtf8() + '\n';
        // A saved row: its id and title, then code, score, coder's code and who decided.
        const auto row = [](const char* id, const char* title, const char* code, const char* score,
                            const char* coderCode, const char* decidedBy) {
            QStringList columns(svColumns);
            columns[svCode] = QString::fromUtf8(code);
            columns[svScore] = QString::fromUtf8(score);
            columns[svCoderCode] = QString::fromUtf8(coderCode);
            columns[svDecidedBy] = QString::fromUtf8(decidedBy);
            return QByteArray(id) + ',' + title + ',' + columns.join(u',').toUtf8() + '\n';
        };
        const QStringList header{"id", "title"};
        QTest::newRow("a person's decision restored")
            << saved + row("1", "Nurse", "2411014", "85", "2221014", "person") +
                   row("2", "Cook", "5120012", "90", "5120012", "coder") + row("3", "Cook", "", "", "", "") +
                   row("4", "Accountant", "2221014", "", "2411014", "person") +
                   row("5", "ACCOUNTANT", "2411014", "70", "2411014", "coder")
            << 1 << header << QStringList{}
            << QStringList{"1|Nurse -> person 2411014 score 85 coder 2221014, not coded", "2|Cook -> to choose, coded",
                           "3|Cook -> to choose, coded", "4|Accountant -> person 2221014 score -1 coder 2411014, coded",
                           "5|ACCOUNTANT -> to choose, coded"};
        QTest::newRow("a code the classification lacks")
            << saved + row("1", "Nurse", "9999999", "85", "2221014", "person") +
                   row("2", "Cook", "  ", "85", "5120012", "person") +
                   row("3", "Cook", QByteArray(100, '9').constData(), "85", "5120012", "person")
            << 1 << header
            << QStringList{"line 1, column velmora_code: \"9999999\" is not a code of the classification; the row is "
                           "coded afresh",
                           "line 2, column velmora_code: \"\" is not a code of the classification; the row is coded "
                           "afresh",
                           "line 3, column velmora_code: \"" + QString(40, u'9') +
                               "…\" is not a code of the classification; the row is coded afresh"}
            << QStringList{"1|Nurse -> to choose, coded", "2|Cook -> to choose, coded", "3|Cook -> to choose, coded"};
        QTest::newRow("a score that is not one")
            << saved + row("1", "Nurse", "2221014", "abc", "2221014", "person") +
                   row("2", "Cook", "5120012", "101", "5120012", "person") +
                   row("3", "Cook", "5120012", "-5", "5120012", "person") +
                   row("4", "Nurse", "2221014", "100", "2221014", "person")
            << 1 << header
            << QStringList{"line 1, column velmora_score: \"abc\" is not a number from 0 to 100; the decision is kept "
                           "without a score",
                           "line 2, column velmora_score: \"101\" is not a number from 0 to 100; the decision is kept "
                           "without a score",
                           "line 3, column velmora_score: \"-5\" is not a number from 0 to 100; the decision is kept "
                           "without a score"}
            << QStringList{"1|Nurse -> person 2221014 score -1 coder 2221014, not coded",
                           "2|Cook -> person 5120012 score -1 coder 5120012, not coded",
                           "3|Cook -> person 5120012 score -1 coder 5120012, not coded",
                           "4|Nurse -> person 2221014 score 100 coder 2221014, not coded"};
        QTest::newRow("who decided, unknown")
            << saved + row("1", "Nurse", "2411014", "85", "2221014", "robot") << 1 << header
            << QStringList{"line 1, column velmora_decided_by: \"robot\" is none of \"person\", \"coder\" and "
                           "\"memory\"; the row is coded afresh"}
            << QStringList{"1|Nurse -> to choose, coded"};
        QTest::newRow("columns missing")
            << QByteArray("title,velmora_code,velmora_decided_by,velmora_flag\n"
                          "Nurse,2411014,person,\n"
                          "Cook,5120012,coder,ambiguous\n")
            << 0 << QStringList{"title"}
            << QStringList{"the saved file lacks the columns velmora_score, velmora_coder_code: its decisions are "
                           "not restored, every row is coded afresh"}
            << QStringList{"Nurse -> to choose, coded", "Cook -> to choose, coded"};
        QTest::newRow("saved columns among the input's")
            << QByteArray("velmora_score,title,velmora_decided_by,dept,velmora_code,velmora_coder_code\n"
                          "50,Nurse,person,ward 3,2411014,2221014\n"
                          "50,Cook,person,kitchen,5120012,5120012\n")
            << 1 << QStringList{"title", "dept"} << QStringList{}
            << QStringList{"Nurse|ward 3 -> person 2411014 score 50 coder 2221014, not coded",
                           "Cook|kitchen -> person 5120012 score 50 coder 5120012, not coded"};
        QByteArray damaged = saved;
        QStringList notices;
        QStringList rows;
        for (int line = 1; line <= 25; ++line) {
            damaged += row("1", "Nurse", "2221014", "x", "2221014", "person");
            if (line <= 20)
                notices += QStringLiteral("line %1, column velmora_score: \"x\" is not a number from 0 to 100; the "
                                          "decision is kept without a score")
                               .arg(line);
            rows += QStringLiteral("1|Nurse -> person 2221014 score -1 coder 2221014, not coded");
        }
        notices += QStringLiteral("and 5 more lines that could not be restored");
        QTest::newRow("a damaged file of many rows") << damaged << 1 << header << notices << rows;
    }
    void savedDecisionsAreRestored() {
        QFETCH(QByteArray, csv);
        QFETCH(int, column);
        QFETCH(QStringList, header);
        QFETCH(QStringList, notices);
        QFETCH(QStringList, rows);
        const TFileRun run = codeFile(csv, column);
        QCOMPARE(*run.error, QString());
        QCOMPARE(run.header, header);
        QCOMPARE(run.notices, notices);
        QStringList outcomes;
        for (const TCodedRow& row : run.rows)
            outcomes.append(outcomeOf(row));
        QCOMPARE(outcomes, rows);
    }

    // Rows come in file order, each with its title's coding, in batches; a cancel while a
    // batch is being handed over keeps the rows handed over and hands no more.
    void cancelKeepsTheRowsHandedOver_data() {
        QTest::addColumn<int>("batchesBeforeCancel"); // -1: never cancelled
        QTest::newRow("not cancelled") << -1;
        QTest::newRow("cancelled at the first batch") << 1;
        QTest::newRow("cancelled at the third batch") << 3;
    }
    void cancelKeepsTheRowsHandedOver() {
        QFETCH(int, batchesBeforeCancel);
        // More distinct titles than a batch, so that both threads code; each title twice,
        // its second row a batch or more after its first.
        const int distinct = TFileCoder::kBatchRows * 2;
        QStringList titles;
        for (int title = 0; title < distinct * 2; ++title)
            titles.append(QStringLiteral("%1 %2").arg(title % 2 ? "Nurse" : "Cook").arg((title * 7) % distinct));
        const QString path = writeFile(titles.join(u'\n').toUtf8());
        TFileRun run;
        HandOffGate<TFileCoder> gate;
        TFileCoder coder(fCoder, path, -1, knownCodes(), run.handlers());
        coder.start();
        QVERIFY(gate.serveNext()); // the rows are counted
        QCOMPARE(run.count, titles.size());
        for (int batch = 1; !run.error; ++batch)
            QVERIFY(gate.serveNext([&] {
                if (batch == batchesBeforeCancel)
                    coder.cancel();
            }));
        QCOMPARE(*run.error, QString());
        const size_t handed =
            batchesBeforeCancel < 0 ? size_t(titles.size()) : size_t(batchesBeforeCancel * TFileCoder::kBatchRows);
        QCOMPARE(run.rows.size(), handed);
        for (size_t at = 0; at < handed; ++at) {
            const TCodedRow& row = run.rows[at];
            QCOMPARE(row.line, qint64(at + 1));
            QVERIFY(row.coding);
            QCOMPARE(row.coding->suggestions, codingAlone(fCoder, row.input).suggestions);
        }
    }
};

QTEST_GUILESS_MAIN(CoderWorkerTests)
#include "tst_coderworkers.moc"

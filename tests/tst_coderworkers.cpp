// The title query worker: the latest title submitted wins over those still waiting, each
// answer goes with its own title, and abandoning the worker answers nothing more.

#include "classification/USQLiteDatabase.h"
#include "coder/tasks/UCoderWorkers.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/HandOffGate.h"

#include <QCoreApplication>
#include <QTest>
#include <memory>

namespace {

const QString kClassification = occupationRow(1, QStringLiteral("2221014"), QStringLiteral("Nurse")) +
                                occupationRow(2, QStringLiteral("2411014"), QStringLiteral("Accountant")) +
                                occupationRow(3, QStringLiteral("5120012"), QStringLiteral("Cook")) +
                                occupationRow(4, QStringLiteral("8332012"), QStringLiteral("Truck driver"));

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

} // namespace

class CoderWorkerTests : public QObject {
    Q_OBJECT

    FixtureDatabase fFixture{kClassificationSchema + kClassification};
    TSQLiteDatabase fDatabase{fFixture.path()};
    TTitleCoder fCoder{fDatabase};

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
};

QTEST_GUILESS_MAIN(CoderWorkerTests)
#include "tst_coderworkers.moc"

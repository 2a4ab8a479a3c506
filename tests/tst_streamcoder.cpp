// The stream coder: rows come out in the order they went in, whatever the threads and
// however little is remembered; each distinct title is coded once while it is remembered;
// a write that fails ends the stream, and a title that cannot be coded ends it with why.

#include "classification/USQLiteDatabase.h"
#include "coder/tasks/UStreamCoder.h"
#include "tests/support/FixtureDatabase.h"

#include <QTest>
#include <atomic>
#include <stdexcept>

namespace {

const QString kClassification = occupationRow(1, QStringLiteral("2411014"), QStringLiteral("Accountant")) +
                                occupationRow(2, QStringLiteral("5120012"), QStringLiteral("Cook")) +
                                occupationRow(3, QStringLiteral("8332012"), QStringLiteral("Truck driver"));

// A title that cannot be coded, as a broken index would fail it.
const QString kBroken = QStringLiteral("broken");

} // namespace

class StreamCoderTests : public QObject {
    Q_OBJECT

    FixtureDatabase fFixture{kClassificationSchema + kClassification};
    TSQLiteDatabase fDatabase{fFixture.path()};
    TTitleCoder fCoder{fDatabase};

    // Codes titles (an empty one: a row without a title) and gives each row as
    // "before|part|after"; counts the titles coded.
    QStringList stream(const QStringList& titles, int jobs, std::atomic<int>& coded, int failAtRow = -1,
                       qsizetype rememberedBytes = 1 << 20, qsizetype waitingRows = 4096) {
        QStringList written;
        TStreamCoder::TSetup setup;
        setup.jobs = jobs;
        setup.rememberedBytes = rememberedBytes;
        setup.waitingRows = waitingRows;
        setup.code = [&coded](TTitleCoder& coder, const QString& title) {
            ++coded;
            if (title == kBroken)
                throw std::runtime_error("the index cannot be read");
            const TCodingResult result = coder.code(title, 1);
            return QByteArrayList{result.suggestions.empty() ? QByteArray("-")
                                                             : result.suggestions.front().code.toUtf8()};
        };
        setup.write = [&written, failAtRow](const QByteArray& before, const TCodedTitle* title,
                                            const QByteArray& after) {
            written.append(QString::fromUtf8(before + '|' + (title ? title->parts.join(';') : "none") + '|' + after));
            return written.size() != failAtRow;
        };
        TStreamCoder coder(fCoder, setup);
        for (qsizetype row = 0; row < titles.size(); ++row)
            if (!coder.submit(QByteArray::number(row + 1), titles[row], "end"))
                break;
        coder.finish();
        return written;
    }

private slots:
    void rowsInOrder_data() {
        QTest::addColumn<int>("jobs");
        QTest::addColumn<qsizetype>("rememberedBytes");
        QTest::addColumn<qsizetype>("waitingRows");
        QTest::addColumn<bool>("eachOnce");
        QTest::newRow("one thread") << 1 << qsizetype(1 << 20) << qsizetype(4096) << true;
        QTest::newRow("three threads") << 3 << qsizetype(1 << 20) << qsizetype(4096) << true;
        QTest::newRow("three threads, one row waiting") << 3 << qsizetype(1 << 20) << qsizetype(1) << true;
        QTest::newRow("nothing remembered: titles coded again") << 2 << qsizetype(1) << qsizetype(4096) << false;
    }
    void rowsInOrder() {
        QFETCH(int, jobs);
        QFETCH(qsizetype, rememberedBytes);
        QFETCH(qsizetype, waitingRows);
        QFETCH(bool, eachOnce);
        // The same title in other letter cases and spacing is one title; an empty one is a
        // row without a title.
        QStringList titles, expected;
        const QStringList cycle{"Cook", "accountant", "", "COOK", "truck  driver", "zzzz", "Accountant"};
        const QStringList codes{"5120012", "2411014", "none", "5120012", "8332012", "-", "2411014"};
        for (int round = 0; round < 50; ++round)
            for (qsizetype at = 0; at < cycle.size(); ++at) {
                titles.append(cycle[at]);
                expected.append(QStringLiteral("%1|%2|end").arg(titles.size()).arg(codes[at]));
            }
        std::atomic<int> coded = 0;
        const QStringList written = stream(titles, jobs, coded, -1, rememberedBytes, waitingRows);
        QCOMPARE(written, expected);
        if (eachOnce)
            QCOMPARE(coded.load(), 4); // cook, accountant, truck driver, zzzz
        else
            QVERIFY(coded.load() > 4);
    }

    // A write that fails ends the stream: nothing is written after it.
    void failedWriteEndsTheStream() {
        std::atomic<int> coded = 0;
        const QStringList written = stream(QStringList(10, QStringLiteral("cook")), 2, coded, 3);
        QCOMPARE(written.size(), 3);
    }

    // A title that cannot be coded ends the stream with why, once the rows before it are written.
    void failedTitleIsRaised() {
        std::atomic<int> coded = 0;
        try {
            stream({"cook", "cook", kBroken, "accountant"}, 2, coded, -1, 1 << 20, 1);
            QFAIL("no error raised");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("the index cannot be read"));
        }
    }
};

QTEST_GUILESS_MAIN(StreamCoderTests)
#include "tst_streamcoder.moc"

// The cross-reference queries: the columns a keyword is looked for in, and the rows they find.

#include "classification/UCrossRefController.h"
#include "classification/USQLiteDatabase.h"
#include "tests/support/FixtureDatabase.h"

#include <QTest>

// Every slot shares this one fixture. I2A is filled by copying A2I, so both tables hold the same
// four rows, and any difference between the two expected results comes from which columns each
// search reads. Row 4 has a value only in its ISCO code column.
class TestCrossReferences : public QObject {
    Q_OBJECT

    // Each searched or unsearched column holds a word of its own, so a hit tells which
    // columns a search looks at.
    FixtureDatabase fFixture{kClassificationSchema +
                             "insert into A2I values (1, 'intcode', 'arcode', 'inttitle', 'artitle');"
                             "insert into A2I values (2, '2221', '2221014', 'Nursing professionals', 'ممرض');"
                             "insert into A2I values (3, '5311', '5311012', 'Child care workers', 'مربية أطفال''s');"
                             "insert into A2I values (4, 'x', null, null, null);"
                             "insert into I2A select * from A2I;"};
    // The database opens the fixture's file, but the controller has no database until initTestCase
    // hands it this one.
    TSQLiteDatabase fDatabase{fFixture.path()};
    TCrossRefController fController;

    // Reduces a result to its ids in the order returned, so one QCOMPARE checks both which rows
    // came back and their order.
    QList<int> idsOf(const TCrossReferenceList& list) {
        QList<int> ids;
        for (const auto& row : list)
            ids.append(row->Id());
        return ids;
    }

private slots:
    // initTestCase runs before the other slots, so every query below goes to the shared fixture.
    void initTestCase() { fController.setDatabase(&fDatabase); }

    void wholeTables() {
        QCOMPARE(idsOf(fController.loadA2IData()), (QList<int>{1, 2, 3, 4}));
        QCOMPARE(idsOf(fController.loadI2AData()), (QList<int>{1, 2, 3, 4}));
    }

    // Reading the rows: "intcode" is found only by I2A and "arcode" only by A2I, while both titles
    // are found by both. The keyword reaches LIKE unescaped, so "%" and "_" act as wildcards. Row
    // 4 answers them only in I2A, because its one non-NULL value is the ISCO code. Spaces are
    // kept: " Nursing" finds nothing because the title starts with "Nursing". "221" matches inside
    // "2221" and "2221014".
    void searchedColumns_data() {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QList<int>>("a2i");
        QTest::addColumn<QList<int>>("i2a");
        QTest::newRow("ISCO code") << "intcode" << QList<int>{} << QList<int>{1};
        QTest::newRow("ASCO code") << "arcode" << QList<int>{1} << QList<int>{};
        QTest::newRow("ISCO title") << "inttitle" << QList<int>{1} << QList<int>{1};
        QTest::newRow("Arabic title") << "artitle" << QList<int>{1} << QList<int>{1};
        QTest::newRow("a quote") << "'s" << QList<int>{3} << QList<int>{3};
        QTest::newRow("percent: a value in a searched column") << "%" << QList<int>{1, 2, 3} << QList<int>{1, 2, 3, 4};
        QTest::newRow("underscore: one character in one") << "_" << QList<int>{1, 2, 3} << QList<int>{1, 2, 3, 4};
        QTest::newRow("letter case") << "NURSING" << QList<int>{2} << QList<int>{2};
        QTest::newRow("spaces stay in the pattern") << " care " << QList<int>{3} << QList<int>{3};
        QTest::newRow("padded at the end") << "Nursing " << QList<int>{2} << QList<int>{2};
        QTest::newRow("padding that does not occur") << " Nursing" << QList<int>{} << QList<int>{};
        QTest::newRow("part of a code") << "221" << QList<int>{2} << QList<int>{2};
    }
    void searchedColumns() {
        QFETCH(QString, keyword);
        QFETCH(QList<int>, a2i);
        QFETCH(QList<int>, i2a);
        QCOMPARE(idsOf(fController.searchA2I(keyword)), a2i);
        QCOMPARE(idsOf(fController.searchI2A(keyword)), i2a);
    }

    // Builds its own database with the schema and no rows, so loading and a "%" search must return
    // empty lists rather than raise.
    void emptyTables() {
        const FixtureDatabase empty(kClassificationSchema);
        TSQLiteDatabase database(empty.path());
        TCrossRefController controller;
        controller.setDatabase(&database);
        QVERIFY(controller.loadA2IData().empty() && controller.loadI2AData().empty());
        QVERIFY(controller.searchA2I("%").empty() && controller.searchI2A("%").empty());
    }
};

QTEST_GUILESS_MAIN(TestCrossReferences)
#include "tst_crossrefqueries.moc"

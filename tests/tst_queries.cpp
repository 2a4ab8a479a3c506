// The occupation searches: the statements they build, the values they bind, and the rows
// they find.

#include "classification/UOccupationTree.h"
#include "classification/USQLiteDatabase.h"
#include "tests/support/FixtureDatabase.h"

#include <QTest>
#include <algorithm>

namespace {

// Ids follow the codes: id n is the n-th row below.
const QString kOccupations = QStringLiteral(
    "insert into occupation values (1, '1', 'المديرون', 'Managers', 'Directeurs', '', '', '', '');"
    "insert into occupation values (2, '11', 'المشرعون', 'Chief executives', 'Dirigeants', '', '', '', '');"
    "insert into occupation values (3, '1120014', 'مدير عام', 'Managing director', 'Directeur général', '', '', '', "
    "'');"
    "insert into occupation values (4, '2', 'الاختصاصيون', 'Professionals', 'Professions intellectuelles', '', '', '', "
    "'');"
    "insert into occupation values (5, '2221', 'اختصاصيو التمريض', 'Nursing professionals', 'Cadres infirmiers',"
    " '', '', '', '');"
    "insert into occupation values (6, '2221014', 'ممرض', 'Nurse', 'Infirmier', 'يرعى المرضى',"
    " 'Cares for patients', 'Soigne les patients', 'يقدم الرعاية التمريضية');"
    "insert into occupation values (7, '2221024', 'ممرضة أطفال', 'Children''s nurse', 'Infirmière pédiatrique', '',"
    " 'Looks after a child''s health', '', '');"
    "insert into occupation values (8, '3221013', 'ممرض مساعد', 'Nursing associate', 'Infirmier auxiliaire', '',"
    " 'Assists with a child''s care', 'Aide l''infirmier', '');"
    "insert into occupation values (9, '5311012', 'مربية أطفال', 'Child care worker', 'Garde d''enfants', '', '', '',"
    " 'Cares for a child''s day');"
    "insert into occupation values (10, '7115015', 'نجار', 'Box maker', 'Fabricant de boîtes', '',"
    " 'Assembles joinery', '', '');"
    "insert into occupation values (11, '1''23', 'رمز غريب', 'Odd code', 'Code bizarre', '', '', '', '');"
    "insert into occupation values (12, '9', null, null, null, null, null, null, null);");

// Builds a list holding value the given number of times, empty when times is zero or less; the
// expected bound values use it because one keyword is bound once per column it is matched against,
// e.g. repeated("%nurse%", 3) for the Arabic, English and French titles.
QStringList repeated(const QString& value, int times) {
    QStringList values;
    for (int i = 0; i < times; ++i)
        values.append(value);
    return values;
}

} // namespace

// One fixture database, built from the schema and the twelve rows above, is shared by every test
// function; none of them may change its rows, and the last test checks that the table still holds
// all twelve.
class TestQueries : public QObject {
    Q_OBJECT

    FixtureDatabase fFixture{kClassificationSchema + kOccupations};
    // Members are initialised in declaration order, so fFixture must stay above this line for its
    // path to exist when the database opens, and fDatabase above fTree, which keeps its address.
    TSQLiteDatabase fDatabase{fFixture.path()};
    TOccupationTree fTree{&fDatabase};

private slots:
    // Order fields as the rows use them: 0 none, 1 code, 2 Arabic, 3 English and 4 French title;
    // order types: 1 DESC, 2 ASC, 0 no word. A skill level digit d becomes "%______d%", so d must
    // be at least the seventh character. In "levels and a quoted description", 3221013 ends in 3
    // and has "child's" in its English description, while 2221024 (ends in 4) and 5311012 (ends in
    // 2) are dropped.
    void exampleStatements_data() {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QStringList>("criteria"); // code, or title, description, skill levels
        QTest::addColumn<int>("orderField");
        QTest::addColumn<int>("orderType");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("codes");

        // "11%" finds "11" and "1120014" but not "1'23", whose second character is a quote.
        QTest::newRow("code prefix") << true << QStringList{"11"} << 1 << 2
                                     << "select * from occupation where (code like ?) order by code ASC"
                                     << QStringList{"11%"} << QStringList{"11", "1120014"};
        // The expected text is compared exactly, spaces included, so the doubled space before
        // "where" when no skill level is given must stay. English titles descending put "Nurse"
        // before "Children's nurse"; "Nursing ..." titles lack "nurse".
        QTest::newRow("title only") << false << QStringList{"nurse", "", ""} << 3 << 1
                                    << "select * from occupation  where (ar_title like ? or en_title like ? or "
                                       "fr_title like ?) order by en_title DESC"
                                    << repeated("%nurse%", 3) << QStringList{"2221014", "2221024"};
        QTest::newRow("levels and a quoted description")
            << false << QStringList{"", "child's", "13"} << 1 << 2
            << "select * from occupation where ((code like ?) or (code like ?)) and (ar_description like ? or "
               "en_description like ? or fr_description like ? or detailed_description like ?) order by code ASC"
            << QStringList{"%______1%", "%______3%"} + repeated("%child's%", 4) << QStringList{"3221013"};
        // 7115015 ends in 5, has "x" in "Box maker" and "y" in "Assembles joinery".
        QTest::newRow("level, title and description")
            << false << QStringList{"x", "y", "5"} << 1 << 1
            << "select * from occupation where ((code like ?)) and (ar_title like ? or en_title like ? or "
               "fr_title like ?) and (ar_description like ? or en_description like ? or fr_description like ? or "
               "detailed_description like ?) order by code DESC"
            << QStringList{"%______5%"} + repeated("%x%", 3) + repeated("%y%", 4) << QStringList{"7115015"};
        // No expected codes: the test function checks every row instead.
        QTest::newRow("no criteria") << false << QStringList{"", "", ""} << 2 << 2
                                     << "select * from occupation  order by ar_title ASC" << QStringList{}
                                     << QStringList{}; // every row, checked below
    }
    // Checks the statement and the bound values a builder makes, then runs the tree's matching
    // search with the same arguments. Empty expected codes instead require all twelve rows, their
    // Arabic titles in non-decreasing order.
    void exampleStatements() {
        QFETCH(bool, byCode);
        QFETCH(QStringList, criteria);
        QFETCH(int, orderField);
        QFETCH(int, orderType);
        QFETCH(QString, statement);
        QFETCH(QStringList, values);
        QFETCH(QStringList, codes);

        const TSQLQuery query =
            byCode ? TOccupationTree::codeQuery(criteria[0], orderField, orderType)
                   : TOccupationTree::keywordQuery(criteria[0], criteria[1], criteria[2], orderField, orderType);
        QCOMPARE(query.text, statement);
        QCOMPARE(query.values, values);
        const TOccupationList rows =
            byCode ? fTree.searchByCode(criteria[0], orderField, orderType)
                   : fTree.searchByKeyword(criteria[0], criteria[1], criteria[2], orderField, orderType);
        if (!codes.isEmpty()) {
            QCOMPARE(codesOf(rows), codes);
            return;
        }
        QCOMPARE(rows.size(), size_t{12});
        QStringList arabicTitles;
        for (const auto& row : rows)
            arabicTitles.append(row->ArabicTitle());
        QVERIFY(std::is_sorted(arabicTitles.begin(), arabicTitles.end()));
    }

    // Every search here orders by code ascending, so "1" < "1'23" < "11", since a quote sorts
    // before a digit.
    void searchRules_data() {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QStringList>("criteria");
        QTest::addColumn<QStringList>("codes"); // in code order

        QTest::newRow("empty code finds every code")
            << true << QStringList{""} << QStringList{"1",       "1'23",    "11",      "1120014", "2",       "2221",
                                                      "2221014", "2221024", "3221013", "5311012", "7115015", "9"};
        // The quote finds "1'23" because it is bound as a value, not written into the statement.
        QTest::newRow("quote in a code") << true << QStringList{"1'2"} << QStringList{"1'23"};
        QTest::newRow("code is not trimmed") << true << QStringList{" 11"} << QStringList{};
        // "_2" matches any code whose second character is 2.
        QTest::newRow("underscore is a wildcard")
            << true << QStringList{"_2"} << QStringList{"2221", "2221014", "2221024", "3221013"};
        // A title of only spaces adds no condition, yet " nurse " below keeps its spaces:
        // "Children's nurse" has " nurse" but nothing after it.
        QTest::newRow("blank title adds no condition")
            << false << QStringList{"   ", "", ""}
            << QStringList{"1",       "1'23",    "11",      "1120014", "2",       "2221",
                           "2221014", "2221024", "3221013", "5311012", "7115015", "9"};
        QTest::newRow("spaces stay inside the pattern") << false << QStringList{" nurse ", "", ""} << QStringList{};
        QTest::newRow("ASCII letters ignore case")
            << false << QStringList{"NURSE", "", ""} << QStringList{"2221014", "2221024"};
        QTest::newRow("Arabic matches as stored")
            << false << QStringList{"ممرض", "", ""} << QStringList{"2221014", "2221024", "3221013"};
        QTest::newRow("accents match as stored") << false << QStringList{"infirmiere", "", ""} << QStringList{};
        // Row 12 has null titles, and LIKE on null is never true, so "9" alone is missing.
        QTest::newRow("percent in a title matches any title")
            << false << QStringList{"%", "", ""}
            << QStringList{"1",       "1'23",    "11",      "1120014", "2",      "2221",
                           "2221014", "2221024", "3221013", "5311012", "7115015"};
        // "135": only 3221013 and 7115015 have a 1, 3 or 5 at the seventh place or later; 1120014
        // ends in 4.
        QTest::newRow("three levels") << false << QStringList{"", "", "135"} << QStringList{"3221013", "7115015"};
        // "Nursing associate" ends in 3, and "Nursing professionals" has the four-character code
        // 2221, too short for a seventh character, so only the two codes ending in 4 remain.
        QTest::newRow("a title and a level")
            << false << QStringList{"nurs", "", "4"} << QStringList{"2221014", "2221024"};
        QTest::newRow("description in any of the four")
            << false << QStringList{"", "patients", ""} << QStringList{"2221014"};
    }
    void searchRules() {
        QFETCH(bool, byCode);
        QFETCH(QStringList, criteria);
        QFETCH(QStringList, codes);
        const TOccupationList rows = byCode ? fTree.searchByCode(criteria[0], 1, 2)
                                            : fTree.searchByKeyword(criteria[0], criteria[1], criteria[2], 1, 2);
        QCOMPARE(codesOf(rows), codes);
    }

    // Three level digits give three conditions joined by "or" inside one outer pair of
    // parentheses, so they are not mixed up with the "and" that joins the other criteria.
    void levelConditionsShareOnePairOfParentheses() {
        QVERIFY(TOccupationTree::keywordQuery("", "", "135", 1, 2)
                    .text.startsWith("select * from occupation where ((code like ?) or (code like ?) or "
                                     "(code like ?)) order"));
    }

    // Field 1 with type 0 writes the column and leaves its trailing space; field 0 writes no order
    // clause, leaving only the space after the condition.
    void orderPairs_data() {
        QTest::addColumn<int>("orderField");
        QTest::addColumn<int>("orderType");
        QTest::addColumn<QString>("ending");
        QTest::newRow("code, no direction is ascending") << 1 << 0 << "order by code ";
        QTest::newRow("no order at all") << 0 << 0 << "";
        QTest::newRow("French title descending") << 4 << 1 << "order by fr_title DESC";
    }
    void orderPairs() {
        QFETCH(int, orderField);
        QFETCH(int, orderType);
        QFETCH(QString, ending);
        const TSQLQuery query = TOccupationTree::codeQuery("2221", orderField, orderType);
        QCOMPARE(query.text, "select * from occupation where (code like ?) " + ending);
        const QStringList codes = codesOf(fTree.searchByCode("2221", orderField, orderType));
        // The prefix "2221" always finds three rows; only code order fixes their sequence, so only
        // that order is compared.
        QCOMPARE(codes.size(), 3);
        if (orderField == 1)
            QCOMPARE(codes, (QStringList{"2221", "2221014", "2221024"}));
    }

    // Fields 0, 5 and -1 give a direction word with no column; the engine refuses the statement
    // and the tree must throw ESQLiteException with a message in the format checked below, its
    // parts split by carriage returns.
    void directionWithoutFieldIsAStatementError() {
        for (const int orderField : {0, 5, -1}) {
            try {
                fTree.searchByKeyword("nurse", "", "", orderField, 1);
                QFAIL("a bare direction word ran");
            } catch (const ESQLiteException& error) {
                QVERIFY2(error.Message().startsWith("Error executing SQL.\rError [1]: SQL logic error.\r\""),
                         qPrintable(error.Message()));
            }
        }
    }

    // Every occupation comes in code order, as the engine orders the codes (numbers before
    // texts), however the table holds its rows, and whole also when its ids are not one to
    // a row.
    void loadIsInCodeOrder_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<int>>("ids");
        // The rest of a table definition after the id and code columns, closing the statement; the
        // second and third rows use it for tables of their own.
        const QString columns =
            QStringLiteral(" ar_title text, en_title text, fr_title text, ar_description text, en_description text,"
                           " fr_description text, detailed_description text);");
        // The code is written into the statement as given, so a quoted value is stored as text and
        // a bare number as an integer.
        const auto rows = [](const QList<QPair<int, QString>>& idsAndCodes) {
            QString sql;
            for (const auto& [id, code] : idsAndCodes)
                sql += QStringLiteral("insert into occupation values (%1, %2, 't', 't', 't', '', '', '', '');")
                           .arg(id)
                           .arg(code);
            return sql;
        };
        QTest::newRow("rows out of code order")
            << kClassificationSchema + rows({{1, "'2221'"}, {2, "'1'"}, {3, "'22'"}, {4, "'11'"}, {5, "'2'"}})
            << QStringList{"1", "11", "2", "22", "2221"} << QList<int>{2, 4, 5, 3, 1};
        QTest::newRow("ids repeated") << "create table occupation (id integer, code text," + columns +
                                             rows({{7, "'22'"}, {7, "'1'"}, {8, "'2'"}, {7, "'11'"}})
                                      << QStringList{"1", "11", "2", "22"} << QList<int>{7, 7, 8, 7};
        // The code column has no type, so 10 and 2 stay integers and sort before the texts '1' and
        // '11', giving ids 3, 2, 4 and 1.
        QTest::newRow("numbers and texts") << "create table occupation (id integer primary key, code," + columns +
                                                  rows({{1, "'11'"}, {2, "10"}, {3, "2"}, {4, "'1'"}})
                                           << QStringList{"2", "10", "1", "11"} << QList<int>{3, 2, 4, 1};
    }
    // Each row builds its own fixture, database and tree, in that order, leaving the shared
    // fixture untouched.
    void loadIsInCodeOrder() {
        QFETCH(QString, sql);
        QFETCH(QStringList, codes);
        QFETCH(QList<int>, ids);
        FixtureDatabase fixture(sql);
        TSQLiteDatabase database(fixture.path());
        TOccupationTree tree(&database);
        QStringList gotCodes;
        QList<int> gotIds;
        for (const auto& occupation : tree.load()) {
            gotCodes.append(occupation->Code());
            gotIds.append(occupation->Id());
        }
        QCOMPARE(gotCodes, codes);
        QCOMPARE(gotIds, ids);
    }

    void badInputRunsAsBoundValues_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << "'; drop table occupation; --";
        QTest::newRow("double quotes and brackets") << "\") or 1=1 or (\"[x]";
        QTest::newRow("backslashes") << "\\%\\_\\";
        // The explicit length keeps the embedded NUL as one of the six characters.
        QTest::newRow("NUL") << QString::fromUtf16(u"nur\0se", 6);
        QTest::newRow("right-to-left override") << "\u202Eesrun";
        QTest::newRow("10,000 characters") << QString(10000, u'ن');
    }
    // Each text must match nothing as a code or as a title and description. As skill levels its
    // characters stay wildcards: "\\%\\_\\" yields "%______%%", which matches the six codes seven
    // characters long and so stays under twelve.
    void badInputRunsAsBoundValues() {
        QFETCH(QString, text);
        QVERIFY(fTree.searchByCode(text, 1, 2).empty());
        QVERIFY(fTree.searchByKeyword(text, text, "", 1, 2).empty());
        // Each skill-level character adds a condition: a very long string is more than the
        // engine parses, which must end as its statement error.
        try {
            QVERIFY(fTree.searchByKeyword("", "", text, 1, 2).size() < 12);
        } catch (const ESQLiteException& error) {
            // Only a text over 1000 characters may fail, so only the 10,000-character row is
            // excused; the message is shortened to 200 characters for printing.
            QVERIFY2(text.size() > 1000 && error.Message().startsWith("Error executing SQL.\r"),
                     qPrintable(error.Message().left(200)));
        }
        // All twelve rows still load, so no input altered the table, the "drop table" text
        // included.
        QCOMPARE(fTree.load().size(), size_t{12});
    }
};

// The tests run without a widget application, as none of them shows a window.
QTEST_GUILESS_MAIN(TestQueries)
#include "tst_queries.moc"

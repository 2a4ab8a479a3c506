// The two skill-level comparisons the Search page sorts by, and the sort that makes each
// key once, on their own: no program needed.

#include "classification/UOccupation.h"
#include "classification/USkillLevelOrder.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QTest>
#include <algorithm>

namespace {

// Builds an occupation that carries only a code, which is all that the comparisons and the sort
// read here.
TOccupation occupationWithCode(const QString& code) {
    TOccupation occupation;
    occupation.setCode(code);
    return occupation;
}

} // namespace

class SkillLevelComparison : public QObject {
    Q_OBJECT

private slots:
    // Expected values read the code from its seventh character leftward, with short codes counted
    // as padded with 0: "12" against "21" is decided at the second character, so "12" comes after.
    void compareSkillLevel_data() {
        QTest::addColumn<QString>("code1");
        QTest::addColumn<QString>("code2");
        QTest::addColumn<int>("ascending");
        QTest::newRow("seventh character first") << "2221013"
                                                 << "2221021" << 1;
        QTest::newRow("then the sixth") << "2221011"
                                        << "2221021" << -1;
        QTest::newRow("sixth before the first") << "9221011"
                                                << "1221021" << -1;
        QTest::newRow("padded with 0") << "1"
                                       << "1000000" << 0;
        QTest::newRow("padding sorts first") << "2221"
                                             << "2221001" << -1;
        QTest::newRow("short codes") << "12"
                                     << "21" << 1;
        QTest::newRow("eighth character leads") << "22210131"
                                                << "2221013" << -1;
        QTest::newRow("same code") << "2221013"
                                   << "2221013" << 0;
    }
    void compareSkillLevel() {
        QFETCH(QString, code1);
        QFETCH(QString, code2);
        QFETCH(int, ascending);
        const TOccupation item1 = occupationWithCode(code1);
        const TOccupation item2 = occupationWithCode(code2);
        // Besides the given order, swapping the arguments must negate the result, and the
        // descending comparison must equal the ascending one negated.
        QCOMPARE(TWorkspaceFrame::compareSkillLevelAsc(item1, item2), ascending);
        QCOMPARE(TWorkspaceFrame::compareSkillLevelAsc(item2, item1), -ascending);
        QCOMPARE(TWorkspaceFrame::compareSkillLevelDesc(item1, item2), -ascending);
    }

    // The sort gives the order of the comparisons: the same keys in the same sequence (records
    // with equal keys may come in any order).
    void sortBySkillLevel_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("empty") << QStringList();
        QTest::newRow("one") << QStringList{"2221013"};
        QTest::newRow("groups and occupations")
            << QStringList{"1", "11", "111", "1111", "1111011", "1111022", "1112013", "2", "2221014", "2221021"};
        QTest::newRow("equal keys") << QStringList{"1", "1000000", "10", "2221013", "2221013", "0000000"};
        QTest::newRow("longer and odd codes") << QStringList{"22210131", "2221013", "", "x", "222101", "9999999"};
        // Keys that no integer holds: the sort falls back to the keys as texts.
        QTest::newRow("nine characters") << QStringList{"222101311", "2221013", "22210131", "1"};
        QTest::newRow("a NUL in a code") << QStringList{QStringLiteral("2221") + QChar(0), "2221", "22210", "1"};
        QTest::newRow("digits of other scripts")
            << QStringList{QStringLiteral("\u0662\u0662\u0662\u0661"), "2221", QStringLiteral("\u00e91"), "1"};
    }
    // Each record is built twice: once into the list the sort works on, and once into a plain
    // vector that std::sort orders with the matching comparison.
    void sortBySkillLevel() {
        QFETCH(QStringList, codes);
        // Both directions run on fresh copies of the records, built inside the loop.
        for (const bool ascending : {true, false}) {
            TOccupationList sorted;
            std::vector<TOccupation> compared;
            for (const QString& code : codes) {
                sorted.push_back(std::make_unique<TOccupation>(occupationWithCode(code)));
                compared.push_back(occupationWithCode(code));
            }
            ::sortBySkillLevel(sorted, ascending);
            const auto compare =
                ascending ? TWorkspaceFrame::compareSkillLevelAsc : TWorkspaceFrame::compareSkillLevelDesc;
            std::sort(compared.begin(), compared.end(), [compare](const TOccupation& item1, const TOccupation& item2) {
                return compare(item1, item2) < 0;
            });
            QStringList sortedKeys;
            QStringList comparedKeys;
            // Keys are compared instead of codes, since records with equal keys may come in any
            // order; the later check sorts codes as text to show each record was kept exactly
            // once.
            for (size_t i = 0; i < compared.size(); ++i) {
                sortedKeys.append(skillLevelKey(sorted[i]->Code()));
                comparedKeys.append(skillLevelKey(compared[i].Code()));
            }
            QCOMPARE(sortedKeys, comparedKeys);
            QStringList kept;
            for (const auto& record : sorted)
                kept.append(record->Code());
            kept.sort();
            QStringList given = codes;
            given.sort();
            QCOMPARE(kept, given); // every record once
        }
    }
};

QTEST_APPLESS_MAIN(SkillLevelComparison)
#include "tst_skilllevel.moc"

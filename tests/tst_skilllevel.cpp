// The two skill-level comparisons the Search page sorts by, on their own: no program needed.

#include "classification/UOccupation.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QTest>

namespace {

TOccupation occupationWithCode(const QString& code) {
    TOccupation occupation;
    occupation.setCode(code);
    return occupation;
}

} // namespace

class SkillLevelComparison : public QObject {
    Q_OBJECT

private slots:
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
        QCOMPARE(TWorkspaceFrame::compareSkillLevelAsc(item1, item2), ascending);
        QCOMPARE(TWorkspaceFrame::compareSkillLevelAsc(item2, item1), -ascending);
        QCOMPARE(TWorkspaceFrame::compareSkillLevelDesc(item1, item2), -ascending);
    }
};

QTEST_APPLESS_MAIN(SkillLevelComparison)
#include "tst_skilllevel.moc"

// The program's own tree loader over a database imported from ESCO's published files:
// ten roots, every group below its parent group and every occupation below its unit
// group. Skipped where the ESCO files are not at hand.

#include "classification/UOccupationTree.h"
#include "classification/USQLiteDatabase.h"
#include "core/USettings.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/ServeUntil.h"
#include "workers/UTreeController.h"
#include "workers/UTreeNodes.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// Every node below a root, with the code of the node above it.
void collectParents(const TTreeNode* node, QHash<QString, QString>& parentOf) {
    for (; node; node = node->getNextSibling()) {
        const QString code = node->Data()->Code();
        parentOf.insert(code, node->Parent() ? node->Parent()->Data()->Code() : QString());
        collectParents(node->getFirstChild(), parentOf);
    }
}

} // namespace

class TestEscoTree : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const std::optional<QString> failure = importEsco(database());
        if (!failure)
            QSKIP("ESCO files not found; set VELMORA_ESCO_DIR");
        QVERIFY2(failure->isEmpty(), qPrintable(*failure));
    }

    void importedClassificationLoadsAsATree() {
        settings.setLanguage(LangEnglish);
        TTreeNodes nodes;
        TTreeControler controller(&nodes);
        QVERIFY(controller.initializeDatabase(database()));
        std::optional<TLoadStatus> outcome;
        controller.setOnExit({&nodes, [&outcome](QObject*, TLoadStatus Result) { outcome = Result; }});
        controller.buildTree();
        QVERIFY(serveUntil([&outcome] { return outcome.has_value(); }, 120000));
        QVERIFY(outcome == TLoadStatus::tsSuccess);

        int roots = 0;
        for (const TTreeNode* root = nodes.GetFirstNode(); root; root = root->getNextSibling())
            ++roots;
        QCOMPARE(roots, 10);
        QHash<QString, QString> parentOf;
        collectParents(nodes.GetFirstNode(), parentOf);
        QCOMPARE(parentOf.size(), nodes.Count()); // every code once
        for (auto entry = parentOf.cbegin(); entry != parentOf.cend(); ++entry) {
            const QString& code = entry.key();
            const QString expected = code.size() == 7 ? code.left(4) : code.left(code.size() - 1);
            QVERIFY2(entry.value() == expected, qPrintable(code + " hangs below " + entry.value()));
        }
    }

    // ISCO-08 puts the hospitality, retail and other services managers (sub-major group 14)
    // at skill level 3, the other managers at 4: a level-3 search finds them, a level-4 one not.
    void managersAtTheirSkillLevel_data() {
        QTest::addColumn<QString>("skillLevel");
        QTest::addColumn<bool>("findsHospitalityManagers");
        QTest::addColumn<bool>("findsOtherManagers");
        QTest::newRow("level 3") << "3" << true << false;
        QTest::newRow("level 4") << "4" << false << true;
    }
    void managersAtTheirSkillLevel() {
        QFETCH(QString, skillLevel);
        QFETCH(bool, findsHospitalityManagers);
        QFETCH(bool, findsOtherManagers);
        TSQLiteDatabase opened(database());
        TOccupationTree tree(&opened);
        QSet<QString> subMajorGroups;
        for (const auto& hit : tree.searchByKeyword("manager", "", skillLevel, 1, 2))
            if (hit->Code().startsWith('1') && hit->Code().size() == 7)
                subMajorGroups.insert(hit->Code().left(2));
        QCOMPARE(subMajorGroups.contains("14"), findsHospitalityManagers);
        QCOMPARE(subMajorGroups.contains("11") || subMajorGroups.contains("12") || subMajorGroups.contains("13"),
                 findsOtherManagers);
    }

private:
    QString database() const { return fFolder.filePath(QStringLiteral("KAVDB")); }

    QTemporaryDir fFolder;
};

QTEST_GUILESS_MAIN(TestEscoTree)
#include "tst_escotree.moc"

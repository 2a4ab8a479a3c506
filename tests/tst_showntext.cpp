// What a view shows of a long text, from a QString or straight from UTF-8: both give the same.

#include "platform/UShownText.h"

#include <QTest>

class ShownText : public QObject {
    Q_OBJECT

private slots:
    void cutTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("shownLength"); // the ellipsis included
        const QString arabic = QStringLiteral("\u0645\u0647\u0646\u0629 ");
        const QString beyondTheBasicPlane = QStringLiteral("\U0001F9D1");
        QTest::newRow("empty") << QString() << qsizetype(0);
        QTest::newRow("short") << QStringLiteral("Taxi driver") << qsizetype(11);
        QTest::newRow("as long as shown") << QString(kLongestShownText, u'a') << kLongestShownText;
        QTest::newRow("one longer") << QString(kLongestShownText + 1, u'a') << kLongestShownText + 1;
        // Two bytes a character: whole as UTF-8 up to the decoding limit, cut all the same.
        QTest::newRow("Arabic, 1,500 characters") << arabic.repeated(300) << kLongestShownText + 1;
        QTest::newRow("Arabic, ten megabytes") << arabic.repeated(1'000'000) << kLongestShownText + 1;
        // Four bytes and two UTF-16 units a character: the cut keeps the last pair whole.
        QTest::newRow("pairs, cut between them") << beyondTheBasicPlane.repeated(600) << kLongestShownText + 1;
        QTest::newRow("pairs, cut inside one") << (u'a' + beyondTheBasicPlane.repeated(600)) << kLongestShownText;
        QTest::newRow("three-byte characters at the decoding limit")
            << QString(kLongestShownText + 2, QChar(0x2026)) << kLongestShownText + 1;
    }
    void cutTexts() {
        QFETCH(QString, text);
        QFETCH(qsizetype, shownLength);
        const QString shown = shownText(text);
        QCOMPARE(shown.size(), shownLength);
        QCOMPARE(shownText(QUtf8StringView(text.toUtf8())), shown);
    }
};

QTEST_APPLESS_MAIN(ShownText)
#include "tst_showntext.moc"

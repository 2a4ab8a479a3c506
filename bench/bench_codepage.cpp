// The Code Titles page on a database of the ESCO import: how long a keystroke takes until
// the suggestions grid has repainted, against the bare coding of the same text; and a
// file of titles coded on the worker, against coding the same titles in a plain loop,
// with the longest pause of the UI thread's timer meanwhile.
//
// Run: build/bench/velmora_bench_codepage DATABASE TITLES.csv COLUMN   (offscreen is fine)

#include "classification/UOccupationTree.h"
#include "classification/USQLiteDatabase.h"
#include "coder/UTitleCoder.h"
#include "coder/tasks/UTitleReader.h"
#include "widgets/UApplication.h"
#include "widgets/UStringGrid.h"
#include "workers/UTreeNodes.h"
#include "workspaces/UCodeTitlesPage.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Counts the paints of a widget.
class TPaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Serves events as the program's own loop does: asleep until one comes, so that the UI
// thread takes no core from the workers while it waits.
void serveUntil(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QStringList readTitles(const QString& path, int column) {
    QStringList titles;
    TTitleReader reader(path, QString());
    reader.setColumnIndex(column);
    reader.read([&](qint64, const QString& title, const QString&, const QStringList&) { titles.append(title); });
    return titles;
}

} // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DATABASE TITLES.csv COLUMN\n", argv[0]);
        return 2;
    }
    TSQLiteDatabase database(QString::fromLocal8Bit(argv[1]));
    TTreeNodes tree;
    for (auto& occupation : TOccupationTree(&database).load())
        tree.AddChildObject(nullptr, TOccupation::txCode, std::move(occupation));
    const QStringList titles = readTitles(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());

    TCodeTitlesPage page(LangEnglish, nullptr);
    page.resize(1000, 700);
    page.show();
    QSignalSpy built(&page, &TCodeTitlesPage::indexBuilt);
    page.buildIndex(database, tree);
    serveUntil([&] { return !built.isEmpty(); });

    // Keystrokes: the first 300 titles' letters, one at a time, each until it has repainted.
    auto* edit = page.findChild<QLineEdit*>(QStringLiteral("edtCodeTitle"));
    auto* grid = page.findChild<TStringGrid*>(QStringLiteral("gridCodeSuggestions"));
    TPaintCounter paints;
    grid->viewport()->installEventFilter(&paints);
    std::vector<double> keystrokes;
    std::vector<double> bare;
    TTitleCoder bareCoder(database);
    QElapsedTimer clock;
    for (const QString& title : titles.mid(0, 300)) {
        edit->clear();
        QCoreApplication::processEvents();
        for (const QChar letter : title.left(30)) {
            QSignalSpy reset(grid->model(), &QAbstractItemModel::modelReset);
            const int paintsBefore = paints.paints;
            clock.start();
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
            QCoreApplication::sendEvent(edit, &press);
            serveUntil([&] { return !reset.isEmpty() && paints.paints > paintsBefore; });
            keystrokes.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            clock.start();
            bareCoder.code(edit->text(), 10);
            bare.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            if (reset.isEmpty())
                break;
        }
    }
    std::printf("keystroke to repaint: median %.2f ms over %zu keystrokes; bare coding of the same texts: "
                "median %.2f ms; ratio %.2f\n",
                median(keystrokes), keystrokes.size(), median(bare), median(keystrokes) / median(bare));

    // A whole file on the worker, with a 10 ms timer on the UI thread watching for pauses.
    QSignalSpy ended(&page, &TCodeTitlesPage::fileCodingEnded);
    QElapsedTimer sinceTick;
    double longestPause = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestPause = std::max(longestPause, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.start();
    });
    ticker.start(10);
    sinceTick.start();
    clock.start();
    page.openTitlesFile(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
    serveUntil([&] { return !ended.isEmpty(); });
    const double fileSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    ticker.stop();
    clock.start();
    for (const QString& title : titles)
        bareCoder.code(title.simplified(), 3);
    const double loopSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    std::printf("%lld titles on the worker: %.2f s (longest pause of the UI timer %.1f ms); in a plain loop: "
                "%.2f s; ratio %.2f\n",
                static_cast<long long>(titles.size()), fileSeconds, longestPause, loopSeconds,
                fileSeconds / loopSeconds);
    return 0;
}

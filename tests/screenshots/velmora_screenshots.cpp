// Takes the README's pictures of the real windows: the program is started on a data folder,
// once per language, and brought to each view the way a user gets there (controls found by
// name, clicks and typing); each view is saved as a PNG. scripts/screenshots runs it under
// Xvfb; docs/screenshots.md tells how to add a picture.
//
//   velmora_screenshots --data FOLDER --out FOLDER [--titles FILE] [PICTURE...]

#include "app/UAbout.h"
#include "app/UMain.h"
#include "app/USplash.h"
#include "classification/UOccupation.h"
#include "coder/tasks/UCodingMemory.h"
#include "tests/support/ProgramDriver.h"
#include "widgets/UStringGrid.h"
#include "widgets/UTreeView.h"
#include "workspaces/UCodeTitlesPage.h"
#include "workspaces/UCodingMemoryWindow.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Side buttons by their place (ProgramDriver's sideButtonName).
constexpr int kSearchButton = 1;
constexpr int kI2AButton = 3;
constexpr int kAboutButton = 4;

// What a step gets to work with.
struct Scene {
    TLanguage language;
    QString titlesFile;
    MessageBoxAnswerer* answerer;
    // Counts the Code Titles page's reports that its index is built.
    std::unique_ptr<QSignalSpy> indexBuilt;
    TWorkspaceFrame& frame() const { return chosenFrame(language); }
    template <class Control> Control& get(const QString& name) const { return control<Control>(frame(), name); }
    void clickSideButton(int place) const { get<QPushButton>(sideButtonName(language, place)).click(); }
};

// One picture: its file name (without .png), the language of the program it is taken in, and
// the step that brings the program to it and returns the picture.
struct Shot {
    const char* name;
    TLanguage language;
    std::function<QPixmap(const Scene&)> take;
    // Taken only when named: a picture of other data than the demonstration's.
    bool ofOtherData = false;
};

QPixmap mainWindow() {
    QCoreApplication::processEvents();
    return formMainAr->grab();
}

void wait(const std::function<bool()>& condition, const char* what) {
    if (!QTest::qWaitFor(condition, 20000))
        qFatal("gave up waiting for %s", what);
}

// The View page with the occupation of code open, as a click in the tree opens it.
QPixmap occupationOpen(const Scene& scene, const QString& code) {
    auto& tree = scene.get<TTreeView>(QStringLiteral("treeOccupations"));
    TTreeNode* node = nodeWithCode(tree, code);
    if (!node)
        qFatal("no occupation %s in the data folder", qPrintable(code));
    tree.Select(node);
    scene.frame().treeOccupationsClick();
    return mainWindow();
}

QPixmap searchResults(const Scene& scene) {
    scene.clickSideButton(kSearchButton);
    scene.get<QRadioButton>(QStringLiteral("rdSrchKeyword")).click();
    typeText(&scene.get<QLineEdit>(QStringLiteral("edtSrchDesc")), QStringLiteral("care"));
    for (int level = 1; level <= 5; ++level)
        scene.get<QCheckBox>(QStringLiteral("chboxLevel%1").arg(level)).setChecked(true);
    auto& order = scene.get<QComboBox>(QStringLiteral("cmbOrder"));
    order.setCurrentIndex(order.count() - 1); // by skill level
    auto& grid = scene.get<TStringGrid>(QStringLiteral("gridSrchResult"));
    scene.get<QPushButton>(QStringLiteral("btnSearch")).click();
    // The grid keeps empty rows below its header while it has no results.
    wait([&grid] { return !grid.Cells(0, 1).isEmpty(); }, "the search results");
    return mainWindow();
}

// The A2I page as it first shows: the window's title area and the table's headers.
QPixmap crossReferencePage(const Scene& scene) {
    scene.clickSideButton(kI2AButton - 1);
    return mainWindow();
}

QPixmap crossReference(const Scene& scene) {
    scene.clickSideButton(kI2AButton);
    auto& grid = scene.get<TStringGrid>(QStringLiteral("gridI2A"));
    const int allRows = grid.RowCount();
    typeText(&scene.get<QLineEdit>(QStringLiteral("edtI2A")), QStringLiteral("22"));
    wait([&grid, allRows] { return grid.RowCount() < allRows; }, "the narrowed cross-reference");
    return mainWindow();
}

// The Code Titles page with the titles file coded and one title typed, a review under way:
// one title decided by a person and selected, its occupation beside it.
void reviewUnderWay(const Scene& scene, const QString& title) {
    scene.get<QPushButton>(QStringLiteral("btnCodeTitles")).click();
    wait([&scene] { return scene.indexBuilt->count() > 0; }, "the title coder's index");
    auto& page = scene.get<TCodeTitlesPage>(QStringLiteral("tabCodeTitles"));
    QSignalSpy ended(&page, &TCodeTitlesPage::fileCodingEnded);
    // A CSV's first line names its columns: the titles are in the first.
    const bool csv = QFileInfo(scene.titlesFile).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    page.openTitlesFile(scene.titlesFile, csv ? 0 : -1);
    wait([&ended] { return ended.count() > 0; }, "the coded titles");
    scene.get<QLineEdit>(QStringLiteral("edtCodeTitle")).setText(title);
    auto& suggestions = scene.get<TStringGrid>(QStringLiteral("gridCodeSuggestions"));
    wait([&suggestions] { return suggestions.RowCount() > 1; }, "the suggestions for the typed title");
    // The first row's title decided by its second choice, and that row selected again.
    auto& coded = scene.get<TStringGrid>(QStringLiteral("gridCodedTitles"));
    auto& choice = scene.get<QComboBox>(QStringLiteral("cmbChoice"));
    coded.setCurrentIndex(coded.model()->index(0, 0));
    if (choice.count() > 1) {
        choice.setCurrentIndex(1);
        scene.get<QPushButton>(QStringLiteral("btnApplyChoice")).click();
    }
}

// The review under way, at the window's first size or filling the screen.
QPixmap codeTitles(const Scene& scene, const QString& title, bool fillScreen) {
    reviewUnderWay(scene, title);
    const QRect firstSize = formMainAr->geometry();
    if (fillScreen)
        formMainAr->setGeometry(formMainAr->screen()->availableGeometry());
    QPixmap picture = mainWindow();
    formMainAr->setGeometry(firstSize);
    return picture;
}

// The Open dialog of the Code Titles page, before any file is coded there.
QPixmap openDialog(const Scene& scene) {
    scene.get<QPushButton>(QStringLiteral("btnCodeTitles")).click();
    QPixmap picture;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll, &picture] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        QCoreApplication::processEvents();
        picture = dialog->grab();
        dialog->reject();
    });
    poll.start(5);
    scene.get<QPushButton>(QStringLiteral("btnOpenTitles")).click(); // returns once the dialog has closed
    return picture;
}

// The message for a code the classification lacks, typed in Arabic-Indic digits for the
// selected row of the review.
QPixmap unknownCodeMessage(const Scene& scene) {
    reviewUnderWay(scene, QStringLiteral("سائق تاكسي"));
    QPixmap picture;
    scene.answerer->setOnShown([&picture](QMessageBox& box) {
        QCoreApplication::processEvents();
        picture = box.grab();
    });
    scene.get<QComboBox>(QStringLiteral("cmbChoice")).setEditText(QStringLiteral("٩٩٩٩٩٩٩"));
    scene.get<QPushButton>(QStringLiteral("btnApplyChoice")).click(); // returns once the message is answered
    scene.answerer->setOnShown({});
    scene.answerer->clear(); // the one message this step wanted
    return picture;
}

QPixmap aboutWindow(const Scene& scene) {
    QPixmap picture;
    whenVisible(formAbout1, [&picture] {
        QCoreApplication::processEvents();
        picture = formAbout1->grab();
        formAbout1->close();
    });
    scene.clickSideButton(kAboutButton); // returns once the About window has closed
    return picture;
}

// The coding memory's window over the frame, on a memory of a few decisions in both
// languages, one of them of a code the classification does not have.
QPixmap memoryWindow(const Scene& scene) {
    QHash<QString, QString> titles;
    findNode(scene.get<TTreeView>(QStringLiteral("treeOccupations")).Items().GetFirstNode(),
             [&](const TTreeNode& node) {
                 const TOccupation& occupation = *node.Data();
                 titles.insert(occupation.Code(),
                               scene.language == LangArabic ? occupation.ArabicTitle() : occupation.EnglishTitle());
                 return false;
             });
    QTemporaryDir folder;
    const auto memory = TCodingMemory::open(folder.filePath(QStringLiteral("memory.sqlite")), false);
    const std::initializer_list<std::tuple<const char*, const char*, int>> decisions{
        {"registered nurse", "2221014", 3},
        {"ممرضة أطفال", "2221024", 2},
        {"taxi driver", "8322012", 4},
        {"سائق تاكسي", "8322012", 1},
        {"electrician", "7411012", 2},
        {"pastry cook", "7512022", 1},
        {"طباخ", "5120012", 1},
        {"senior accountant", "2411999", 1}};
    for (const auto& [title, code, times] : decisions)
        for (int time = 0; time < times; ++time)
            memory->record(QString::fromUtf8(title), QString::fromLatin1(code));
    const QList<QString> codes = titles.keys();
    TCodingMemoryWindow window(
        *memory, [&titles](const QString& code) { return titles.value(code); },
        QSet<QString>(codes.begin(), codes.end()), &scene.frame());
    window.show();
    QCoreApplication::processEvents();
    return window.grab();
}

// Every picture, in the order they are taken within each language. The splash is taken in
// the first run, before its Ok.
const QList<Shot>& shots() {
    static const QList<Shot> list{
        {"main-english", LangEnglish, [](const Scene& s) { return occupationOpen(s, "2221014"); }},
        {"search", LangEnglish, [](const Scene& s) { return searchResults(s); }},
        {"code-titles", LangEnglish, [](const Scene& s) { return codeTitles(s, "nurse, theatre", false); }},
        {"code-titles-filling-the-screen", LangEnglish,
         [](const Scene& s) { return codeTitles(s, "nurse, theatre", true); }},
        {"about", LangEnglish, [](const Scene& s) { return aboutWindow(s); }},
        {"memory-window", LangEnglish, [](const Scene& s) { return memoryWindow(s); }},
        {"main-arabic", LangArabic, [](const Scene& s) { return occupationOpen(s, "2221024"); }},
        {"cross-reference", LangArabic, [](const Scene& s) { return crossReference(s); }},
        {"open-dialog-arabic", LangArabic, [](const Scene& s) { return openDialog(s); }},
        {"code-titles-arabic", LangArabic, [](const Scene& s) { return codeTitles(s, "سائق تاكسي", false); }},
        {"code-titles-arabic-filling-the-screen", LangArabic,
         [](const Scene& s) { return codeTitles(s, "سائق تاكسي", true); }},
        {"message-arabic", LangArabic, [](const Scene& s) { return unknownCodeMessage(s); }},
        {"memory-window-arabic", LangArabic, [](const Scene& s) { return memoryWindow(s); }},
        // Over a data folder imported from ESCO: the data named as what it is.
        {"esco-english", LangEnglish, [](const Scene& s) { return crossReferencePage(s); }, true},
        {"esco-about", LangEnglish, [](const Scene& s) { return aboutWindow(s); }, true},
        {"esco-arabic", LangArabic, [](const Scene& s) { return crossReferencePage(s); }, true},
        {"esco-about-arabic", LangArabic, [](const Scene& s) { return aboutWindow(s); }, true},
    };
    return list;
}

void save(const QPixmap& picture, const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name + ".png");
    if (picture.isNull() || !picture.save(path, "PNG"))
        qFatal("cannot write %s", qPrintable(path));
    std::printf("%s (%dx%d)\n", qPrintable(path), picture.width(), picture.height());
}

} // namespace

int main(int argc, char** argv) {
    // The pictures show the first layout, not one a developer's own settings remember.
    QStandardPaths::setTestModeEnabled(true);
    TApplication application(argc, argv);
    application.setTitle(QStringLiteral("Velmora"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Takes the README's pictures of Velmora's windows."));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("The data folder."),
                                        QStringLiteral("folder"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Where the pictures go."),
                                       QStringLiteral("folder"));
    const QCommandLineOption titlesOption(QStringLiteral("titles"), QStringLiteral("Job titles to code."),
                                          QStringLiteral("file"));
    parser.addOptions({dataOption, outOption, titlesOption});
    parser.addPositionalArgument(QStringLiteral("picture"), QStringLiteral("Take only these (splash, about, ...)."));
    parser.addHelpOption();
    parser.process(application);
    if (!parser.isSet(dataOption) || !parser.isSet(outOption))
        parser.showHelp(2);
    const QStringList only = parser.positionalArguments();
    const auto wanted = [&only](const QString& name) { return only.isEmpty() || only.contains(name); };
    const auto taken = [&only, &wanted](const Shot& shot) {
        const QString name = QString::fromLatin1(shot.name);
        return shot.ofOtherData ? only.contains(name) : wanted(name);
    };

    settings.setDataFolder(parser.value(dataOption));
    const QString out = parser.value(outOption);
    QDir().mkpath(out);
    MessageBoxAnswerer answerer;
    for (const TLanguage language : {LangEnglish, LangArabic}) {
        Scene scene{language, parser.value(titlesOption), &answerer, nullptr};
        const auto windows = startUp(language, [&] {
            if (language == LangEnglish && wanted(QStringLiteral("splash")))
                QTimer::singleShot(0, formSplash, [&out] { save(formSplash->grab(), out, QStringLiteral("splash")); });
            // The page builds its index once the tree has loaded, before the first step runs.
            scene.indexBuilt = std::make_unique<QSignalSpy>(
                &scene.get<TCodeTitlesPage>(QStringLiteral("tabCodeTitles")), &TCodeTitlesPage::indexBuilt);
        });
        if (!formMainAr->isVisible())
            qFatal("the program did not start: %s", qPrintable(answerer.texts().join(u'\n')));
        for (const Shot& shot : shots()) {
            if (shot.language != language || !taken(shot))
                continue;
            save(shot.take(scene), out, QString::fromLatin1(shot.name));
        }
    }
    if (!answerer.texts().isEmpty())
        qFatal("the program showed messages: %s", qPrintable(answerer.texts().join(u'\n')));
    return 0;
}

/*
 * Implements the splash window, which first offers a language choice and then shows the loading
 * progress. Ok stores the language, swaps the controls and starts a one-millisecond timer, and the
 * timer's handler runs the load step. The state enum moves Choosing → LoadPending → Loaded, so
 * each step runs at most once. The load step reads the catalogue, then the chosen frame's
 * initilaize and prepare, and shows that frame. Any failure on the way ends the program with
 * status 1. The bar and the Tag are driven from the frames through TformMainAr::connectFrames.
 */
#include "app/USplash.h"

#include "app/UMain.h"
#include "classification/UDataset.h"
#include "classification/UFailureReason.h"
#include "core/UMessage.h"
#include "core/USettings.h"
#include "platform/UException.h"
#include "widgets/UApplication.h"
#include "widgets/UControls.h"
#include "widgets/UMessageBox.h"
#include "workspaces/UArabicInterface.h"
#include "workspaces/UEnglishInterface.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

// Set and cleared by TWindows.
TformSplash* formSplash = nullptr;

namespace {

// Returns the same pointer, so that a control can be made and placed inside a member initializer.
template <class Control> Control* placed(Control* control, const char* name, QRect geometry) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

// A QLabel with a bold font, used for every caption except Label2.
QLabel* boldLabel(QWidget* parent, const char* name, QRect geometry, const QString& text) {
    auto* label = placed(new QLabel(text, parent), name, geometry);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// Members are made in their declaration order: the timer first, then Panel1 before the controls
// parented to it.
TformSplash::TformSplash()
    : tmrSplash(new QTimer(this)), Panel1(placed(new QWidget(this), "Panel1", {0, 0, 487, 301})),
      imgHeader(placed(new TImage(Panel1), "imgHeader", {128, 0, 358, 114})),
      Image1(placed(new TImage(Panel1), "Image1", {8, 7, 133, 114})),
      Label1(boldLabel(Panel1, "Label1", {131, 48, 288, 16},
                       QStringLiteral("Arab Standard Classification of Occupations"))),
      Label2(placed(new QLabel(QStringLiteral("ASCO and ISCO-08"), Panel1), "Label2", {131, 70, 141, 14})),
      Bevel4(placed(new TBevel(Qt::Vertical, Panel1), "Bevel4", {1, 1, 2, 299})),
      lblProject(boldLabel(Panel1, "lblProject", {35, 160, 416, 13},
                           QStringLiteral("Velmora: occupations and their ISCO-08 codes, in Arabic and English"))),
      Bevel2(placed(new TBevel(Qt::Horizontal, Panel1), "Bevel2", {72, 139, 342, 2})),
      lblright(boldLabel(Panel1, "lblright", {151, 195, 180, 13}, QStringLiteral("Made by the Velmora project"))),
      Bevel1(placed(new TBevel(Qt::Horizontal, Panel1), "Bevel1", {72, 232, 342, 2})),
      lblLoading(boldLabel(Panel1, "lblLoading", {7, 245, 83, 13}, QStringLiteral("Loading Data..."))),
      progressInitialize(placed(new QProgressBar(Panel1), "progressInitialize", {7, 264, 470, 25})),
      lblAoutLang(boldLabel(Panel1, "lblAoutLang", {72, 148, 149, 13}, QStringLiteral("Choose a language  please"))),
      cmbLanguage(placed(new QComboBox(Panel1), "cmbLanguage", {72, 167, 342, 21})),
      btnOk(placed(new QPushButton(QStringLiteral("Ok"), Panel1), "btnOk", {72, 194, 115, 29})) {
    setObjectName(QStringLiteral("formSplash"));
    // A design of fixed places in English: it stays so when the Arabic interface turns the
    // program's other windows right to left.
    setLayoutDirection(Qt::LeftToRight);
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(487, 301);
    Panel1->setAutoFillBackground(true);
    Panel1->setPalette(QPalette(Qt::white));
    imgHeader->loadPicture(QStringLiteral(":/art/header.svg"));
    Image1->loadPicture(QStringLiteral(":/art/logo.svg"));
    QFont titleFont = Label1->font();
    titleFont.setPixelSize(13);
    Label1->setFont(titleFont);
    QFont subtitleFont = Label2->font();
    subtitleFont.setPixelSize(12);
    Label2->setFont(subtitleFont);
    Label2->setStyleSheet(QStringLiteral("color: #800000"));
    lblright->setAlignment(Qt::AlignCenter);
    lblProject->setAlignment(Qt::AlignCenter);
    progressInitialize->setRange(0, 100);
    progressInitialize->setValue(0);
    // Index 0 is the Arabic interface and 1 the English one, as btnOkClick reads them.
    cmbLanguage->addItems({QStringLiteral("اللغة العربية"), QStringLiteral("English Language")});
    cmbLanguage->setCurrentIndex(0);
    btnOk->setDefault(true);
    // With the focus on the language list, Enter reaches keyPressEvent, which presses Ok.
    cmbLanguage->setFocus();
    // The progress controls appear only after Ok.
    for (QWidget* afterOk : std::initializer_list<QWidget*>{lblProject, lblright, lblLoading, progressInitialize})
        afterOk->hide();
    tmrSplash->setObjectName(QStringLiteral("tmrSplash"));
    // Starting the timer, rather than calling the load step directly, lets the load run from the
    // event loop after Ok's click handler has returned.
    tmrSplash->setInterval(1);
    connect(btnOk, &QPushButton::clicked, this, guarded([this] { btnOkClick(); }));
    connect(tmrSplash, &QTimer::timeout, this, guarded([this] { tmrSplashTimer(); }));
    FormCreate();
}

// With no dataset or the official one, the design text stays. Otherwise the width is capped at the
// panel's right edge less 4: Label1 at x 131 can be at most 487 − 131 − 4 = 352 wide.
void TformSplash::nameDataset(const std::optional<TDataset>& dataset) {
    if (!dataset || dataset->official)
        return;
    Label1->setText(dataset->englishName);
    Label2->setText(QStringLiteral("%1 and ISCO-08").arg(dataset->englishShortName));
    // A long name keeps to the splash, its end cut.
    for (QLabel* label : {Label1, Label2})
        label->resize(qMin(label->sizeHint().width(), Panel1->width() - label->x() - 4), label->height());
}

void TformSplash::FormCreate() { setWindowTitle(QStringLiteral("Velmora")); }

// Enter clicks the button even once it is hidden; btnOkClick ignores such presses.
void TformSplash::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        btnOk->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// FormShow's wait sees Terminated and returns false, so the main window never appears.
void TformSplash::closeEvent(QCloseEvent* event) {
    event->accept();
    TApplication::instance()->Terminate(0);
}

void TformSplash::btnOkClick() {
    // A second press, by Enter on the hidden button, would run the load step again and
    // tear down the running load under its own reports.
    if (fState != TSplashState::Choosing)
        return;
    fState = TSplashState::LoadPending;
    for (QWidget* beforeOk : std::initializer_list<QWidget*>{lblAoutLang, cmbLanguage, btnOk})
        beforeOk->hide();
    for (QWidget* afterOk : std::initializer_list<QWidget*>{lblProject, lblright, lblLoading, progressInitialize})
        afterOk->show();
    // Read here, before the timer, because the load step picks its catalogue and frame from this
    // setting.
    settings.setLanguage(cmbLanguage->currentIndex() == 0 ? LangArabic : LangEnglish);
    tmrSplash->start();
}

void TformSplash::tmrSplashTimer() {
    // Stopped first, because the timer repeats and would fire again during the long step.
    tmrSplash->stop();
    if (fState != TSplashState::LoadPending)
        return;
    // The state is set before the step runs, so a nested event loop inside it, such as
    // processEvents or a message box, finds the step taken if the timer fires again.
    fState = TSplashState::Loaded;
    try {
        loadStep();
    } catch (const std::exception& error) {
        endStartUp(QStringLiteral("Velmora could not start."), failureReason(error));
    } catch (...) {
        endStartUp(QStringLiteral("Velmora could not start."));
    }
}

// If the catalogue cannot be read, the chosen language's data folder is checked. A folder that is
// present, readable and traversable means the texts themselves failed, and the exception's message
// is shown. Otherwise the folder itself is reported as the data failure. Both cases end the
// program with status 1.
void TformSplash::loadStep() {
    try {
        systemMessage.loadResourceFiles();
    } catch (const Exception& error) {
        const QString dataFolder =
            dataFolderOf(settings.Language() == LangArabic ? settings.ArabicResFile() : settings.EnglishResFile());
        const QFileInfo folder(dataFolder);
        if (folder.isDir() && folder.isReadable() && folder.isExecutable()) {
            endStartUp(QStringLiteral("The interface texts could not be read.\n") + error.Message());
            return;
        }
        ShowDataFailure(QStringLiteral("MSG_STARTUP_DATA_FOLDER"), dataFolder);
        TApplication::instance()->Terminate(1);
        return;
    }
    const bool arabic = settings.Language() == LangArabic;
    // The toolkit's own texts follow the chosen language.
    TApplication::instance()->useQtTexts(QLocale(arabic ? QLocale::Arabic : QLocale::English));
    TWorkspaceFrame* chosen =
        arabic ? static_cast<TWorkspaceFrame*>(formMainAr->frameArabic) : formMainAr->frameEnglish1;
    TWorkspaceFrame* other =
        arabic ? static_cast<TWorkspaceFrame*>(formMainAr->frameEnglish1) : formMainAr->frameArabic;
    // A false result ends the program with status 1 and shows no message here.
    if (!chosen->initilaize()) {
        TApplication::instance()->Terminate(1);
        return;
    }
    try {
        chosen->prepare();
    } catch (const Exception& error) {
        endStartUp(QStringLiteral("The cross-reference tables could not be read."), failureReason(error));
        return;
    }
    // Both frames fill the same grid cell, so the other one is hidden before the chosen one is
    // shown.
    other->hide();
    chosen->show();
    // Lets the shown frame handle its pending events before the title changes.
    QCoreApplication::processEvents();
    setWindowTitle(systemMessage.get(QStringLiteral("MSG_APP_TITLE")));
}

// Shows the failure, with its reason when one is given, then ends the program with status 1.
void TformSplash::endStartUp(const QString& text, const QString& reason) {
    ShowFailure(text, reason);
    TApplication::instance()->Terminate(1);
}

/*
 * Builds the About dialog from fixed-place labels, pictures and bevels on one white panel, then
 * widens each caption to the room its text needs in the running font and moves the link or picture
 * after it along. showDataset, called before the splash, can change the title and the data link
 * and reveals two lines below the credits, growing the window downward. A click on the dialog, the
 * panel or most controls rejects it. Label2 opens kAddressA; Label4 opens the data address, or
 * closes the dialog when there is none. showModally places it over formMainAr on its first showing
 * only, so the main window must exist by then.
 */
#include "app/UAbout.h"

#include "app/UMain.h"
#include "classification/UDataset.h"
#include "widgets/UApplication.h"
#include "widgets/UControls.h"
#include "widgets/UShell.h"

#include <QMouseEvent>
#include <QScreen>

// Set and cleared by TWindows; nullptr outside that object's life.
TformAbout1* formAbout1 = nullptr;

const QString TformAbout1::kAddressA =
    QStringLiteral("https://ilostat.ilo.org/methods/concepts-and-definitions/classification-occupation/");
const QString TformAbout1::kAddressB = QStringLiteral("https://esco.ec.europa.eu");

namespace {

// The colour of the title lines, the data line and the first link.
const QColor kMaroon(0x80, 0x00, 0x00);
// The height of the credits; a dataset's lines go below.
constexpr int kDesignHeight = 262;

// Returns the same pointer, so that a control can be made, named and placed inside a member
// initializer.
template <class Control> Control* placed(Control* control, const char* name, QRect geometry) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

// The colour goes through the palette's WindowText role. The height only grows: a 13-pixel design
// height under a 16-pixel font line becomes 16, and a taller design height stays.
TLabel* text(QWidget* parent, const char* name, QRect geometry, const QString& caption, const QColor& colour,
             bool bold = false) {
    auto* label = placed(new TLabel(caption, parent), name, geometry);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    // Tall enough for the font, so that descenders and the dots below Arabic letters show.
    label->resize(label->width(), qMax(label->height(), label->fontMetrics().height()));
    return label;
}

// After the styling, adjustSize fits the width to the caption, so the clickable area ends with the
// text rather than at the design width.
TLabel* link(QWidget* parent, const char* name, QRect geometry, const QString& caption, const QColor& colour) {
    TLabel* label = text(parent, name, geometry, caption, colour, true);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    label->setCursor(Qt::PointingHandCursor);
    label->adjustSize();
    return label;
}

// The picture is loaded once the geometry is set; when the width changes later, the constructor
// loads it again.
TImage* picture(QWidget* parent, const char* name, QRect geometry, const QString& svgFile) {
    auto* image = placed(new TImage(parent), name, geometry);
    image->loadPicture(svgFile);
    return image;
}

// Puts a control just after the text of the caption before it, on the same line.
void placeAfter(QWidget* control, const QLabel* caption) {
    // right() is x + width − 1, so a caption at x 131 that is 120 wide ends at 250, and the
    // control moves to x 255 without changing its y.
    control->move(caption->geometry().right() + 5, control->y());
}

} // namespace

// Members are made in their declaration order, which starts with Panel1, so every other control
// can take it as parent. The dataset controls sit at kDesignHeight, below the window's first
// height, and stay hidden until showDataset.
TformAbout1::TformAbout1()
    : Panel1(placed(new TPanel(this), "Panel1", {0, 0, 567, 262})),
      Image1(picture(Panel1, "Image1", {3, 2, 133, 114}, QStringLiteral(":/art/logo.svg"))),
      imgHeader(picture(Panel1, "imgHeader", {-2, 113, 114, 148}, QStringLiteral(":/art/about-corner.svg"))),
      lblHeader(text(Panel1, "lblHeader", {131, 32, 405, 13}, QStringLiteral("Velmora"), kMaroon, true)),
      Label3(text(Panel1, "Label3", {131, 134, 62, 13}, QStringLiteral("Financed by:"), Qt::black)),
      Label5(text(Panel1, "Label5", {131, 230, 79, 13}, QStringLiteral("Programmed By:"), Qt::black)),
      Label6(text(Panel1, "Label6", {363, 134, 110, 13}, QStringLiteral("Implemented through: "), Qt::black)),
      Label7(text(Panel1, "Label7", {131, 209, 191, 13}, QStringLiteral("Occupation data from"), Qt::black)),
      Bevel2(placed(new TBevel(Qt::Horizontal, Panel1), "Bevel2", {131, 200, 428, 3})),
      Bevel1(placed(new TBevel(Qt::Horizontal, Panel1), "Bevel1", {1, 1, 565, 2})),
      Bevel3(placed(new TBevel(Qt::Vertical, Panel1), "Bevel3", {1, 3, 2, 258})),
      Image2(picture(Panel1, "Image2", {199, 107, 158, 70}, QStringLiteral(":/art/about-financed.svg"))),
      Label1(text(Panel1, "Label1", {175, 55, 295, 13}, QStringLiteral("فيلمورا: متصفح التصنيف العربي المعياري للمهن"),
                  kMaroon, true)),
      Image3(picture(Panel1, "Image3", {479, 88, 80, 89}, QStringLiteral(":/art/about-implemented.svg"))),
      Label2(link(Panel1, "Label2", {213, 229, 91, 13}, QStringLiteral("the Velmora project, with ISCO-08 of the ILO"),
                  kMaroon)),
      Label4(link(Panel1, "Label4", {191, 208, 57, 13}, QStringLiteral("ESCO of the European Commission"), Qt::black)),
      bvlDataset(placed(new TBevel(Qt::Horizontal, Panel1), "bvlDataset", {131, kDesignHeight - 2, 428, 3})),
      lblDataset(text(Panel1, "lblDataset", {12, kDesignHeight + 8, 543, 13}, {}, kMaroon, true)),
      lblAttribution(text(Panel1, "lblAttribution", {12, kDesignHeight + 28, 543, 13}, {}, Qt::black)) {
    setObjectName(QStringLiteral("formAbout1"));
    // A design of fixed places in English: it stays so when the Arabic interface turns the
    // program's other windows right to left.
    setLayoutDirection(Qt::LeftToRight);
    // Frameless, so the panel's border and the bevels draw the window's edge.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The design height; showDataset alone can change it.
    setFixedSize(567, kDesignHeight);
    lblAttribution->setWordWrap(true);
    // Shown by showDataset only, and only when a dataset is given.
    for (QWidget* control : std::initializer_list<QWidget*>{bvlDataset, lblDataset, lblAttribution})
        control->hide();
    setModal(true);
    Panel1->setAutoFillBackground(true);
    Panel1->setPalette(QPalette(Qt::white));
    // A hairline round the window: without a border it would melt into a white one below.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The border is drawn both by the frame style and by the style sheet, which names the panel by
    // its object name.
    Panel1->setStyleSheet(QStringLiteral("TPanel#Panel1 { border: 1px solid #9aa5a8; background: white; }"));
    // Only this caption runs right to left; the centring keeps it in place within its design
    // width.
    Label1->setLayoutDirection(Qt::RightToLeft);

    Label1->setAlignment(Qt::AlignCenter);
    // The captions take the room their text needs in this font; what follows them on
    // their line moves along, and the financing picture gives way to the caption of
    // the implementing one.
    for (TLabel* caption : std::initializer_list<TLabel*>{lblHeader, Label3, Label5, Label6, Label7})
        caption->adjustSize();
    // These moves read the caption widths that adjustSize has just set, so they must come after
    // it.
    placeAfter(Label4, Label7);
    placeAfter(Label2, Label5);
    placeAfter(Image2, Label3);
    // Label6 ends 6 pixels before Image3: with Image3 at x 479 and a width of 110, Label6 goes to
    // x 363, its design place.
    Label6->move(Image3->x() - 6 - Label6->width(), Label6->y());
    // With Label3 at its width of 62, Image2 goes to x 197 and ends at 354, which is below 363 −
    // 4, so nothing changes. If Label6 grew to 130 wide, it would start at 343; 354 ≥ 339, so
    // Image2 shrinks to 343 − 6 − 197 = 140 and its picture is loaded again.
    if (Image2->geometry().right() >= Label6->x() - 4) {
        Image2->resize(Label6->x() - 6 - Image2->x(), Image2->height());
        Image2->loadPicture(QStringLiteral(":/art/about-financed.svg"));
    }

    // Each handler is connected through guarded, with this dialog as the connection's context.
    connect(Panel1, &TPanel::clicked, this, guarded([this] { Panel1Click(); }));
    // Every control except the two links and the bevels closes the dialog when clicked.
    for (TLabel* closer : std::initializer_list<TLabel*>{Image1, imgHeader, lblHeader, Label1, Label3, Label5, Label6,
                                                         Label7, Image2, Image3, lblDataset, lblAttribution})
        connect(closer, &TLabel::clicked, this, guarded([this] { Label1Click(); }));
    connect(Label2, &TLabel::clicked, this, guarded([this] { Label2Click(); }));
    connect(Label4, &TLabel::clicked, this, guarded([this] { Label4Click(); }));
}

// An empty optional leaves the design as it is; kAddressB then stays the data address.
void TformAbout1::showDataset(const std::optional<TDataset>& dataset) {
    if (!dataset)
        return;
    // Other data: the product's own name, without the official classification's.
    if (!dataset->official)
        Label1->setText(QStringLiteral("فيلمورا: متصفح تصنيف المهن"));
    // The source replaces the data link's caption; its address replaces the default one.
    Label4->setText(dataset->source);
    fDataAddress = dataset->sourceAddress;
    // With no address, Label4Click rejects instead of opening, so the link is made to look like
    // plain text.
    if (fDataAddress.isEmpty()) {
        // Plain text: there is nowhere to go.
        QFont font = Label4->font();
        font.setUnderline(false);
        Label4->setFont(font);
        Label4->unsetCursor();
    }
    Label4->adjustSize();
    lblDataset->setText(QStringLiteral("Data: %1").arg(dataset->englishSummary()));
    lblAttribution->setText(dataset->attribution);
    // Word wrap was set in the constructor, so heightForWidth gives the height of every wrapped
    // line at the fixed width of 543.
    lblAttribution->resize(lblAttribution->width(), lblAttribution->heightForWidth(lblAttribution->width()));
    for (QWidget* control : std::initializer_list<QWidget*>{bvlDataset, lblDataset, lblAttribution})
        control->show();
    // The credits keep their places; the data's lines go below them.
    const int height = (dataset->attribution.isEmpty() ? lblDataset : lblAttribution)->geometry().bottom() + 10;
    setFixedSize(width(), height);
    Panel1->resize(width(), height);
    // The left bevel starts at y 3 and stops one pixel above the new bottom.
    Bevel3->resize(Bevel3->width(), height - Bevel3->y() - 1);
}

// Centres the dialog on formMainAr's frame and keeps its left and top edges inside the screen's
// available area; the right and bottom edges are not checked. fPlaced keeps that place for later
// showings, even after the user moves the main window.
void TformAbout1::showModally() {
    if (!fPlaced) {
        const QRect desktop = screen()->availableGeometry();
        QRect place = rect();
        place.moveCenter(formMainAr->frameGeometry().center());
        move(qMax(place.left(), desktop.left()), qMax(place.top(), desktop.top()));
        fPlaced = true;
    }
    // Blocks in a nested event loop until one of the click handlers rejects the dialog.
    exec();
}

// A release on the dialog itself, outside its child controls, closes it.
void TformAbout1::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    FormClick();
}

void TformAbout1::FormClick() { reject(); }

void TformAbout1::Panel1Click() { reject(); }

void TformAbout1::Label1Click() { reject(); }

void TformAbout1::Label2Click() { openWebAddress(kAddressA); }

// With no data address, the link behaves like the other captions and closes the dialog.
void TformAbout1::Label4Click() {
    if (fDataAddress.isEmpty())
        reject();
    else
        openWebAddress(fDataAddress);
}

/*
 * Builds the controls of one workspace frame from a TFrameDesign and stores each one in the
 * matching TWorkspaceFrameUi field. setupUi first gives the frame a vertical layout. It then has a
 * TBuilder add a white header panel holding the banner picture, and a body row. The body row holds
 * a column of fixed-size side buttons and a tab container whose bar is hidden. The tab container's
 * pages are a view page, a search page, two cross-reference pages built by one routine, and a
 * code-titles page. Every control made through TBuilder::make takes its caption from the design by
 * object name, so each name used here must match a key in design.captions.
 */
#include "workspaces/UWorkspaceFrameUi.h"

#include "widgets/UControls.h"
#include "widgets/UTreeView.h"
#include "workspaces/UCodeTitlesPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Fixed side button size; the column is this width plus a margin on each side, 161 + 2 * 3 = 167
// pixels.
constexpr int kSideButtonWidth = 161;
constexpr int kSideButtonHeight = 46;
constexpr int kSideColumnMargin = 3;
// The design sizes of the grids, which they have at the window's starting size.
constexpr QSize kSearchGridSize(693, 291);
constexpr QSize kCrossReferenceGridSize(703, 475);
// The room around a page and inside its group boxes.
constexpr int kPageMargin = 2;
constexpr int kBoxMargin = 6;
constexpr int kBoxTopMargin = 2;
constexpr int kBoxSpacing = 3;

// A read-only field that keeps the direction of its content, whatever the frame's.
void setContentDirection(QWidget* field, Qt::LayoutDirection direction) {
    field->setLayoutDirection(direction);
    // A memo also needs its document's default text option changed. AlignAbsolute makes AlignRight
    // mean the physical right edge, so a right-to-left memo stays right-aligned inside a
    // left-to-right frame.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
        QTextOption option = memo->document()->defaultTextOption();
        option.setTextDirection(direction);
        option.setAlignment((direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
        memo->document()->setDefaultTextOption(option);
    }
}

// Starts from a copy of the widget's own font, so family and size are kept and only the weight
// changes.
QFont boldFont(const QWidget* widget) {
    QFont font = widget->font();
    font.setBold(true);
    return font;
}

// A row of controls; a stretch after them keeps them together on the leading side.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretch = true) {
    auto* layout = new QHBoxLayout;
    // A line edit gets stretch factor 1 only when the row has no trailing stretch, so it takes the
    // free width. With the stretch, every widget keeps its size hint.
    for (QWidget* widget : widgets)
        layout->addWidget(widget, widget->inherits("QLineEdit") && !stretch ? 1 : 0);
    if (stretch)
        layout->addStretch();
    return layout;
}

// Makes the controls of one frame, each named and, where the design gives one, captioned.
class TBuilder {
public:
    // Holds references, so the TWorkspaceFrameUi and the design must outlive the builder; setupUi
    // keeps it on its own stack.
    TBuilder(TWorkspaceFrameUi& controls, QFrame* target, const TFrameDesign& shape)
        : ui(controls), frame(target), design(shape) {}

    void buildHeader();
    QWidget* buildSideColumn();
    QWidget* buildViewPage();
    QWidget* buildSearchPage();
    struct TCrossReferencePageNames {
        QString page, box, label, edit, button, grid;
    };
    QWidget* buildCrossReferencePage(const TCrossReferencePageNames& names, QLineEdit*& edit, QPushButton*& button,
                                     TStringGrid*& grid);

private:
    // Parents and names the control. Buttons and labels then get their text, and group boxes their
    // title, from design.captions by that name. A name the design does not list gets a
    // default-constructed QString.
    template <class Control> Control* make(QWidget* parent, const QString& name) {
        auto* control = new Control(parent);
        control->setObjectName(name);
        if constexpr (std::is_base_of_v<QAbstractButton, Control> || std::is_base_of_v<QLabel, Control>)
            control->setText(design.captions.value(name));
        if constexpr (std::is_base_of_v<QGroupBox, Control>)
            control->setTitle(design.captions.value(name));
        return control;
    }
    // A caption; the buddy it names for screen readers and moves the focus to with its mnemonic.
    TLabel* label(QWidget* parent, const QString& name, QWidget* buddy = nullptr) {
        // A null buddy, as for lblSrchStatus and Label13, leaves the caption with nothing to move
        // focus to.
        TLabel* caption = make<TLabel>(parent, name);
        caption->setBuddy(buddy);
        return caption;
    }

    TWorkspaceFrameUi& ui;
    QFrame* frame;
    const TFrameDesign& design;
};

void TBuilder::buildHeader() {
    ui.Panel1 = make<TPanel>(frame, QStringLiteral("Panel1"));
    // The fixed height equals the picture's 114 pixels plus the layout's top and bottom margins of
    // 4 and 5, so 123.
    ui.Panel1->setFixedHeight(123);
    ui.Panel1->setAutoFillBackground(true);
    ui.Panel1->setPalette(QPalette(Qt::white));
    ui.imgHeader = make<TImage>(ui.Panel1, QStringLiteral("imgHeader"));
    ui.imgHeader->resize(904, 114);
    ui.imgHeader->loadPicture(design.banner);
    // A window narrower than the picture cuts its trailing end.
    ui.imgHeader->setMinimumWidth(1);
    ui.imgHeader->setMaximumWidth(904);
    ui.imgHeader->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The banner keeps to the leading side, its emblem at the frame's edge, as the window grows.
    auto* layout = new QHBoxLayout(ui.Panel1);
    layout->setContentsMargins(0, 4, 0, 5);
    layout->addWidget(ui.imgHeader);
    layout->addStretch();
    // frame->layout() must already exist here, which is why setupUi makes the frame's layout
    // before calling buildHeader.
    frame->layout()->addWidget(ui.Panel1);
}

QWidget* TBuilder::buildSideColumn() {
    ui.pnlButtons = make<TPanel>(frame, QStringLiteral("pnlButtons"));
    ui.pnlButtons->setAutoFillBackground(true);
    ui.pnlButtons->setPalette(QPalette(Qt::white));
    // Width 161 + 2 * 3 = 167 holds a button between the layout's side margins with no slack.
    ui.pnlButtons->setFixedWidth(kSideButtonWidth + 2 * kSideColumnMargin);
    if (design.sideColumnBevel)
        ui.pnlButtons->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* layout = new QVBoxLayout(ui.pnlButtons);
    layout->setContentsMargins(kSideColumnMargin, 6, kSideColumnMargin, 6);
    layout->setSpacing(6);
    // The loop count comes from ui.sideButtons (6) and it also indexes design.sideButtons, so both
    // arrays must keep the same length. The resulting order is Browse, Search, A2I, I2A, the
    // code-titles button, a stretch, then About and Close at the bottom.
    for (size_t place = 0; place < ui.sideButtons.size(); ++place) {
        const TFrameDesign::TSideButton& side = design.sideButtons[place];
        auto* button = make<QPushButton>(ui.pnlButtons, side.name);
        // Overwrites any text make took from captions, since side buttons get their captions from
        // their own design entry.
        button->setText(side.caption);
        button->setFixedSize(kSideButtonWidth, kSideButtonHeight);
        ui.sideButtons[place] = button;
        if (place == static_cast<size_t>(TWorkspaceFrameUi::sbAbout))
            layout->addStretch();
        layout->addWidget(button);
        if (place == static_cast<size_t>(TWorkspaceFrameUi::sbI2A)) {
            // The code-titles button's caption comes from captions["btnCodeTitles"] through make.
            // setupUi uses the same key as that page's tab caption.
            ui.btnCodeTitles = make<QPushButton>(ui.pnlButtons, QStringLiteral("btnCodeTitles"));
            ui.btnCodeTitles->setFixedSize(kSideButtonWidth, kSideButtonHeight);
            layout->addWidget(ui.btnCodeTitles);
        }
    }
    return ui.pnlButtons;
}

QWidget* TBuilder::buildViewPage() {
    auto* page = make<QWidget>(frame, QStringLiteral("tabshtView"));
    auto* details = make<QGroupBox>(page, QStringLiteral("GroupBox2"));
    auto* grid = new QGridLayout(details);
    grid->setVerticalSpacing(5);
    const auto addField = [&](const QString& labelName, QWidget* field, Qt::LayoutDirection direction) {
        // Each call appends its label and field to the row after those already in the grid. The
        // label goes in column 0, aligned to the top so it lines up with a tall memo, and the
        // field goes in column 1.
        const int line = grid->rowCount();
        // The memos share the height the window gives beyond the design.
        if (qobject_cast<QPlainTextEdit*>(field))
            grid->setRowStretch(line, 1);
        TLabel* caption = label(details, labelName, field);
        grid->addWidget(caption, line, 0, Qt::AlignTop);
        grid->addWidget(field, line, 1);
        // Direction is set per field, not inherited. The Ar title and the Ar and Det memos are
        // right-to-left and the rest left-to-right, whatever the frame's design.direction.
        setContentDirection(field, direction);
    };
    // A read-only memo with a minimum height. Its vertical scroll bar is always shown, so the text
    // width does not change as content grows past the box.
    const auto memo = [&](const QString& name, int height) {
        auto* field = make<QPlainTextEdit>(details, name);
        field->setReadOnly(true);
        field->setMinimumHeight(height);
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return field;
    };
    const auto edit = [&](const QString& name) {
        auto* field = make<QLineEdit>(details, name);
        field->setReadOnly(true);
        showWholeTextInToolTip(field);
        return field;
    };
    addField(QStringLiteral("Label1"), ui.edtOccCode = edit(QStringLiteral("edtOccCode")), Qt::LeftToRight);
    addField(QStringLiteral("Label2"), ui.edtOccArTitle = edit(QStringLiteral("edtOccArTitle")), Qt::RightToLeft);
    addField(QStringLiteral("Label4"), ui.edtOccErTitle = edit(QStringLiteral("edtOccErTitle")), Qt::LeftToRight);
    addField(QStringLiteral("Label5"), ui.edtOccFrTitle = edit(QStringLiteral("edtOccFrTitle")), Qt::LeftToRight);
    addField(QStringLiteral("Label6"), ui.memOccArDesc = memo(QStringLiteral("memOccArDesc"), 90), Qt::RightToLeft);
    addField(QStringLiteral("Label8"), ui.memOccEnDesc = memo(QStringLiteral("memOccEnDesc"), 90), Qt::LeftToRight);
    addField(QStringLiteral("Label7"), ui.memOccFrDesc = memo(QStringLiteral("memOccFrDesc"), 90), Qt::LeftToRight);
    addField(QStringLiteral("Label9"), ui.memOccDetDesc = memo(QStringLiteral("memOccDetDesc"), 98), Qt::RightToLeft);

    auto* structure = make<QGroupBox>(page, QStringLiteral("GroupBox1"));
    ui.treeOccupations = make<TTreeView>(structure, QStringLiteral("treeOccupations"));
    (new QVBoxLayout(structure))->addWidget(ui.treeOccupations);

    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    // Equal stretch factors split the page's extra width evenly between the fields box and the
    // tree box.
    layout->addWidget(details, 1);
    layout->addWidget(structure, 1);
    return page;
}

QWidget* TBuilder::buildSearchPage() {
    auto* page = make<QWidget>(frame, QStringLiteral("tabshtSearch"));

    auto* criteria = make<QGroupBox>(page, QStringLiteral("GroupBox3"));
    // The height the window gives beyond the design goes to the results.
    criteria->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    ui.rdSrchCode = make<QRadioButton>(criteria, QStringLiteral("rdSrchCode"));
    ui.rdSrchCode->setFont(boldFont(ui.rdSrchCode));
    ui.rdSrchCode->setChecked(true);
    ui.edtSrchCode = make<QLineEdit>(criteria, QStringLiteral("edtSrchCode"));
    auto* codeHalf = new QVBoxLayout;
    codeHalf->addWidget(ui.rdSrchCode);
    // No trailing stretch here, so edtSrchCode widens to fill the half beside its label.
    codeHalf->addLayout(row({label(criteria, QStringLiteral("Label12"), ui.edtSrchCode), ui.edtSrchCode}, false));
    codeHalf->addStretch();
    // The search button and the status line stand in the room below the code, which leaves
    // the result grid its designed height within the window's designed size.
    ui.btnSearch = make<QPushButton>(criteria, QStringLiteral("btnSearch"));
    ui.btnSearch->setDefault(true);
    ui.lblSrchStatus = label(criteria, QStringLiteral("lblSrchStatus"));
    ui.lblSrchStatus->setFont(boldFont(ui.lblSrchStatus));
    // A fixed width keeps a long status text from widening the code half and shifting the divider.
    ui.lblSrchStatus->setFixedWidth(282);
    codeHalf->addLayout(row({ui.btnSearch}));
    codeHalf->addWidget(ui.lblSrchStatus);

    ui.rdSrchKeyword = make<QRadioButton>(criteria, QStringLiteral("rdSrchKeyword"));
    ui.rdSrchKeyword->setFont(boldFont(ui.rdSrchKeyword));
    ui.edtSrchTitle = make<QLineEdit>(criteria, QStringLiteral("edtSrchTitle"));
    ui.edtSrchDesc = make<QLineEdit>(criteria, QStringLiteral("edtSrchDesc"));
    auto* levels = new QGridLayout;
    levels->setVerticalSpacing(0);
    // Five checkboxes named chboxLevel1 to chboxLevel5 are laid out three per row. For example,
    // level 4 (index 3) goes to row 3 / 3 = 1 and column 3 % 3 = 0, so the second row holds only
    // levels 4 and 5.
    for (int level = 0; level < 5; ++level) {
        auto* box = make<QCheckBox>(criteria, QStringLiteral("chboxLevel%1").arg(level + 1));
        ui.chboxLevels[static_cast<size_t>(level)] = box;
        levels->addWidget(box, level / 3, level % 3);
    }
    auto* keywordFields = new QGridLayout;
    keywordFields->setVerticalSpacing(kBoxSpacing);
    keywordFields->addWidget(label(criteria, QStringLiteral("lbl"), ui.edtSrchTitle), 0, 0);
    keywordFields->addWidget(ui.edtSrchTitle, 0, 1);
    keywordFields->addWidget(label(criteria, QStringLiteral("Label10"), ui.edtSrchDesc), 1, 0);
    keywordFields->addWidget(ui.edtSrchDesc, 1, 1);
    // This caption has no buddy because it heads the whole group of level checkboxes rather than
    // one field.
    keywordFields->addWidget(label(criteria, QStringLiteral("Label13")), 2, 0, Qt::AlignTop);
    keywordFields->addLayout(levels, 2, 1);
    auto* keywordHalf = new QVBoxLayout;
    keywordHalf->setSpacing(kBoxSpacing);
    keywordHalf->addWidget(ui.rdSrchKeyword);
    keywordHalf->addLayout(keywordFields);

    auto* criteriaLayout = new QHBoxLayout(criteria);
    criteriaLayout->setContentsMargins(kBoxMargin, kBoxTopMargin, kBoxMargin, kBoxTopMargin);
    // Stretch factors 2 and 3 divide spare width between the code half and the keyword half in
    // that ratio, beyond their size hints.
    criteriaLayout->addLayout(codeHalf, 2);
    // Made directly rather than through make, so it is named here and takes no caption.
    auto* divider = new TBevel(Qt::Vertical, criteria);
    divider->setObjectName(QStringLiteral("Bevel1"));
    criteriaLayout->addWidget(divider);
    criteriaLayout->addLayout(keywordHalf, 3);

    auto* results = make<QGroupBox>(page, QStringLiteral("GroupBox4"));
    ui.cmbOrder = make<QComboBox>(results, QStringLiteral("cmbOrder"));
    ui.cmbOrder->setMinimumWidth(150);
    ui.rdOrderASC = make<QRadioButton>(results, QStringLiteral("rdOrderASC"));
    ui.rdOrderASC->setChecked(true);
    ui.rdOrderDESC = make<QRadioButton>(results, QStringLiteral("rdOrderDESC"));
    // The minimum size is the grid's design size from kSearchGridSize, so the results box cannot
    // shrink the grid below it.
    ui.gridSrchResult = make<TStringGrid>(results, QStringLiteral("gridSrchResult"));
    ui.gridSrchResult->setMinimumSize(kSearchGridSize);
    auto* resultsLayout = new QVBoxLayout(results);
    // The search grid is designed a little narrower than the cross-reference grids.
    constexpr int kNarrower = 5;
    // The side margins come to 6 + 5 = 11 pixels, against 6 on the cross-reference boxes.
    resultsLayout->setContentsMargins(kBoxMargin + kNarrower, kBoxTopMargin, kBoxMargin + kNarrower, kBoxTopMargin);
    resultsLayout->setSpacing(kBoxSpacing);
    resultsLayout->addLayout(
        row({label(results, QStringLiteral("Label11"), ui.cmbOrder), ui.cmbOrder, ui.rdOrderASC, ui.rdOrderDESC}));
    resultsLayout->addWidget(ui.gridSrchResult, 1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    layout->setSpacing(kBoxSpacing);
    layout->addWidget(criteria);
    // Only the results box stretches, so extra page height goes to it while the criteria box stays
    // at its hint.
    layout->addWidget(results, 1);
    return page;
}

QWidget* TBuilder::buildCrossReferencePage(const TCrossReferencePageNames& names, QLineEdit*& edit,
                                           QPushButton*& button, TStringGrid*& grid) {
    // Writes the controls it makes into the caller's pointer references. The two calls in setupUi
    // therefore fill separate sets of ui fields from one layout routine.
    auto* page = make<QWidget>(frame, names.page);
    auto* box = make<QGroupBox>(page, names.box);
    edit = make<QLineEdit>(box, names.edit);
    QFont larger = edit->font();
    // Sets a 13-pixel size on a copy of the edit's own font, so only the size of that one field
    // changes.
    larger.setPixelSize(13);
    edit->setFont(larger);
    button = make<QPushButton>(box, names.button);
    button->setDefault(true);
    grid = make<TStringGrid>(box, names.grid);
    grid->setMinimumSize(kCrossReferenceGridSize);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(kBoxMargin, kBoxTopMargin, kBoxMargin, kBoxTopMargin);
    boxLayout->setSpacing(kBoxSpacing);
    // No trailing stretch, so the edit takes the row's free width between its label and the
    // button.
    boxLayout->addLayout(row({label(box, names.label, edit), edit, button}, false));
    boxLayout->addWidget(grid, 1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    layout->addWidget(box);
    return page;
}

} // namespace

void TWorkspaceFrameUi::setupUi(QFrame* frame, const TFrameDesign& design) {
    // Set before any child exists so the children inherit the design's direction, except the
    // fields setContentDirection fixes later.
    frame->setLayoutDirection(design.direction);
    frame->setAutoFillBackground(true);
    // Made before the builder runs because buildHeader adds the header through frame->layout().
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    // The builder writes into this object, so its fields are filled as each build call returns.
    TBuilder builder(*this, frame, design);
    builder.buildHeader();
    auto* body = new QHBoxLayout;
    body->setContentsMargins(2, 0, 2, 2);
    body->setSpacing(2);
    body->addWidget(builder.buildSideColumn());
    pageControl = new QTabWidget(frame);
    pageControl->setObjectName(design.pageControlName);
    pageControl->tabBar()->hide();
    // The side buttons choose the pages: the hidden tab bar would take Tab and keep it.
    pageControl->setFocusPolicy(Qt::NoFocus);
    pageControl->setDocumentMode(true);
    // Tabs are added in TPage order into a new container, so each TPage value is that page's tab
    // index, and pageCaptions is indexed by the same values.
    pageControl->addTab(builder.buildViewPage(), design.pageCaptions[pgView]);
    pageControl->addTab(builder.buildSearchPage(), design.pageCaptions[pgSearch]);
    pageControl->addTab(
        builder.buildCrossReferencePage({"tabCrossA2I", "GroupBox5", "Label14", "edtA2I", "btnA2ISearch", "gridA2I"},
                                        edtA2I, btnA2ISearch, gridA2I),
        design.pageCaptions[pgA2I]);
    pageControl->addTab(
        builder.buildCrossReferencePage({"tabCrossI2A", "GroupBox6", "Label16", "edtI2A", "btnsrchI2A", "gridI2A"},
                                        edtI2A, btnsrchI2A, gridI2A),
        design.pageCaptions[pgI2A]);
    // The code-titles page is made directly with the design's language rather than through the
    // builder. Its tab caption reuses the side button's caption key.
    pageCodeTitles = new TCodeTitlesPage(design.language(), frame);
    pageControl->addTab(pageCodeTitles, design.captions.value(QStringLiteral("btnCodeTitles")));
    // A stretch factor of 1 gives the pages all width beyond the fixed side column.
    body->addWidget(pageControl, 1);
    frameLayout->addLayout(body, 1);
}

/*
 * Builds the English frame's design and hands it to TWorkspaceFrame, which lays out the whole
 * surface from it: left-to-right direction, the English banner, a caption for each named control,
 * page and side button, and the grid headers with the record fields each column shows. The dataset
 * captions are patterns that nameDataset hands to a dataset that is not the official one, to name
 * it in place of ASCO. The constructor then binds the six side buttons to handlers that open a
 * page, show About or close the program.
 */
#include "workspaces/UEnglishInterface.h"

namespace {

// Maps a control's object name to its English caption.
QHash<QString, QString> englishCaptions() {
    QHash<QString, QString> captions{
        {"GroupBox1", "Classification Structure"},
        {"Label1", "Code"},
        {"Label2", "Occupation/Job (Ar)"},
        {"Label4", "Occupation/Job (En)"},
        {"Label5", "Occupation/Job (Fr)"},
        {"Label6", "Short Description (Ar)"},
        {"Label8", "Short Description (En)"},
        {"Label7", "Short Description (Fr)"},
        {"Label9", "Detailed Description"},
        {"GroupBox3", "Search"},
        {"rdSrchCode", "Search By Code"},
        {"Label12", "Code"},
        {"rdSrchKeyword", "Search By Keyword"},
        {"lbl", "Occupation/Job"},
        {"Label10", "Description"},
        {"Label13", "Skill Level"},
        {"btnSearch", "Search"},
        {"lblSrchStatus", "Search Result"},
        {"GroupBox4", "Results"},
        {"Label11", "Order By:"},
        {"rdOrderASC", "Ascending Order"},
        {"rdOrderDESC", "Descending Order"},
        {"GroupBox5", "ASCO to ISCO Cross Reference "},
        {"GroupBox6", "ISCO to ASCO Cross Reference "},
        {"Label14", "Keyword"},
        {"Label16", "Keyword"},
        {"btnA2ISearch", "Search"},
        {"btnsrchI2A", "Search"},
        {"btnCodeTitles", "Code Titles"},
    };
    // Adds the skill-level boxes by number, so chboxLevel3, for one, is captioned Level 3.
    for (int level = 1; level <= 5; ++level)
        captions.insert(QStringLiteral("chboxLevel%1").arg(level), QStringLiteral("Level %1").arg(level));
    return captions;
}

TFrameDesign englishDesign() {
    // Designated initializers must follow TFrameDesign's declaration order. Header keys and
    // columns pair by position: prepare heads grid column i with the text of key i, and that
    // column shows field i of each record.
    return {
        .direction = Qt::LeftToRight,
        .banner = QStringLiteral(":/art/banner-en.svg"),
        .pageControlName = QStringLiteral("pagectrlMain"),
        .pageCaptions = {"View", "Search", "Cross1", "ISCO to ASCO Cross Reference "},
        .sideButtons = {{
            {"Button2", "Browse"},
            {"Button3", "Search"},
            {"Button5", "Cross Ref: ASCO - ISCO"},
            {"Button6", "Cross Ref:  ISCO - ASCO"},
            {"Button1", "About"},
            {"btnClose", "Close"},
        }},
        .sideColumnBevel = false,
        .captions = englishCaptions(),
        .searchHeaderKeys = {"MSG_SEARCH_RESULTS_CODE", "MSG_SEARCH_RESULTS_EN_TITLE", "MSG_SEARCH_RESULTS_FR_TITLE",
                             "MSG_SEARCH_RESULTS_AR_TITLE"},
        .searchColumns = {&TOccupation::Code, &TOccupation::EnglishTitle, &TOccupation::FrenshTitle,
                          &TOccupation::ArabicTitle},
        .crossReferenceHeaderKeys = {"MSG_GRID_INT_TITLE", "MSG_GRID_INT_CODE", "MSG_GRID_AR_CODE",
                                     "MSG_GRID_AR_TITLE"},
        .crossReferenceColumns = {&TCrossReference::InternationalTitle, &TCrossReference::InternationalCode,
                                  &TCrossReference::ArabicCode, &TCrossReference::ArabicTitle},
        .setsApplicationTitle = true,
        .datasetCaptions = {{"GroupBox5", "%2 to ISCO Cross Reference "},
                            {"GroupBox6", "ISCO to %2 Cross Reference "},
                            {"tabCrossI2A", "ISCO to %2 Cross Reference "},
                            {"Button5", "Cross Ref: %2 - ISCO"},
                            {"Button6", "Cross Ref: ISCO - %2"}},
        .bannerClassification = QStringLiteral("Arab Standard Classification of Occupations"),
    };
}

} // namespace

TframeEnglish::TframeEnglish(QWidget* parent) : TWorkspaceFrame(englishDesign(), parent) {
    setObjectName(QStringLiteral("frameEnglish1"));
    // The handlers go in the order of sideButtons, place 0 Browse down to place 5 Close, so each
    // button runs the handler in its own place.
    bindSideButtons<TframeEnglish>(this, {&TframeEnglish::Button2Click, &TframeEnglish::Button3Click,
                                          &TframeEnglish::Button5Click, &TframeEnglish::Button6Click,
                                          &TframeEnglish::Button1Click, &TframeEnglish::btnCloseClick});
}

// Each page handler shows its page and puts the focus in that page's first input.
void TframeEnglish::Button2Click() { openPage(pgView); }
void TframeEnglish::Button3Click() { openPage(pgSearch); }
void TframeEnglish::Button5Click() { openPage(pgA2I); }
void TframeEnglish::Button6Click() { openPage(pgI2A); }
void TframeEnglish::Button1Click() { showAbout(); }
void TframeEnglish::btnCloseClick() { closeProgram(); }

/*
 * Describes the Arabic workspace as data and hands it to TWorkspaceFrame: right-to-left layout,
 * banner, captions keyed by object name, side buttons, and the header keys and getters of the
 * search and cross-reference grids. The constructor builds that description, names the frame and
 * binds the six side buttons to handlers. Each handler only forwards to a base-class call: opening
 * a page, showing the about box, or closing the program.
 */
#include "workspaces/UArabicInterface.h"

namespace {

// Keys are object names of the frame's controls, and values are the captions set on them.
QHash<QString, QString> arabicCaptions() {
    QHash<QString, QString> captions{
        {"GroupBox1", "هيكلية التصنيف"},
        {"Label1", "الرقم الرمزي"},
        {"Label2", "اسم المهنة/العمل (ع)"},
        {"Label4", "اسم المهنة/العمل (E)"},
        {"Label5", "اسم المهنة/العمل (F)"},
        {"Label6", "الوصف المختصر (ع)"},
        {"Label8", "الوصف المختصر (E)"},
        {"Label7", "الوصف المختصر (F)"},
        {"Label9", "الوصف التفصيلي"},
        {"GroupBox3", " البحث "},
        {"rdSrchCode", "بحث وفق الرقم الرمزي"},
        {"Label12", "الرقم الرمزي"},
        {"rdSrchKeyword", "بحث وفق الكلمات المفتاحية"},
        {"lbl", "اسم المهنة/العمل"},
        {"Label10", "الوصف"},
        {"Label13", "مستوى المهارة"},
        {"btnSearch", "ابحث"},
        {"lblSrchStatus", "Search Result"},
        {"GroupBox4", "النتائج"},
        {"Label11", "ترتيب النتائج حسب:"},
        {"rdOrderASC", "ترتيب تصاعدي"},
        {"rdOrderDESC", "ترتيب تنازلي"},
        {"GroupBox5", " جدول مقارنة التصنيف العربي المعياري للمهن"
                      " وما يقابله في التصنيف الدولي المعياري للمهن "},
        {"GroupBox6", "   جدول مقارنة التصنيف الدولي المعياري للمهن"
                      " وما يقابله في التصنيف العربي المعياري للمهن  "},
        {"Label14", "ابحث عن:"},
        {"Label16", "ابحث عن:"},
        {"btnA2ISearch", "بحث"},
        {"btnsrchI2A", "بحث"},
        {"btnCodeTitles", "ترميز المسميات"},
    };
    // The five level boxes share one caption with their number appended, e.g. level 3 gives key
    // chboxLevel3.
    for (int level = 1; level <= 5; ++level)
        captions.insert(QStringLiteral("chboxLevel%1").arg(level), QStringLiteral("مستوى %1").arg(level));
    return captions;
}

// Designated initializers must appear in the declaration order of TFrameDesign's members. The
// header keys and column getters pair by position, four of each: MSG_GRID_AR_TITLE heads
// TCrossReference::ArabicTitle. The dataset captions keep a %2 placeholder for wherever the
// templates are used.
TFrameDesign arabicDesign() {
    return {
        .direction = Qt::RightToLeft,
        .banner = QStringLiteral(":/art/banner-ar.svg"),
        .pageControlName = QStringLiteral("pageControlMain"),
        .pageCaptions = {"View", "Search", "Cross1", "Cross2"},
        .sideButtons = {{
            {"btnBrowse", "استعراض"},
            {"Button3", "بحث"},
            {"Button5", "جدول المقارنة: عربي - دولي"},
            {"Button6", "جدول المقارنة: دولي - عربي"},
            {"btnAbout", "حول النظام"},
            {"Button1", "إغلاق"},
        }},
        .sideColumnBevel = true,
        .captions = arabicCaptions(),
        .searchHeaderKeys = {"MSG_SEARCH_RESULTS_CODE", "MSG_SEARCH_RESULTS_AR_TITLE", "MSG_SEARCH_RESULTS_EN_TITLE",
                             "MSG_SEARCH_RESULTS_FR_TITLE"},
        .searchColumns = {&TOccupation::Code, &TOccupation::ArabicTitle, &TOccupation::EnglishTitle,
                          &TOccupation::FrenshTitle},
        .crossReferenceHeaderKeys = {"MSG_GRID_AR_TITLE", "MSG_GRID_AR_CODE", "MSG_GRID_INT_CODE",
                                     "MSG_GRID_INT_TITLE"},
        .crossReferenceColumns = {&TCrossReference::ArabicTitle, &TCrossReference::ArabicCode,
                                  &TCrossReference::InternationalCode, &TCrossReference::InternationalTitle},
        .setsApplicationTitle = false,
        .datasetCaptions = {{"GroupBox5", " جدول المقارنة: %2 وما يقابله في التصنيف الدولي المعياري للمهن "},
                            {"GroupBox6", "   جدول المقارنة: التصنيف الدولي المعياري للمهن وما يقابله في %2  "},
                            {"Button5", "مقارنة: %2 - دولي"},
                            {"Button6", "مقارنة: دولي - %2"}},
        .bannerClassification = QStringLiteral("التصنيف العربي المعياري للمهن"),
    };
}

} // namespace

TframeArabic::TframeArabic(QWidget* parent) : TWorkspaceFrame(arabicDesign(), parent) {
    setObjectName(QStringLiteral("frameArabic"));
    // The handlers are listed in the same order as the design's side buttons, btnBrowse first and
    // Button1 last.
    bindSideButtons<TframeArabic>(this, {&TframeArabic::btnBrowseClick, &TframeArabic::Button3Click,
                                         &TframeArabic::Button5Click, &TframeArabic::Button6Click,
                                         &TframeArabic::btnAboutClick, &TframeArabic::Button1Click});
}

void TframeArabic::btnBrowseClick() { openPage(pgView); }
void TframeArabic::Button3Click() { openPage(pgSearch); }
void TframeArabic::Button5Click() { openPage(pgA2I); }
void TframeArabic::Button6Click() { openPage(pgI2A); }
void TframeArabic::btnAboutClick() { showAbout(); }
void TframeArabic::Button1Click() { closeProgram(); }

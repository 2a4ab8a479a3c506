#pragma once

#include "classification/UCompactTexts.h"
#include "platform/UObject.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// One entry of the classification, from a major group down to a single occupation. Its
// texts are kept as UTF-8 (see TCompactTexts); each getter makes the QString.
class TOccupation : public TObject {
public:
    // The texts, in the order of the record's fields.
    enum TText : std::size_t {
        txCode,
        txArabicTitle,
        txEnglishTitle,
        txFrenshTitle,
        txArabicDescription,
        txEnglishDescription,
        txFrenshDescription,
        txDetailedDescription,
        txCount
    };
    using TTexts = TCompactTexts<txCount>;

    std::int32_t Id() const { return fId; }
    void setId(std::int32_t id) { fId = id; }
    QString Code() const { return fTexts.text(txCode); }
    void setCode(const QString& code) { fTexts.setText(txCode, code); }
    QString ArabicTitle() const { return fTexts.text(txArabicTitle); }
    void setArabicTitle(const QString& title) { fTexts.setText(txArabicTitle, title); }
    QString EnglishTitle() const { return fTexts.text(txEnglishTitle); }
    void setEnglishTitle(const QString& title) { fTexts.setText(txEnglishTitle, title); }
    QString FrenshTitle() const { return fTexts.text(txFrenshTitle); }
    void setFrenshTitle(const QString& title) { fTexts.setText(txFrenshTitle, title); }
    QString ArabicDescription() const { return fTexts.text(txArabicDescription); }
    void setArabicDescription(const QString& description) { fTexts.setText(txArabicDescription, description); }
    QString EnglishDescription() const { return fTexts.text(txEnglishDescription); }
    void setEnglishDescription(const QString& description) { fTexts.setText(txEnglishDescription, description); }
    QString FrenshDescription() const { return fTexts.text(txFrenshDescription); }
    void setFrenshDescription(const QString& description) { fTexts.setText(txFrenshDescription, description); }
    QString DetailedDescription() const { return fTexts.text(txDetailedDescription); }
    void setDetailedDescription(const QString& description) { fTexts.setText(txDetailedDescription, description); }

    QString Text(TText text) const { return fTexts.text(text); }
    // A text as stored, without making a QString.
    QUtf8StringView Utf8(TText text) const { return fTexts.utf8(text); }
    QUtf8StringView CodeUtf8() const { return Utf8(txCode); }
    // All texts at once, as slices of a result's block.
    const TTexts& Texts() const { return fTexts; }
    void setTexts(TTexts texts) { fTexts = std::move(texts); }

private:
    std::int32_t fId = 0;
    TTexts fTexts;
};

// A query's occupations in row order; the holder owns the records.
using TOccupationList = std::vector<std::unique_ptr<TOccupation>>;
// The texts of records that their holder keeps, such as the tree's: what is built from them
// may hold slices of their blocks rather than copies.
using TKeptTexts = std::vector<TOccupation::TTexts>;

#pragma once

#include "classification/UCompactTexts.h"
#include "platform/UObject.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// One row of a cross-reference table between ASCO and ISCO codes. Its texts are kept as
// UTF-8 (see TCompactTexts); each getter makes the QString.
class TCrossReference : public TObject {
public:
    // The texts, in the order of the record's fields.
    enum TText : std::size_t { txInternationalCode, txArabicCode, txInternationalTitle, txArabicTitle, txCount };
    using TTexts = TCompactTexts<txCount>;

    std::int32_t Id() const { return fId; }
    void setId(std::int32_t id) { fId = id; }
    QString InternationalCode() const { return fTexts.text(txInternationalCode); }
    void setInternationalCode(const QString& code) { fTexts.setText(txInternationalCode, code); }
    QString ArabicCode() const { return fTexts.text(txArabicCode); }
    void setArabicCode(const QString& code) { fTexts.setText(txArabicCode, code); }
    QString InternationalTitle() const { return fTexts.text(txInternationalTitle); }
    void setInternationalTitle(const QString& title) { fTexts.setText(txInternationalTitle, title); }
    QString ArabicTitle() const { return fTexts.text(txArabicTitle); }
    void setArabicTitle(const QString& title) { fTexts.setText(txArabicTitle, title); }

    // All texts at once, as slices of a result's block.
    void setTexts(TTexts texts) { fTexts = std::move(texts); }

private:
    std::int32_t fId = 0;
    TTexts fTexts;
};

// A query's cross-reference rows in row order; the holder owns the records.
using TCrossReferenceList = std::vector<std::unique_ptr<TCrossReference>>;

#pragma once

#include "classification/UOccupation.h"
#include "platform/UEvent.h"
#include "platform/UThread.h"

#include <QString>
#include <cstdint>

class TOccupationTree;

// How a search ended.
enum class TSearchStatus : std::uint8_t { tsSuccess = 0, tsTerminated = 1, tsFailure = 2 };

namespace USearchController {
// The end of a search: the hits, which now belong to the receiver, and the status.
using TOnExitEvent = TBoundEvent<TOccupationList /*SearchResult*/, TSearchStatus /*Result*/>;
using TOnProgressEvent = TBoundEvent<QObject* /*Sender*/, int /*percent*/>;
} // namespace USearchController

// One search of the occupations, by code or by keywords and skill levels, on a worker of
// its own. The criteria are set before start; the worker reports once with percent 0,
// runs the query and hands the hits to the UI thread in its exit report. A query that
// fails ends with tsFailure and no hits.
class TSearch final : public TThread {
    Q_OBJECT

public:
    explicit TSearch(TOccupationTree* occTree);

    TOccupationTree* OccupationTree() const { return fOccupationTree; }
    bool SearchCode() const { return fSearchCode; }
    void setSearchCode(bool searchCode) { fSearchCode = searchCode; }
    const QString& Code() const { return fCode; }
    void setCode(const QString& code) { fCode = code; }
    const QString& Title() const { return fTitle; }
    void setTitle(const QString& title) { fTitle = title; }
    const QString& Description() const { return fDescription; }
    void setDescription(const QString& description) { fDescription = description; }
    const QString& SkillLevel() const { return fSkillLevel; }
    void setSkillLevel(const QString& skillLevel) { fSkillLevel = skillLevel; }
    int OrderField() const { return fOrderField; }
    void setOrderField(int orderField) { fOrderField = orderField; }
    int OrderType() const { return fOrderType; }
    void setOrderType(int orderType) { fOrderType = orderType; }
    void setOnExit(const USearchController::TOnExitEvent& handler) { fOnExit = handler; }
    void setOnProgress(const USearchController::TOnProgressEvent& handler) { fOnProgress = handler; }

    ~TSearch() override { abandon(); }

protected:
    void Execute() override { runSearch(); }

private:
    void runSearch();
    void notifyProgress();
    void notifyExit();

    TOccupationTree* fOccupationTree;
    bool fSearchCode = false;
    QString fCode;
    QString fTitle;
    QString fDescription;
    QString fSkillLevel;
    int fOrderField = 0;
    int fOrderType = 0;
    TOccupationList fSearchResult;
    USearchController::TOnExitEvent fOnExit;
    USearchController::TOnProgressEvent fOnProgress;
    TSearchStatus exitStatus = TSearchStatus::tsSuccess;
    int progressPercent = 0;
};

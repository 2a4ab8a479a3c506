/*
 * Runs one occupation search on the worker. It sends a progress report at 0 percent on the UI
 * thread, runs the code query or the keyword query, then sends an exit report on the UI thread
 * that moves the hits to the receiver.
 */
#include "workers/USearchController.h"

#include "classification/UOccupationTree.h"

TSearch::TSearch(TOccupationTree* occTree) : TThread("search"), fOccupationTree(occTree) {}

void TSearch::runSearch() {
    Synchronize([this] { notifyProgress(); });
    try {
        fSearchResult =
            fSearchCode ? fOccupationTree->searchByCode(fCode, fOrderField, fOrderType)
                        : fOccupationTree->searchByKeyword(fTitle, fDescription, fSkillLevel, fOrderField, fOrderType);
        exitStatus = TSearchStatus::tsSuccess;
    } catch (const std::exception&) {
        // The page says the search failed instead of showing earlier hits as current.
        fSearchResult.clear();
        // Any std::exception from the query becomes tsFailure.
        exitStatus = TSearchStatus::tsFailure;
    }
    Synchronize([this] { notifyExit(); });
}

void TSearch::notifyProgress() { fOnProgress(this, progressPercent); }

// The move leaves fSearchResult emptied once the handler has the hits.
void TSearch::notifyExit() { fOnExit(std::move(fSearchResult), exitStatus); }

#pragma once

#include "classification/UOccupation.h"
#include "platform/UEvent.h"
#include "platform/UThread.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TOccupationTree;
class TTreeNode;
class TTreeNodes;

// Adds occupations to the classification tree in nodes, each node it makes owning its
// occupation: under the deepest node whose code is the occupation's own code cut to that
// node's level's length (the first such sibling at each level), as the last root when
// there is none. The node shows the title of the interface language.
//
// Occupations mostly come in code order, so the next one usually hangs on the path the last
// one took: the match found at each level of that path is remembered (a level where none
// matched too) and reused while the prefixes agree. Siblings are only ever appended, so a
// first match stays the first; a node added where none matched is remembered as the match.
class TTreePlacer {
public:
    explicit TTreePlacer(TTreeNodes& nodes);
    void place(std::unique_ptr<TOccupation> occupation);

private:
    struct TStep {
        QString prefix;
        TTreeNode* node; // nullptr: no sibling's code is prefix
    };
    // The first of firstSibling and its later siblings whose code is prefix.
    TTreeNode* matchAt(size_t level, TTreeNode* firstSibling, QStringView prefix);

    TTreeNodes& fNodes;
    std::vector<TStep> fPath; // level by level, each under the one before
};

// How a tree load ended.
enum class TLoadStatus : std::uint8_t { tsSuccess = 0, tsTerminated = 1, tsFailure = 2 };

namespace UTreeLoader {
// The end of a load; Tree is always nullptr, receivers read only Result.
using TOnExitEvent = TBoundEvent<QObject* /*Tree*/, TLoadStatus /*Result*/>;
using TOnProgressEvent = TBoundEvent<QObject* /*Sender*/, int /*percent*/, const QString& /*Status*/>;
} // namespace UTreeLoader

// The worker that reads every occupation and builds the classification tree from the
// codes: an occupation hangs under the node whose code is its own code cut to that
// level's length. Every insertion, with its progress report, and every other report is
// handed to the UI thread, one at a time, while the worker waits. Each record goes to the
// node that shows it.
class TTreeLoader final : public TThread {
    Q_OBJECT

public:
    TTreeLoader(TOccupationTree* occTree, TTreeNodes* target);

    void setOnExit(const UTreeLoader::TOnExitEvent& handler) { fOnExit = handler; }
    void setOnProgress(const UTreeLoader::TOnProgressEvent& handler) { fOnProgress = handler; }

    ~TTreeLoader() override { abandon(); }

    // Why the load failed, in plain words; empty unless it ended with tsFailure. Read it
    // in the exit report.
    const QString& FailureReason() const { return fFailureReason; }

protected:
    void Execute() override { loadTree(); }

private:
    void loadTree();
    void fillTree();
    void reportProgress(int percent);
    void notifyExit();
    void notifyProgress();

    TOccupationTree* fOccupationTree;
    TTreePlacer fPlacer;
    TOccupationList fOccList;
    UTreeLoader::TOnExitEvent fOnExit;
    UTreeLoader::TOnProgressEvent fOnProgress;
    TLoadStatus exitStatus = TLoadStatus::tsSuccess;
    int progressPercent = 0;
    QString progressStatus;
    QString fFailureReason;
};

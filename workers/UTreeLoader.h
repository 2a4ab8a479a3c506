#pragma once

#include "classification/UOccupation.h"
#include "platform/UEvent.h"
#include "platform/UThread.h"

#include <QString>
#include <cstdint>

class TOccupationTree;
class TTreeNode;
class TTreeNodes;

// How a tree load ended.
enum class TLoadStatus : std::uint8_t { tsSuccess = 0, tsTerminated = 1, tsFailure = 2 };

namespace UTreeLoader {
// The end of a load; Tree is always nullptr, receivers read only Result.
using TOnExitEvent = TBoundEvent<QObject* /*Tree*/, TLoadStatus /*Result*/>;
using TOnProgressEvent = TBoundEvent<QObject* /*Sender*/, int /*percent*/, const QString& /*Status*/>;
} // namespace UTreeLoader

// The worker that reads every occupation and builds the classification tree from the
// codes: an occupation hangs under the node whose code is its own code cut to that
// level's length. Every insertion and every report is handed to the UI thread, one at
// a time, while the worker waits. Each record goes to the node that shows it.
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
    TTreeNodes* fTarget;
    TOccupationList fOccList;
    UTreeLoader::TOnExitEvent fOnExit;
    UTreeLoader::TOnProgressEvent fOnProgress;
    TLoadStatus exitStatus = TLoadStatus::tsSuccess;
    int progressPercent = 0;
    QString progressStatus;
    QString fFailureReason;
};

// Adds occupation to the classification tree in nodes, the node it makes owning it: under
// the deepest node whose code is its own code cut to that node's level's length, as the
// last root when there is none. The node shows the title of the interface language.
void placeOccupation(TTreeNodes& nodes, std::unique_ptr<TOccupation> occupation);

/*
 * Opens the classification database, creates the occupation queries over it, and starts tree
 * loaders that fWorkers keeps alive. Each loader's reports come back through the two relay
 * methods, which store the values and pass them on to the frame's handlers.
 */
#include "workers/UTreeController.h"

#include "classification/UOccupationTree.h"
#include "classification/USQLiteDatabase.h"
#include "workers/UTreeNodes.h"

TTreeControler::TTreeControler(TTreeNodes* target, QObject* parent) : QObject(parent), fTarget(target) {}

TTreeControler::~TTreeControler() = default;

bool TTreeControler::initializeDatabase(const QString& dbFile) {
    fDbFile = dbFile;
    fDatabase = std::make_unique<TSQLiteDatabase>(dbFile);
    // Without the Occupation table, fDatabase stays open but no occupation tree is made.
    if (!fDatabase->TableExists(QStringLiteral("Occupation")))
        return false;
    fOccupationTree = std::make_unique<TOccupationTree>(fDatabase.get());
    return true;
}

void TTreeControler::buildTree() {
    // fWorkers takes ownership of the loader; the returned pointer is only used to wire its
    // reports.
    auto* loader = fWorkers.adopt(std::make_unique<TTreeLoader>(fOccupationTree.get(), fTarget));
    loader->setOnExit({this, [this, loader](QObject* Tree, TLoadStatus Result) {
                           // The reason is copied before the relay, so a handler can read
                           // FailureReason while it handles the exit report.
                           fFailureReason = loader->FailureReason();
                           relayLoaderExit(Tree, Result);
                       }});
    loader->setOnProgress({this, &TTreeControler::relayLoaderProgress});
    loader->start();
}

TTreeNode* TTreeControler::searchTree(TTreeNode* node, int id) const {
    // Compares the id held by each candidate node's occupation data.
    return findNode(node, [id](const TTreeNode& candidate) { return candidate.Data()->Id() == id; });
}

void TTreeControler::relayLoaderExit(QObject*, TLoadStatus Result) {
    exitStatus = Result;
    notifyExit();
}

void TTreeControler::relayLoaderProgress(QObject*, int percent, const QString& Status) {
    progressPercent = percent;
    progressStatus = Status;
    notifyProgress();
}

// The exit report never passes a tree, only the status.
void TTreeControler::notifyExit() { fOnExit(nullptr, exitStatus); }

void TTreeControler::notifyProgress() { fOnProgress(this, progressPercent, progressStatus); }

#pragma once

#include "workers/UTreeLoader.h"

#include <QObject>
#include <QString>
#include <memory>

class TOccupationTree;
class TSQLiteDatabase;
class TTreeNode;
class TTreeNodes;

// A workspace frame's access to the classification: it opens the database, owns the
// occupation queries, loads the tree into the frame's tree nodes on a worker and relays
// the worker's reports to the frame's two handlers.
class TTreeControler : public QObject {
    Q_OBJECT

public:
    explicit TTreeControler(TTreeNodes* target, QObject* parent = nullptr);
    ~TTreeControler() override;

    // Opens dbFile; true when it holds the occupation table. An error opening it is raised.
    bool initializeDatabase(const QString& dbFile);
    // Starts the loader and returns at once: a run of progress reports and then exactly
    // one exit report follow, each on the UI thread.
    void buildTree();
    // The node, among node, its following siblings and all their descendants in
    // pre-order, whose occupation has the id; nullptr when there is none.
    TTreeNode* searchTree(TTreeNode* node, int id) const;

    void setOnExit(const UTreeLoader::TOnExitEvent& handler) { fOnExit = handler; }
    void setOnProgress(const UTreeLoader::TOnProgressEvent& handler) { fOnProgress = handler; }
    TSQLiteDatabase* Database() const { return fDatabase.get(); }
    const QString& DbFile() const { return fDbFile; }
    TOccupationTree* OccupationTree() const { return fOccupationTree.get(); }
    // Why the load failed, once its exit report has come with tsFailure.
    const QString& FailureReason() const { return fFailureReason; }

private:
    void relayLoaderExit(QObject* Tree, TLoadStatus Result);
    void relayLoaderProgress(QObject* Sender, int percent, const QString& Status);
    void notifyExit();
    void notifyProgress();

    TTreeNodes* fTarget;
    std::unique_ptr<TSQLiteDatabase> fDatabase;
    QString fDbFile;
    std::unique_ptr<TOccupationTree> fOccupationTree;
    UTreeLoader::TOnExitEvent fOnExit;
    UTreeLoader::TOnProgressEvent fOnProgress;
    TLoadStatus exitStatus = TLoadStatus::tsSuccess;
    int progressPercent = 0;
    QString progressStatus;
    QString fFailureReason;
    // Declared last so that a running loader is stopped before the database goes.
    TWorkerSet fWorkers;
};

#pragma once

#include "workers/UTreeNodes.h"

#include <QTreeView>

// A read-only tree view over its own tree nodes, with one selected node at most.
class TTreeView : public QTreeView {
    Q_OBJECT

public:
    explicit TTreeView(QWidget* parent = nullptr);
    ~TTreeView() override;

    TTreeNodes& Items() { return fItems; }
    // The selected node, or nullptr.
    TTreeNode* Selected() const;
    // Makes node the only selected node, expanding its ancestors and scrolling it into
    // view; nullptr leaves no node selected.
    void Select(TTreeNode* node);

signals:
    // A click on a node, or a move of the selection with the keyboard.
    void nodeClicked();

private:
    TTreeNodes fItems;
};

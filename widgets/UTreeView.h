#pragma once

#include "workers/UTreeNodes.h"

#include <QTreeView>
#include <memory>

class QMenu;

// A read-only tree view over its own tree nodes, with one selected node at most. Its
// context menu copies a node's code, or its code and three titles.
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
    // The menu of a right click at pos (viewport coordinates): Copy code, Copy row.
    // Owned by the caller; nullptr where no node with an occupation is.
    std::unique_ptr<QMenu> contextMenuAt(const QPoint& pos);

signals:
    // A click on a node, or a move of the selection with the keyboard.
    void nodeClicked();

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TTreeNodes fItems;
};

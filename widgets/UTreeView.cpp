#include "widgets/UTreeView.h"

#include <QItemSelectionModel>

TTreeView::TTreeView(QWidget* parent) : QTreeView(parent) {
    setModel(&fItems);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIndentation(19);
    connect(this, &QTreeView::clicked, this, &TTreeView::nodeClicked);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (hasFocus())
            emit nodeClicked();
    });
}

TTreeView::~TTreeView() { setModel(nullptr); }

TTreeNode* TTreeView::Selected() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? nullptr : fItems.nodeAt(selected.first());
}

void TTreeView::Select(TTreeNode* node) {
    if (!node) {
        selectionModel()->clear();
        return;
    }
    for (TTreeNode* ancestor = node->Parent(); ancestor; ancestor = ancestor->Parent())
        expand(fItems.indexOf(ancestor));
    const QModelIndex index = fItems.indexOf(node);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

#pragma once
// The virtual draw tree: a list model that knows only how many rows there are, and a delegate
// that has every row of 36 pixels painted by the owner. Rows are neither stored nor measured.
#include <QAbstractListModel>
#include <QStyledItemDelegate>

#include <functional>

class TVirtualRows : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void SetRootNodeCount(qsizetype count);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    int count_ = 0;
};

class TVirtualRowPainter : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 36;
    // Paints row index into cell.
    using DrawNode = std::function<void(QPainter& painter, const QRect& cell, int index)>;

    TVirtualRowPainter(DrawNode drawNode, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    DrawNode drawNode_;
};

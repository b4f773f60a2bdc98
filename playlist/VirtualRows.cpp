/*
 * A row-count-only model and a painting delegate. The owner sets the count after each change to
 * its list, and the delegate hands every row's painting back to the owner's callback with the
 * row's rectangle and index.
 */
#include "playlist/VirtualRows.h"

#include <QPainter>

void TVirtualRows::SetRootNodeCount(qsizetype count)
{
    // Narrowed to int, the type Qt models count rows in.
    const int n = int(count);
    if (n > count_) {
        // Appending keeps the view's scroll position and current row.
        beginInsertRows({}, count_, n - 1);
        count_ = n;
        endInsertRows();
    } else if (n < count_) {
        // Fewer rows means the list was cleared, so the view is reset, losing its scroll position.
        beginResetModel();
        count_ = n;
        endResetModel();
    }
}

// A flat list: no index has children.
int TVirtualRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count_; }

// There is no data; everything on screen comes from the delegate.
QVariant TVirtualRows::data(const QModelIndex&, int) const { return {}; }

TVirtualRowPainter::TVirtualRowPainter(DrawNode drawNode, QObject* parent)
    : QStyledItemDelegate(parent), drawNode_(std::move(drawNode))
{
}

void TVirtualRowPainter::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Saved and restored so the pen and font the callback sets do not carry over to the next row.
    painter->save();
    drawNode_(*painter, option.rect, index.row());
    painter->restore();
}

QSize TVirtualRowPainter::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Every row is the same height whatever it holds.
    return {option.rect.width(), kRowHeight};
}

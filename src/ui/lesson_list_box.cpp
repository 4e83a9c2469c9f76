/*
 * Keeps the selected index in index_, apart from the view's own current row, so that a real change
 * can be told from an echo of one. Changes from code go through setListIndex, which stores the
 * index, moves the view with showIndex and then emits; changes by mouse or keys arrive from the
 * view in onCurrentRowChanged. That slot ignores the view's reports while quiet_ is set, which
 * keeps filling, clearing and focusing silent. A delegate paints the entries, and each entry's
 * spoken form is stored beside its text as it is added.
 */
#include "ui/lesson_list_box.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include "ui/window_controls.h"

namespace kelvo {

namespace {

// Draws an entry on one line with TABs expanded to tab stops every eight
// average character widths of the list's font, as a list box does.
class TabExpandingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        if (selected)
            painter->fillRect(option.rect, option.palette.brush(QPalette::Active, QPalette::Highlight));
        // The Active colours are named outright, so a selected row looks the same when the list or
        // its window is not active.
        painter->setPen(option.palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        painter->setClipRect(option.rect);

        QTextOption textOption;
        textOption.setWrapMode(QTextOption::NoWrap);
        textOption.setTabStopDistance(tabStop(option.fontMetrics));
        QTextLayout layout(index.data(Qt::DisplayRole).toString(), option.font, painter->device());
        layout.setTextOption(textOption);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // Far wider than a row, so the width does not limit the line; the clip rectangle cuts off
        // what runs past the row.
        line.setLineWidth(1e6);
        layout.endLayout();
        const qreal top = option.rect.top() + (option.rect.height() - line.height()) / 2;
        layout.draw(painter, QPointF(option.rect.left() + 2, top));

        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), option.fontMetrics.height()};
    }

private:
    // With an average width of 6 pixels the stops lie at 48, 96 and so on: text ending at 50 goes
    // on at 96 after a TAB.
    static qreal tabStop(const QFontMetrics& metrics) { return 8.0 * metrics.averageCharWidth(); }
};

}  // namespace

// "B-2m" padded to 12 characters, then a TAB and "- Box step", gives "B-2m, Box step". An entry
// shorter than the code field leaves an empty rest and is read as the code alone.
QString spokenListEntry(const QString& entry)
{
    constexpr qsizetype codeField = 12;
    const QString code = entry.left(codeField).simplified();
    QStringView rest = QStringView(entry).mid(std::min(codeField, entry.size()));
    while (rest.startsWith(u'\t'))
        rest = rest.mid(1);
    if (rest.startsWith(u"- "))
        rest = rest.mid(2);
    const QString description = rest.toString().simplified();
    return description.isEmpty() ? code : code + QStringLiteral(", ") + description;
}

LessonListBox::LessonListBox(const LayoutRow& controlRow, QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(qtText(controlRow.name));
    setGeometry(layoutBox(controlRow));
    setToolTip(qtText(controlRow.tooltip));
    if (controlRow.font)
        setFont(controlFont(*controlRow.font));
    if (controlRow.textColor) {
        QPalette colours = palette();
        colours.setColor(QPalette::Text, QColor::fromRgb(*controlRow.textColor));
        setPalette(colours);
    }
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view measures one entry and uses its size for the rest, which holds because sizeHint
    // depends on the font and not on the text.
    setUniformItemSizes(true);
    // The view does not own its delegate; the parent given here deletes it.
    setItemDelegate(new TabExpandingDelegate(this));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setVisible(!controlRow.hidden);
    connect(this, &QListWidget::currentRowChanged, this, &LessonListBox::onCurrentRowChanged);
}

bool LessonListBox::setListIndex(int index)
{
    if (index < -1 || index > count() - 1)
        return false;
    // Choosing the selected index again succeeds but emits nothing.
    if (index == index_)
        return true;
    // Stored before the signal, so a handler that asks listIndex() already gets the new value.
    index_ = index;
    showIndex(index);
    emit selectionChanged();
    return true;
}

void LessonListBox::clearList()
{
    // clear() moves the view's current row to -1, which would otherwise be taken for a change by
    // the user.
    quiet_ = true;
    clear();
    quiet_ = false;
    index_ = -1;
}

void LessonListBox::addEntries(const QStringList& entries)
{
    quiet_ = true;
    addItems(entries);
    // Only the new rows are given spoken text: with 5 entries present and 3 added, the loop runs
    // from 5 to 7.
    for (int row = count() - static_cast<int>(entries.size()); row < count(); ++row)
        item(row)->setData(Qt::AccessibleTextRole, spokenListEntry(item(row)->text()));
    quiet_ = false;
    // Adding entries never selects one.
    if (currentRow() != index_)
        showIndex(index_);
}

// Moves the view only; index_ and the signal are the caller's business. It leaves quiet_ false, so
// call it after a quiet stretch, not in the middle of one.
void LessonListBox::showIndex(int index)
{
    quiet_ = true;
    if (index < 0) {
        setCurrentRow(-1);
        clearSelection();
    } else {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
    quiet_ = false;
}

void LessonListBox::onCurrentRowChanged(int row)
{
    if (quiet_ || row == index_)
        return;
    // The mouse or the list's own keys moved the selection.
    index_ = row;
    emit selectionChanged();
}

void LessonListBox::setEmptyHint(const QString& hint)
{
    emptyHint_ = hint;
    // The hint is painted on the viewport, so that is the widget to repaint.
    viewport()->update();
}

void LessonListBox::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (count() > 0 || emptyHint_.isEmpty())
        return;
    // In the list's own font, greyed, so it never reads as an entry.
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, emptyHint_);
}

void LessonListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit enterPressed();
        // The base class is not called, so the view's own handling of Enter does not run as well.
        return;
    }
    QListWidget::keyPressEvent(event);
}

void LessonListBox::focusInEvent(QFocusEvent* event)
{
    // Taking the focus selects nothing: the view would make the first entry
    // current when none is.
    quiet_ = true;
    QListWidget::focusInEvent(event);
    quiet_ = false;
    // If the view went to row 0 while index_ is -1, this puts it back to no selection.
    if (currentRow() != index_)
        showIndex(index_);
}

}  // namespace kelvo

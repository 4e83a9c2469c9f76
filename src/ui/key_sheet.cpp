/*
 * Lays out key descriptions in a two-column grid and shows them as a sheet centred in a given
 * area. The sheet starts hidden; open() places it and installs it as an event filter on the whole
 * application, and close() takes the filter off again. While it is open, the filter closes it at
 * the first key or mouse press, wherever the keyboard focus is.
 */
#include "ui/key_sheet.h"

#include <algorithm>

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace kelvo {

KeySheet::KeySheet(const QString& name, const Rows& rows, QWidget* window)
    : QFrame(window)
{
    setObjectName(name);
    setAccessibleName(QStringLiteral("Keys"));
    // The selector names this object because QLabel is itself a QFrame: a plain QFrame rule would
    // draw the border round each label as well.
    setStyleSheet(QStringLiteral("QFrame#%1 { background: rgb(24, 24, 24); border: 1px solid #a0a0a0; }"
                                 " QLabel { color: white; background: transparent; }")
                      .arg(name));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(18, 14, 18, 14);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(4);
    auto* title = new QLabel(QStringLiteral("Keys"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    grid->addWidget(title, 0, 0, 1, 2);
    // Row 0 holds the title. Three entries fill rows 1 to 3, the closing line takes row 4, and the
    // empty row 5 stretches to absorb spare height.
    int line = 1;
    for (const auto& [key, does] : rows) {
        auto* keyLabel = new QLabel(key, this);
        keyLabel->setFont(bold);
        grid->addWidget(keyLabel, line, 0, Qt::AlignRight | Qt::AlignTop);
        auto* doesLabel = new QLabel(does, this);
        doesLabel->setWordWrap(true);
        // A wrapped label asks for little width; this keeps each line readable.
        doesLabel->setMinimumWidth(doesLabel->fontMetrics().averageCharWidth() * 36);
        grid->addWidget(doesLabel, line, 1, Qt::AlignLeft | Qt::AlignTop);
        ++line;
    }
    auto* closing = new QLabel(QStringLiteral("Any key or click closes this sheet."), this);
    grid->addWidget(closing, line, 0, 1, 2);
    grid->setRowStretch(line + 1, 1);
    hide();
}

void KeySheet::open(const QRect& area)
{
    // Wrapped lines need their height for the width the sheet gets, which
    // the plain size hint does not give.
    const int width = std::min(sizeHint().width(), area.width());
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    const QSize wanted = QSize(width, height).boundedTo(area.size());
    // The size is already cut to the area, so the offsets cannot be negative: a sheet 500 wide in
    // an area 800 wide starts 150 from its left edge.
    setGeometry(QRect(QPoint(area.left() + (area.width() - wanted.width()) / 2,
                             area.top() + (area.height() - wanted.height()) / 2),
                      wanted));
    // Opening an open sheet only moves and resizes it.
    if (isOpen())
        return;
    show();
    raise();
    qApp->installEventFilter(this);
}

void KeySheet::close()
{
    if (!isOpen())
        return;
    qApp->removeEventFilter(this);
    hide();
}

bool KeySheet::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        close();
        // Returning true keeps the key from its target.
        return true;
    case QEvent::MouseButtonPress: {
        close();
        // A click on the sheet itself is spent on closing it.
        auto* target = qobject_cast<QWidget*>(watched);
        return target && (target == this || isAncestorOf(target));
    }
    default:
        return false;
    }
}

}  // namespace kelvo

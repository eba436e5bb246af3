/*
 * A tab widget whose buttons wrap onto extra rows: a private flow layout places checkable tool
 * buttons in a bar above a stacked widget of pages. Each button's id in the exclusive group is its
 * page's index in the stack, so a click goes straight to setCurrentIndex. That method checks the
 * button, switches the page and signals only on a real change. The bar's height-for-width policy
 * lets the outer layout give it as many rows as its width needs.
 */
#include "platform/widgets/TabRows.h"

#include <QButtonGroup>
#include <QLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Lays its items left to right and starts a new row where the next one would not fit.
class RowsLayout : public QLayout {
public:
    explicit RowsLayout(QWidget *parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    ~RowsLayout() override
    {
        // The layout owns its items and deletes them; takeAt removes each one from the list first.
        while (QLayoutItem *item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem *item) override { items_.append(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem *itemAt(int index) const override { return items_.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // This is a dry run of the placement without moving anything, used only to measure the height
    // at a given width.
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSize() const override
    {
        // As narrow as the widest button; the height follows from the width given.
        QSize size;
        for (const QLayoutItem *item : items_)
            size = size.expandedTo(item->minimumSize());
        const QMargins m = contentsMargins();
        return size + QSize(m.left() + m.right(), m.top() + m.bottom());
    }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        place(rect, true);
    }

private:
    int place(const QRect &rect, bool move) const
    {
        const QRect area = rect.marginsRemoved(contentsMargins());
        int x = area.x();
        int y = area.y();
        int rowHeight = 0;
        for (QLayoutItem *item : items_) {
            const QSize hint = item->sizeHint();
            // A row breaks only when it already holds an item, so an item wider than the area gets
            // a row of its own. For example, with an area spanning x 0 to 99, spacing 2 and two
            // 60-pixel buttons, the second starts at 62 and would end at 122, so it drops to a new
            // row.
            if (x > area.x() && x + hint.width() > area.right() + 1) {
                x = area.x();
                y += rowHeight + spacing();
                rowHeight = 0;
            }
            if (move)
                item->setGeometry(QRect(QPoint(x, y), hint));
            x += hint.width() + spacing();
            rowHeight = std::max(rowHeight, hint.height());
        }
        // This is the height from the rect's top through the last row plus the bottom margin; with
        // no items it is the top margin plus the bottom margin.
        return y + rowHeight - rect.y() + contentsMargins().bottom();
    }

    QList<QLayoutItem *> items_;
};

} // namespace

TabRows::TabRows(QWidget *parent) : QWidget(parent)
{
    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("tabRows"));
    auto *rows = new RowsLayout(bar_);
    rows->setSpacing(2);
    // Vertically the bar may grow beyond its hint but not shrink below it; the height-for-width
    // flag makes parent layouts ask heightForWidth.
    bar_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    QSizePolicy policy = bar_->sizePolicy();
    policy.setHeightForWidth(true);
    bar_->setSizePolicy(policy);

    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    pages_ = new QStackedWidget(this);
    pages_->setFrameShape(QFrame::StyledPanel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(bar_);
    layout->addWidget(pages_, 1);

    connect(group_, &QButtonGroup::idClicked, this, &TabRows::setCurrentIndex);
}

int TabRows::addTab(QWidget *page, const QString &caption)
{
    const int index = pages_->addWidget(page);
    auto *button = new QToolButton(bar_);
    button->setText(caption);
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFocusPolicy(Qt::StrongFocus);
    // The button's id equals its stack index, which the idClicked connection to setCurrentIndex
    // relies on.
    group_->addButton(button, index);
    bar_->layout()->addWidget(button);
    buttons_.append(button);
    // The first tab starts checked, matching the stack's initial page.
    if (index == 0)
        button->setChecked(true);
    return index;
}

int TabRows::count() const
{
    return pages_->count();
}

QString TabRows::tabText(int index) const
{
    return index >= 0 && index < buttons_.size() ? buttons_[index]->text() : QString();
}

QWidget *TabRows::widget(int index) const
{
    return pages_->widget(index);
}

QToolButton *TabRows::tabButton(int index) const
{
    return buttons_.value(index);
}

int TabRows::currentIndex() const
{
    return pages_->currentIndex();
}

void TabRows::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    // The button is checked even when the page is already current, so a direct call keeps the
    // button in step.
    buttons_[index]->setChecked(true);
    if (pages_->currentIndex() == index)
        return;
    pages_->setCurrentIndex(index);
    emit currentChanged(index);
}

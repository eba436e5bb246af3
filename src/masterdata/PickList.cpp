#include "masterdata/PickList.h"

#include "platform/widgets/RowsAbove.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListView>
#include <QPointer>
#include <QProxyStyle>
#include <QSignalBlocker>

namespace PickList {

namespace {

// Drops the list down below the box. The "popup over the box" way some styles prefer measures
// every entry before it opens, which tens of thousands of entries make slow.
class DropDownStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

PickListModel *modelOf(QComboBox *box)
{
    if (auto *m = qobject_cast<PickListModel *>(box->model()))
        return m;
    auto *m = new PickListModel(box);
    box->setModel(m);
    // Uniform rows and a fixed width hint: the popup then never measures every entry.
    if (auto *view = qobject_cast<QListView *>(box->view()))
        view->setUniformItemSizes(true);
    // A list opened at an entry far down reads the entries above as the popup reaches its top.
    RowsAbove::readAtTop(box->view());
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (box->minimumContentsLength() == 0)
        box->setMinimumContentsLength(20);
    box->setMaxVisibleItems(15);
    // One style for every pick list, owned by the application so it outlives the boxes.
    static QPointer<DropDownStyle> style;
    if (!style) {
        style = new DropDownStyle;
        style->setParent(QCoreApplication::instance());
    }
    box->setStyle(style);
    return m;
}

} // namespace

void fill(QComboBox *box, PickRows rows)
{
    const QSignalBlocker block(box);
    modelOf(box)->setRows(std::move(rows));
    box->setCurrentIndex(-1);
}

void fill(QComboBox *box, const QVector<PickItem> &items)
{
    PickRows rows;
    for (const PickItem &i : items)
        rows.append(i.id, i.text);
    fill(box, std::move(rows));
}

void fill(QComboBox *box, KeysetPages pages)
{
    const QSignalBlocker block(box);
    modelOf(box)->setPages(std::move(pages));
    box->setCurrentIndex(-1);
}

void selectId(QComboBox *box, int id)
{
    const QSignalBlocker block(box);
    box->setCurrentIndex(id == 0 ? -1 : modelOf(box)->rowOfId(id));
}

int selectedId(const QComboBox *box)
{
    const int row = box->currentIndex();
    return row < 0 ? 0 : box->itemData(row, Qt::UserRole).toInt();
}

} // namespace PickList

#include "library/form2.h"

#include <QCursor>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace {
constexpr int kGeneralNode = 0;   // "Общие", page Panel1
constexpr int kPlaylistNode = 1;  // "Плей-лист", page Panel2
}  // namespace

// The window always opens on page "Общие".
void TForm2::FormShow() {
    sTreeView1->setFocus();
    sTreeView1->setCurrentItem(sTreeView1->topLevelItem(kGeneralNode));
}

// Closing only hides the window; nothing is saved here.
void TForm2::FormClose() { hide(); }

// Shows the page of the selected node; the nodes are tested by index.
void TForm2::sTreeView1Change() {
    if (sTreeView1->topLevelItem(kGeneralNode)->isSelected()) {
        Panel1->setVisible(true);
        Panel2->setVisible(false);
    }
    if (sTreeView1->topLevelItem(kPlaylistNode)->isSelected()) {
        Panel1->setVisible(false);
        Panel2->setVisible(true);
    }
}

// Refuses the collapse when the pointer, wherever it is now, lies to the
// right of the node text's left edge.
void TForm2::sTreeView1Collapsing(QTreeWidgetItem* Node, bool& AllowCollapse) {
    const int pointerX = mapFromGlobal(QCursor::pos()).x();
    if (NodeTextLeft(Node) < pointerX)
        AllowCollapse = false;
}

int TForm2::NodeTextLeft(QTreeWidgetItem* Node) const {
    QStyleOptionViewItem option;
    option.initFrom(sTreeView1->viewport());
    option.rect = sTreeView1->visualItemRect(Node);
    option.text = Node->text(0);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.font = sTreeView1->font();
    option.fontMetrics = QFontMetrics(option.font);
    const QRect text = sTreeView1->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, sTreeView1);
    return sTreeView1->viewport()->mapTo(this, text.topLeft()).x();
}

#include "library/form2.h"

#include "app/resources_init.h"
#include "platform/color_dialog.h"
#include "platform/colors.h"
#include "platform/file_dialog.h"
#include "platform/handler.h"
#include "platform/thread_component.h"
#include "platform/timer.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QUrl>

QString LibraryDir;
QString InstallDir;
QString LanguageName;
bool PlaylistLoaded = false;

TForm2* Form2 = nullptr;

namespace {
constexpr int kUpdateDelay = 1200000;  // 20 minutes

// Runs `changed` after every change of the list's items or of its selection.
template <class Handler>
void OnListChange(QListWidget* list, QObject* context, Handler changed) {
    QAbstractItemModel* model = list->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, context, changed);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, changed);
    QObject::connect(model, &QAbstractItemModel::rowsMoved, context, changed);
    QObject::connect(model, &QAbstractItemModel::modelReset, context, changed);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, context, changed);
    QObject::connect(list, &QListWidget::itemSelectionChanged, context, changed);
}
}  // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent) {
    InitResources();
    setupUi(this);
    // A small window of fixed size with a close button only; it is the one
    // window of the program that may appear on the taskbar.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(438, 229);
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, ToQColor(clBtnFace));
    setPalette(face);

    Label1->setText(QUrl(QStringLiteral(MORVALLIN_SITE_URL)).host());
    Label1->installEventFilter(this);

    connect(sTreeView1, &QTreeWidget::itemSelectionChanged, this, Guarded([this] { sTreeView1Change(); }));
    connect(sTreeView1, &QTreeWidget::itemCollapsed, this, Guarded([this](QTreeWidgetItem* node) {
                bool allow = true;
                sTreeView1Collapsing(node, allow);
                if (!allow)
                    node->setExpanded(true);
            }));
    connect(sButton1, &QPushButton::clicked, this, Guarded([this](bool) { sButton1Click(); }));
    connect(sButton2, &QPushButton::clicked, this, Guarded([this](bool) { sButton2Click(); }));
    connect(sButton3, &QPushButton::clicked, this, Guarded([this](bool) { sButton3Click(); }));
    connect(sButton4, &QPushButton::clicked, this, Guarded([this](bool) { sButton4Click(); }));
    connect(sButton5, &QPushButton::clicked, this, Guarded([this](bool) { sButton5Click(); }));
    connect(AddMult, &QPushButton::clicked, this, Guarded([this](bool) { AddMultClick(); }));
    connect(DelMult, &QPushButton::clicked, this, Guarded([this](bool) { DelMultClick(); }));

    // The button states and the player switch change only when the lists
    // do: their handlers run on those changes, and the timers stay off so
    // that nothing wakes the program while the lists stay as they are.
    Timer1 = new TTimer(this, 100, false);
    Timer1->OnTimer = [this] { Timer1Timer(); };
    Timer2 = new TTimer(this, 1000, false);
    Timer2->OnTimer = [this] { Timer2Timer(); };
    OnListChange(ListBox1, this, [this] { Timer1->Fire(); });
    OnListChange(ListBox2, this, [this] {
        Timer1->Fire();
        Timer2->Fire();
    });
    Timer1->Fire();
    UpdateTimer = new TTimer(this, kUpdateDelay, true);
    UpdateTimer->OnTimer = [this] { UpdateTimerTimer(); };

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->Filter = QStringLiteral("Morvallin|*.wdlp");
    OpenDialog1->OnCanClose = [this](bool& CanClose) { OpenDialog1CanClose(CanClose); };
    sColorDialog1 = new TColorDialog(this, clWhite);

    IdThreadComponent1 = new TIdThreadComponent(this, QStringLiteral("update"));
    IdThreadComponent1->OnRun = [this] { IdThreadComponent1Run(); };
    IdThreadComponent1->OnAfterRun = [this] { IdThreadComponent1AfterRun(); };
}

TForm2::~TForm2() {
    // An update check in progress uses this window: it is stopped (its
    // transfer aborted) and ends before the window goes.
    delete IdThreadComponent1;
    IdThreadComponent1 = nullptr;
    // The lists empty themselves as they are destroyed; that is no change
    // for the handlers of a window that is going away.
    for (QListWidget* list : {ListBox1, ListBox2}) {
        list->model()->disconnect(this);
        list->disconnect(this);
    }
}

void TForm2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        RunGuarded([this] { FormShow(); });
        Timer1->Fire();
    }
}

void TForm2::closeEvent(QCloseEvent* event) {
    RunGuarded([this] { FormClose(); });
    event->accept();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1) {
        // The second press of a double click is a button going down too.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            RunGuarded([this] { Label1MouseDown(); });
        else if (event->type() == QEvent::MouseButtonRelease)
            RunGuarded([this] { Label1MouseUp(); });
    }
    return QWidget::eventFilter(watched, event);
}
